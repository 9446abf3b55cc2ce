/*
 * Shows live system figures and the busiest processes, sampling only while visible. Showing the
 * card polls SystemStats at once and starts a timer that repeats it; the model's changed signal
 * then leads to rebuild(), which replaces the painted rows. A ranking pill writes its text to a
 * setting, and the settings watcher rebuilds the card, so the pills follow the stored value and
 * not the click. The card also tells NotchModel how much height it needs, and takes that back when
 * it is hidden or destroyed.
 */
#include "island/StatsHoverCard.h"

#include "ui/Bar.h"
#include "ui/StyledButton.h"
#include "ui/TextLine.h"

#include "core/NotchModel.h"
#include "monitors/SystemStats.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kRankBy = QStringLiteral("stats.rankBy");
// Memory is divided by the binary unit and volumes by the decimal one: 8589934592 bytes of memory
// read "8.0 GB", and a volume with 8e9 bytes free reads the same.
constexpr double kGiB = 1073741824;
constexpr double kGB = 1e9;

QString rankBy() { return Defaults::shared().stringOr(kRankBy, QStringLiteral("CPU")); }

// One statistics row, painted: the symbol in a 30 px column, the label, a 42 px bar and the value
// in at least 44 px at the right, and the second line below.
class RowView : public QWidget {
public:
    RowView(StatsHoverCard::Row row, QWidget* parent) : QWidget(parent), m_row(std::move(row)) {
        // Rows are deleted and made anew at every rebuild, so the mouse passes through them to the
        // card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // 4 px above and below, and 3 px before the second line if there is one. Rounded up so
        // that fractional font metrics do not clip the text; paintEvent() uses the same offsets
        // and must change with this.
        setFixedHeight(int(std::ceil(4 + line() + (m_row.sub ? 3 + subLine() : 0) + 4)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double top = 4, lineH = line();
        Symbols::draw(p, m_row.symbol, QRectF(0, top, 16, lineH), 12, Look::secondaryText());
        const QFont text = Look::sized(font(), 12, QFont::DemiBold);
        const QFontMetricsF fm(text);
        // The 44 px minimum keeps the bars of different rows in one column while values are short;
        // a longer value pushes its bar and label to the left.
        const double valueW = std::max(44.0, std::ceil(fm.horizontalAdvance(m_row.value)));
        const double right = width();
        double x = right - valueW;
        p.setFont(text);
        p.setPen(Look::secondaryText());
        p.drawText(QRectF(x, top, valueW, lineH), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_row.value);
        if (m_row.fraction) {
            x -= 10 + 42;
            Bar::paint(p, QRectF(x, top + (lineH - 5) / 2, 42, 5), *m_row.fraction,
                       StatsHoverCard::levelColor(*m_row.fraction));
        }
        // The label gets what is left. In a 244 px row with a 44 px value and a bar, x is 244 - 44
        // - 52 = 148, so the label runs from 30 to 138; without a bar it runs to 190.
        const QRectF label(30, top, std::max(0.0, x - 10 - 30), lineH);
        p.setPen(Qt::white);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(m_row.label, Qt::ElideRight, label.width()));
        if (m_row.sub) {
            const QFont small = Look::sized(font(), 11, QFont::Medium);
            p.setFont(small);
            p.setPen(Look::secondaryText());
            // The second line lies below both value and bar, so it may use the full width from the
            // label column on.
            const QRectF sub(30, top + lineH + 3, width() - 30, subLine());
            p.drawText(sub, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QFontMetricsF(small).elidedText(*m_row.sub, Qt::ElideRight, sub.width()));
        }
    }

private:
    double line() const { return QFontMetricsF(Look::sized(font(), 12, QFont::DemiBold)).height(); }
    double subLine() const { return QFontMetricsF(Look::sized(font(), 11, QFont::Medium)).height(); }
    StatsHoverCard::Row m_row;
};

// A ranking choice: a capsule, white with black text when chosen, faint otherwise.
class RankingPill : public StyledButton {
public:
    RankingPill(const QString& option, QWidget* parent) : StyledButton(parent) {
        setText(option);
        setFixedHeight(22);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setChosen(bool chosen) {
        // rebuild() calls this on every pill each time, so an unchanged state skips the repaint.
        if (m_chosen == chosen) return;
        m_chosen = chosen;
        update();
    }
    bool chosen() const { return m_chosen; }
    QSize sizeHint() const override {
        // 8 px on each side of the text: a text 24.3 px wide gives 25 + 16 = 41.
        return {int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(text()))) + 16, 22};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_chosen ? QColor(Qt::white) : Look::white(0.1));
        const QRectF r = QRectF(rect());
        // A radius of half the height makes the ends full half circles.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setFont(labelFont());
        p.setPen(m_chosen ? QColor(Qt::black) : Look::secondaryText());
        p.drawText(r, Qt::AlignCenter, text());
    }

