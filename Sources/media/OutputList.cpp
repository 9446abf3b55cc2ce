/*
 * Lists the audio outputs and the paired Bluetooth audio devices that could be connected, with a
 * volume slider above and a settings link below. Showing the widget reloads the outputs and starts
 * a Bluetooth scan on a worker thread; its result comes back through setPaired(), which asks the
 * model for a new height. Rows are not stored: rows() computes them anew for sizing, painting and
 * hit testing, so these agree as long as they all go through it.
 */
#include "media/OutputList.h"

#include "platform/audio/PulseAudio.h"
#include "platform/session/BlueZ.h"

#include "core/NotchModel.h"
#include "media/AudioControls.h"
#include "platform/audio/PulseAudio.h"
#include "platform/session/SystemSettingsLinks.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Row height and row gap add up to the 42 per row that height() and showEvent() use, so a change
// here has to be carried over there.
constexpr double kRowHeight = 36, kRowGap = 6, kColumnGap = 8, kSpacing = 8;
constexpr double kVolumeHeight = 22, kTitleHeight = 18;
const char* kSoundSettings = "x-apple.systempreferences:com.apple.Sound-Settings.extension";

} // namespace

// Static and given its BlueZ object, so it can run on a worker thread without touching the widget.
// A listing that yields no value counts as an empty one.
QList<OutputList::Paired> OutputList::scanPaired(const BlueZ& bluez) {
    // Paired devices of the audio major class (4) that are not connected.
    QList<Paired> out;
    for (const BlueZ::Device& d : bluez.devices().value_or(QList<BlueZ::Device>{})) {
        // The major class sits in bits 8 to 12 of the device class: 0x240404 shifted by 8 is
        // 0x2404, and masked with 0x1f gives 4.
        if (!d.paired || d.connected || ((d.deviceClass >> 8) & 0x1f) != 4) continue;
        out << Paired{d.path, d.alias, d.address};
    }
    return out;
}

QList<OutputList::Device> OutputList::devices() {
    QList<Device> out;
    for (const AudioDevices::Device& d : AudioControls::shared().devices())
        if (d.output) out << Device{QString::number(d.id), d.name, PulseAudio::fourCCText(d.transport)};
    return out;
}

OutputList::OutputList(std::function<void()> done, NotchModel& model, QWidget* parent)
    : QWidget(parent), m_done(std::move(done)), m_model(model) {
    m_volume = new IslandSlider(0, 1, this);
    m_volume->setControlSize(IslandSlider::Size::Small);
    m_volume->setValue(AudioControls::shared().volume());
    connect(m_volume, &IslandSlider::moved, this, [](double v) { AudioControls::shared().setVolume(v); });
    // The watcher lives in the widget's thread and reports there, so setPaired() may change the
    // widget although the scan ran elsewhere.
    connect(&m_scan, &QFutureWatcher<QList<Paired>>::finished, this, [this] { setPaired(m_scan.result()); });
}

// Uses the given devices as they are. With m_scanPaired off, showEvent() starts no scan that would
// overwrite them.
OutputList::OutputList(std::function<void()> done, NotchModel& model, QList<Paired> paired, QWidget* parent)
    : OutputList(std::move(done), model, parent) {
    m_paired = std::move(paired);
    m_scanPaired = false;
}

// Blocks until a running scan has returned, so destroying the list can take as long as the scan
// does.
OutputList::~OutputList() { m_scan.waitForFinished(); }

// A width of -1 states no preference. The height ends at the settings link, the lowest item.
QSize OutputList::sizeHint() const { return {-1, int(std::ceil(settingsRect().bottom()))}; }

// The keys are exactly four characters long, so the space in "usb " is part of the key. Unknown
// transports get the speaker symbol.
QString OutputList::icon(const QString& transport) {
    static const QHash<QString, QString> table = {
        {"bltn", "laptopcomputer"}, {"airp", "airplayaudio"}, {"blue", "headphones"},
        {"blea", "headphones"},     {"dprt", "tv"},           {"hdmi", "tv"},
        {"grup", "waveform"},       {"virt", "waveform"},     {"usb ", "cable.connector"},
    };
    return table.value(transport, QStringLiteral("hifispeaker"));
}