private:
    QFont labelFont() const { return Look::sized(font(), 11, QFont::Bold); }
    bool m_chosen = false;
};

// A process: its name from the 30 px column on, its ranking value at the right; 22 px tall.
class ProcessRow : public QWidget {
public:
    ProcessRow(QString name, QString value, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_value(std::move(value)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(22);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = Look::sized(font(), 12, QFont::DemiBold);
        const QFontMetricsF fm(f);
        p.setFont(f);
        const double valueW = std::ceil(fm.horizontalAdvance(m_value));
        p.setPen(Look::secondaryText());
        p.drawText(QRectF(width() - valueW, 0, valueW, height()), Qt::AlignRight | Qt::AlignVCenter, m_value);
        // Keeps 8 px clear before the value: at 244 px with a 40 px value the name gets 244 - 40 -
        // 8 - 30 = 166 px and is elided beyond that.
        const QRectF name(30, 0, std::max(0.0, width() - valueW - 8 - 30), height());
        p.setPen(Qt::white);
        p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(m_name, Qt::ElideRight, name.width()));
    }

private:
    QString m_name, m_value;
};

// The faint rule between the statistics and the processes, 8 px clear above and below.
class Divider : public QWidget {
public:
    // 17 px in all: 8 clear, the 1 px rule, 8 clear.
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(17); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRectF(0, 8, width(), 1), Look::white(0.12));
    }
};

} // namespace

StatsHoverCard::StatsHoverCard(QWidget* parent) : StatsHoverCard(SystemStats::shared(), NotchModel::shared(), parent) {}

// Keeps references to both models, so they must outlive the card; even the destructor may still
// call NotchModel. The two row layouts start without a parent and get one when they are added to
// the main layout.
StatsHoverCard::StatsHoverCard(SystemStats& s, NotchModel& model, QWidget* parent)
    : QWidget(parent), m_s(s), m_model(model), m_tick(new QTimer(this)), m_rows(new QVBoxLayout),
      m_processes(new QVBoxLayout) {
    QPalette pal = palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, Qt::white);
    setPalette(pal);
    // The 8 extra px are the 4 px margins left and right, which leaves kWidth for the rows.
    setFixedWidth(kWidth + 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(0);
    m_rows->setSpacing(0);
    m_processes->setSpacing(0);
    layout->addLayout(m_rows);
    layout->addWidget(new Divider(this));

    auto* header = new QWidget(this);
    header->setFixedHeight(30);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    auto* list = new TextLine({}, 12, QFont::Normal, Look::secondaryText(), header);
    list->setSymbol(QStringLiteral("list.bullet"));
    list->setFixedWidth(26);
    h->addWidget(list);
    h->addWidget(new TextLine(QStringLiteral("Top Processes"), 12, QFont::DemiBold, Qt::white, header));
    h->addStretch(1);
    h->addSpacing(2);
    for (const QString& option : {QStringLiteral("CPU"), QStringLiteral("Energy")}) {
        auto* pill = new RankingPill(option, header);
        // The pill's text is also the value stored under "stats.rankBy", and rebuild() compares
        // the two. Changing the label therefore changes the setting's value.
        connect(pill, &QAbstractButton::clicked, this, [this, option] { choose(option); });
        h->addWidget(pill);
        m_pills << pill;
    }
    layout->addWidget(header);
    layout->addLayout(m_processes);
    layout->addStretch(1);

    // Only set up here; showEvent() starts the timer and hideEvent() stops it.
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &StatsHoverCard::refresh);
    connect(&m_s, &SystemStats::changed, this, &StatsHoverCard::rebuild);
    // The temperature unit is part of the row's text, so switching it needs a rebuild without
    // waiting for the next sample.
    watchSettings(this, {kRankBy, QStringLiteral("stats.fahrenheit")}, [this] { rebuild(); });
    rebuild();
}

StatsHoverCard::~StatsHoverCard() {
    // When a visible card is destroyed, the base class hides it after this part of the object is
    // gone, so our hideEvent() no longer runs and the height must be given back here.
    if (isVisible()) m_model.setCardHeight(0);
}

QString StatsHoverCard::gb(double value, double unit) {
    const double x = value / unit;
    // Checked first because llround() has no defined result for infinity or NaN, which a zero unit
    // would give. After that, 12.34 becomes "12.3 GB" and 250.6 becomes "251 GB".
    if (!std::isfinite(x)) return QStringLiteral("—");
    if (x < 100) return QString::asprintf("%.1f GB", x);
    return QString::number(std::llround(x)) + QStringLiteral(" GB");
}

QString StatsHoverCard::speed(double bytesPerSecond) {
    if (!std::isfinite(bytesPerSecond)) return QStringLiteral("—");
    // Decimal units: 1,500 bytes per second round to "2 KB/s", 2,500,000 give "2.5 MB/s", and
    // anything below 500 shows as "0 KB/s".
    if (bytesPerSecond < 1000000) return QString::number(std::llround(bytesPerSecond / 1000)) + QStringLiteral(" KB/s");
    return QString::asprintf("%.1f MB/s", bytesPerSecond / 1000000);
}

QString StatsHoverCard::percent(double fraction) {
    if (!std::isfinite(fraction)) return QStringLiteral("—");
    // 0.426 gives "43%". The value is not clamped, so a fraction above 1 shows more than 100%.
    return QString::number(std::llround(fraction * 100)) + '%';
}

QColor StatsHoverCard::levelColor(double fraction) {
    // Both limits are exclusive: exactly 0.85 is orange and exactly 0.6 is green. NaN fails both
    // comparisons and comes out green.
    if (fraction > 0.85) return Look::named(NamedColor::Red);
    if (fraction > 0.6) return Look::named(NamedColor::Orange);
    return Look::named(NamedColor::Green);
}

QList<StatsHoverCard::Row> StatsHoverCard::rows(const SystemStats& s) {
    QList<Row> out;
    out << Row{QStringLiteral("cpu"), QStringLiteral("CPU"), s.cpu(), percent(s.cpu()), std::nullopt};
    // This row is left out when there is no reading, whereas the GPU row stays, with an empty bar
    // and a dash.
    if (s.cpuTemp())
        out << Row{QStringLiteral("thermometer.medium"), QStringLiteral("CPU Temp"), std::nullopt,
                   SystemStats::temp(s.cpuTemp()), std::nullopt};
    // Without a figure from the graphics card there is nothing to draw.
    out << Row{QStringLiteral("cpu"), QStringLiteral("GPU"), s.hasGPU() ? std::optional(s.gpu()) : std::optional(0.0),
               s.hasGPU() ? percent(s.gpu()) : QStringLiteral("—"), std::nullopt};
    out << Row{QStringLiteral("memorychip"), QStringLiteral("Memory"), s.memory(), gb(s.memoryUsed(), kGiB),
               std::nullopt};
    for (const SystemStats::Volume& v : s.volumes()) out << volumeRow(v);
    out << Row{QStringLiteral("arrow.down"), QStringLiteral("Download"), std::nullopt, speed(s.netDown()),
               std::nullopt};
    out << Row{QStringLiteral("arrow.up"), QStringLiteral("Upload"), std::nullopt, speed(s.netUp()), std::nullopt};
    return out;
}