// Two targets share a row and an odd one takes a row alone, separately for each group. Three
// outputs and one Bluetooth device without AirPlay give 3 rows: 126 + 250 + 16 + 26 = 418.
double OutputList::height(int n, int b, bool airPlay) {
    const int rows = (n + 1) / 2 + (b + 1) / 2;
    return rows * 42 + 250 + (airPlay ? 0 : 16) + (b > 0 ? 26 : 0);
}

QList<OutputList::Target> OutputList::outputs() const {
    QList<Target> out;
    const QString current = QString::number(AudioControls::shared().outputID());
    for (const Device& d : devices()) {
        const QString id = d.id;
        // The id is captured by value because the pick runs later, when the loop's device is gone.
        // The reload follows the change so that the next outputs() can mark the new current
        // device.
        out << Target{id, d.name, icon(d.transport), id == current, [id] {
                          AudioControls::shared().setDefault(id.toUInt());
                          AudioControls::shared().reload();
                      }};
    }
    return out;
}

// Leaves out a paired device whose name already appears among the outputs, so it is not listed
// twice. The match is by name, since the two lists have no common id.
QList<OutputList::Target> OutputList::connectable() const {
    QSet<QString> names;
    for (const Device& d : devices()) names << d.name;
    QList<Target> out;
    for (const Paired& p : m_paired) {
        if (names.contains(p.name)) continue;
        const QString path = p.path;
        // Without a path the target gets a random id, a new one on each call, so such an id must
        // not be kept for comparison.
        out << Target{path.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : path,
                      p.name.isEmpty() ? tr("Device") : p.name, QStringLiteral("headphones"), false,
                      [path, bluez = &BlueZ::current()] {
                          (void)QtConcurrent::run([path, bluez] { bluez->connectDevice(path); });
                      }};
    }
    return out;
}

bool OutputList::airPlay() const {
    for (const Device& d : devices())
        if (d.transport == "airp") return true;
    return false;
}

// Both the size hint and the wanted height depend on the number of rows, so both are announced
// before the repaint.
void OutputList::setPaired(const QList<Paired>& paired) {
    m_paired = paired;
    updateGeometry();
    askHeight();
    update();
}

void OutputList::askHeight() { m_model.setContentHeight(height(outputs().size(), connectable().size(), airPlay())); }

void OutputList::showEvent(QShowEvent*) {
    // Reloaded first, because the row count and the AirPlay check below read this device list.
    AudioControls::shared().reload();
    if (!m_scanPaired) {
        askHeight();
        return;
    }
    const int n = int(outputs().size());
    // Asks for the height without Bluetooth rows, since the scan has yet to report: three outputs
    // without AirPlay give 84 + 250 + 16 = 350, the same as height(3, 0, false). setPaired()
    // corrects it later.
    m_model.setContentHeight(std::ceil(n / 2.0) * 42 + 250 + (airPlay() ? 0 : 16));
    // Showing the list again during a scan keeps the running one instead of starting a second.
    if (!m_scan.isRunning())
        m_scan.setFuture(QtConcurrent::run([bluez = &BlueZ::current()] { return scanPaired(*bluez); }));
}

void OutputList::hideEvent(QHideEvent*) { m_model.setContentHeight(0); }

// Outputs come first, then the Bluetooth devices; paintEvent() relies on this order to find where
// the second group begins.
QList<OutputList::Row> OutputList::rows() const {
    QList<Row> out;
    const double column = (width() - kColumnGap) / 2;
    double y = kVolumeHeight + 2 + kSpacing + 4 + kTitleHeight + kSpacing;
    // Places targets in two columns and moves y below them. With width 408 the columns are 200
    // wide, and the third target lands at x 0, y 62 + 42 = 104. Three targets take two lines, so y
    // grows by 72 + 6 + 8 = 86.
    const auto grid = [&](const QList<Target>& targets) {
        for (int i = 0; i < targets.size(); ++i) {
            const double x = (i % 2) * (column + kColumnGap);
            out << Row{QRectF(x, y + (i / 2) * (kRowHeight + kRowGap), column, kRowHeight), targets[i]};
        }
        const int lines = (int(targets.size()) + 1) / 2;
        y += lines * kRowHeight + std::max(0, lines - 1) * kRowGap + kSpacing;
    };
    grid(outputs());
    const auto bt = connectable();
    if (!bt.isEmpty()) {
        // Leaves room for the second heading, which paintEvent() places by counting back from the
        // first Bluetooth row.
        y += 4 + kTitleHeight + kSpacing;
        grid(bt);
    }
    return out;
}