StatsHoverCard::Row StatsHoverCard::volumeRow(const SystemStats::Volume& v) {
    // The bar shows the used share but the value the free space. With 125e9 of 500e9 bytes free
    // the bar is at 0.75, the value "125 GB" and the second line "125 GB free of 500 GB". A total
    // of zero gives a full bar instead of a division by zero.
    return Row{v.isInternal ? QStringLiteral("internaldrive") : QStringLiteral("externaldrive"), v.name,
               v.total > 0 ? 1 - v.free / v.total : 1.0, gb(v.free, kGB),
               gb(v.free, kGB) + QStringLiteral(" free of ") + gb(v.total, kGB)};
}

QStringList StatsHoverCard::processNames() const {
    QStringList names;
    const QList<SystemStats::Proc> procs = m_s.processes();
    // The same limit of five as in rebuild(); the two must agree for this to match what is shown.
    for (qsizetype i = 0; i < std::min<qsizetype>(5, procs.size()); ++i) names << procs[i].name;
    return names;
}

QString StatsHoverCard::chosenRanking() const {
    for (StyledButton* pill : m_pills)
        if (static_cast<RankingPill*>(pill)->chosen()) return pill->text();
    return {};
}

void StatsHoverCard::rebuild() {
    // Only painted, click-through rows are rebuilt; the pills stay.
    qDeleteAll(m_built);
    m_built.clear();
    for (const Row& row : rows(m_s)) {
        auto* view = new RowView(row, this);
        m_rows->addWidget(view);
        m_built << view;
    }
    // processes() hands out a copy: keep it alive for the loop, not one element of a temporary.
    const QList<SystemStats::Proc> procs = m_s.processes();
    for (qsizetype i = 0; i < std::min<qsizetype>(5, procs.size()); ++i) {
        const SystemStats::Proc& p = procs[i];
        auto* view = new ProcessRow(p.name, SystemStats::valueText(p), this);
        m_processes->addWidget(view);
        m_built << view;
    }
    // The note comes after the processes, indented by 30 px to line up with their names.
    if (SystemStats::byEnergy()) {
        auto* note = new TextLine(SystemStats::energyNote(), 11, QFont::Medium, Look::secondaryText(), this);
        note->setIndent(30);
        note->setFixedHeight(22);
        m_processes->addWidget(note);
        m_built << note;
    }
    const QString chosen = rankBy();
    // Exact comparison: a stored value that matches neither text leaves both pills unchosen.
    for (StyledButton* pill : m_pills) static_cast<RankingPill*>(pill)->setChosen(pill->text() == chosen);
}

void StatsHoverCard::choose(const QString& ranking) {
    // Stored before the process list is asked for, so the new ranking is already in place. The
    // pills change through the settings watcher.
    Defaults::shared().set(kRankBy, ranking);
    m_s.loadProcesses();
}

// Only asks for new figures; the rows change when SystemStats reports them through its changed
// signal.
void StatsHoverCard::refresh() {
    m_s.poll();
    m_s.loadProcesses();
}

void StatsHoverCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Samples right away, since the timer first fires after a full interval of 3 s.
    refresh();
    m_model.setCardHeight(kCardHeight);
    m_tick->start();
}

void StatsHoverCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_tick->stop();
    // Zero withdraws the height asked for in showEvent(), so the two calls must stay paired.
    m_model.setCardHeight(0);
}