QRectF OutputList::settingsRect() const {
    const auto all = rows();
    // Without rows the link goes where they would have begun, just below the heading: 54 + 10 =
    // 64.
    const double y =
        (all.isEmpty() ? kVolumeHeight + 2 + kSpacing + 4 + kTitleHeight : all.last().rect.bottom()) + kSpacing + 2;
    return {0, y, 140, 18};
}

// Works on the release position alone, against the same rectangles that paintEvent() draws. A row
// match returns at once, so the link is tested just for points outside the rows.
void OutputList::mouseReleaseEvent(QMouseEvent* event) {
    for (const Row& r : rows())
        if (r.rect.contains(event->position())) {
            if (r.target.pick) r.target.pick();
            if (m_done) m_done();
            return;
        }
    if (settingsRect().contains(event->position())) SystemSettingsLinks::open(kSoundSettings);
}

void OutputList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = Look::secondaryText();
    // The volume row.
    const QRectF volume(0, 0, width(), kVolumeHeight);
    Symbols::draw(p, "speaker.fill", QRectF(0, 0, 16, kVolumeHeight), 11, secondary);
    Symbols::draw(p, "speaker.wave.3.fill", QRectF(width() - 16, 0, 16, kVolumeHeight), 11, secondary);
    // The slider gets its place during painting, with 26 pixels kept free on each side for the
    // speaker symbols.
    m_volume->setGeometry(26, 0, std::max(0, width() - 52), int(kVolumeHeight));

    const auto title = [&](double y, const QString& text, const QString& note) {
        p.setFont(Look::sized(font(), 11, QFont::Bold));
        p.setPen(secondary);
        p.drawText(QPointF(0, y + 13), text);
        if (note.isEmpty()) return;
        // The note starts 8 pixels after the heading, measured while the bold heading font is
        // still set; the smaller font comes after.
        const double x = QFontMetricsF(p.font()).horizontalAdvance(text) + 8;
        p.setFont(Look::sized(font(), 10));
        p.setPen(Look::tertiaryText());
        p.drawText(QPointF(x, y + 13), QFontMetricsF(p.font()).elidedText(note, Qt::ElideRight, width() - x));
    };
    title(volume.bottom() + 2 + kSpacing + 4, tr("Output"),
          airPlay() ? QString() : tr("AirPlay speakers and TVs show up here when they're on this network"));
    const auto all = rows();
    const int outputsCount = int(outputs().size());
    // More rows than outputs means a Bluetooth group exists, and its first row has the index
    // outputsCount.
    if (all.size() > outputsCount) title(all[outputsCount].rect.top() - kSpacing - kTitleHeight, tr("Bluetooth"), {});
    for (const Row& r : all) {
        const QRectF box = r.rect;
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(r.target.on ? 0.09 : 0.05));
        p.drawRoundedRect(box, 10, 10);
        const QRectF circle(box.left() + 8, box.center().y() - 13, 26, 26);
        p.setBrush(r.target.on ? Look::named(NamedColor::Blue) : Look::white(0.1));
        p.drawEllipse(circle);
        Symbols::draw(p, r.target.icon, circle, 11, r.target.on ? QColor(Qt::white) : secondary);
        // The current output gives up 18 pixels for its checkmark. In a box 200 wide the name runs
        // from 44 to 170 and the mark starts at 176.
        const double right = box.right() - 8 - (r.target.on ? 18 : 0);
        p.setFont(Look::sized(font(), 12, QFont::DemiBold));
        p.setPen(Qt::white);
        const QRectF name(circle.right() + 10, box.top(), std::max(0.0, right - circle.right() - 14), box.height());
        p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(p.font()).elidedText(r.target.name, Qt::ElideRight, name.width()));
        if (r.target.on)
            Symbols::draw(p, "checkmark", QRectF(box.right() - 24, box.top(), 16, box.height()), 11,
                          Look::named(NamedColor::Blue));
    }
    const QRectF link = settingsRect();
    p.setFont(Look::sized(font(), 12, QFont::DemiBold));
    p.setPen(secondary);
    p.drawText(link, Qt::AlignLeft | Qt::AlignVCenter, tr("Sound Settings…"));
    Symbols::draw(p, "gearshape",
                  QRectF(link.left() + QFontMetricsF(p.font()).horizontalAdvance(tr("Sound Settings…")) + 3, link.top(),
                         14, link.height()),
                  12, secondary);
}
