/*
 * Builds a column of switch tiles and two action rows, all painted through the shared
 * paintPlate(). The tab takes its tiles from table(), filtered by one setting each, and each tile
 * then reads and writes a second setting of its own. A tile holds no on/off state: a click writes
 * to Defaults, and the settings watcher brings the change back as a repaint. The rows below the
 * grid only forward their clicks to the settings window and to AppQuit.
 */
#include "island/QuickSettingsTab.h"

#include "ui/TextLine.h"

#include "core/AppQuit.h"
#include "core/Haptic.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "settings/IconTile.h"
#include "settings/SettingsWindow.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPadding = 10;
constexpr int kCircle = 28;
constexpr int kGap = 10;
constexpr double kRadius = 12;

QFont titleFont(const QWidget* w) { return Look::sized(w->font(), 12, QFont::DemiBold); }
QFont subtitleFont(const QWidget* w) { return Look::sized(w->font(), 10); }

// 10 + 28 + 10 = 48 px; tiles and action rows both fix their height to this, so they match.
int rowHeight() { return kPadding * 2 + kCircle; }

// The shared face of tiles and rows: a faint rounded plate, a 28 px circle drawn by `circle`, a
// title with an optional second line, and an optional chevron at the right.
void paintPlate(QPainter& p, const QWidget* w, const std::function<void(const QRectF&)>& circle, const QString& title,
                const QColor& titleColor, const QString& subtitle, bool chevron) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(w->rect());
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white(0.07));
    p.drawRoundedRect(r, kRadius, kRadius);
    // Centred vertically: in a 48 px plate the circle's top is (48 - 28) / 2 = 10, the same as its
    // left padding.
    const QRectF c(kPadding, (r.height() - kCircle) / 2, kCircle, kCircle);
    circle(c);
    // The callback may leave any pen, brush or font behind, so the text below sets its own pen and
    // font. The text starts at 10 + 28 + 10 = 48.
    const double x = c.right() + kGap;
    // The chevron takes 12 px plus a gap from the text. In a 200 px row the text ends at 200 - 10
    // - 22 = 168, or at 190 without a chevron.
    const double right = r.width() - kPadding - (chevron ? 12 + kGap : 0);
    const QFontMetricsF tf(titleFont(w)), sf(subtitleFont(w));
    // Title and second line are centred as one block with 1 px between them; without a subtitle
    // the title is centred alone.
    const double textHeight = tf.height() + (subtitle.isEmpty() ? 0 : 1 + sf.height());
    double y = (r.height() - textHeight) / 2;
    p.setFont(titleFont(w));
    p.setPen(titleColor);
    // The width is held at zero or more: a tile at its 48 px minimum would otherwise give 38 - 48
    // = -10.
    p.drawText(QRectF(x, y, std::max(0.0, right - x), tf.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tf.elidedText(title, Qt::ElideRight, std::max(0.0, right - x)));
    if (!subtitle.isEmpty()) {
        y += tf.height() + 1;
        p.setFont(subtitleFont(w));
        p.setPen(Look::secondaryText());
        p.drawText(QRectF(x, y, std::max(0.0, right - x), sf.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sf.elidedText(subtitle, Qt::ElideRight, std::max(0.0, right - x)));
    }
    if (chevron)
        Symbols::draw(p, QStringLiteral("chevron.right"), QRectF(r.width() - kPadding - 12, 0, 12, r.height()), 12,
                      Look::secondaryText());
}

// A row that opens or ends something: the icon tile on a circle, a title, maybe a line and a chevron.
class ActionRow : public StyledButton {
public:
    ActionRow(QString icon, NamedColor color, QString title, QColor titleColor, QString subtitle, bool chevron,
              QWidget* parent)
        : StyledButton(parent), m_icon(std::move(icon)), m_color(color), m_title(std::move(title)),
          m_titleColor(std::move(titleColor)), m_subtitle(std::move(subtitle)), m_chevron(chevron) {
        // Taken from the member, as the parameter has been moved from by now. The painting uses
        // m_title; the button text serves accessibility.
        setText(m_title);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(rowHeight());
    }
    QSize sizeHint() const override { return {200, rowHeight()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Set before any drawing, so plate, circle and text all dim together while pressed.
        if (isDown()) p.setOpacity(0.7);
        paintPlate(
            p, this, [&](const QRectF& c) { IconTile::paint(p, c, m_icon, Look::named(m_color), true, true); }, m_title,
            m_titleColor, m_subtitle, m_chevron);
    }

private:
    QString m_icon;
    NamedColor m_color;
    QString m_title;
    QColor m_titleColor;
    QString m_subtitle;
    bool m_chevron;
};

} // namespace

// The accessible description mirrors the setting. It is filled in once here for the starting
// state, and the watcher renews it together with the repaint on later changes.
QuickTile::QuickTile(const QString& key, const QString& title, const QString& icon, NamedColor color, QWidget* parent)
    : StyledButton(parent), m_key(key), m_title(title), m_icon(icon), m_color(color) {
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(rowHeight());
    setAccessibleName(title);
    connect(this, &QAbstractButton::clicked, this, &QuickTile::flip);
    watchSettings(this, {m_key}, [this] {
        setAccessibleDescription(on() ? QStringLiteral("On") : QStringLiteral("Off"));
        update();
    });
    setAccessibleDescription(on() ? QStringLiteral("On") : QStringLiteral("Off"));
}

// Reads the store on every call instead of keeping a copy, so the tile cannot drift from a setting
// changed elsewhere.
bool QuickTile::on() const { return Defaults::shared().boolValue(m_key); }

QColor QuickTile::circleColor() const { return on() ? Look::named(m_color) : Look::white(0.12); }

QSize QuickTile::sizeHint() const { return {120, rowHeight()}; }

// Just the circle with its padding, 48 px wide: a narrow layout may squeeze out the title but not
// the symbol.
QSize QuickTile::minimumSizeHint() const { return {kPadding * 2 + kCircle, rowHeight()}; }

// Only writes the opposite value. The repaint and the new description come through the watcher set
// up in the constructor.
void QuickTile::flip() {
    Haptic::tap();
    Defaults::shared().set(m_key, !on());
}

void QuickTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isDown()) p.setOpacity(0.7);
    paintPlate(
        p, this,
        [&](const QRectF& c) {
            // The painter still carries the plate's faint brush here, so the circle needs its own.
            p.setPen(Qt::NoPen);
            p.setBrush(circleColor());
            p.drawEllipse(c);
            Symbols::draw(p, m_icon, c, 13, Qt::white);
        },
        m_title, Qt::white, on() ? QStringLiteral("On") : QStringLiteral("Off"), false);
}

// Each row names two settings: `key` is the one the tile switches, `visible` the one that decides
// whether the tile is offered. The list is built on first use and lives until the program ends, so
// the returned reference stays valid.
const QList<QuickSettingsTab::TileRow>& QuickSettingsTab::table() {
    using C = NamedColor;
    static const QList<TileRow> rows{
        {"expandOnHover", "qs.expandOnHover", "Expand on Hover", "cursorarrow.rays", C::Teal},
        {"autoCollapse", "qs.autoCollapse", "Auto Collapse", "arrow.down.right.and.arrow.up.left", C::Blue},
        {"musicActivity", "qs.nowPlaying", "Now Playing", "music.note", C::Red},
        {"lyrics.enabled", "qs.syncedLyrics", "Synced Lyrics", "text.bubble.fill", C::Gray},
        {"peek.music", "qs.musicPeek", "Music Peek", "play.rectangle.fill", C::Red},
        {"peek.timer", "qs.timerPeek", "Timer Peek", "timer", C::Orange},
        {"hud.keystroke", "qs.keystrokeHUD", "Keystroke HUD", "keyboard", C::Indigo},
        {"hideInFullScreen", "qs.hideInFullScreen", "Hide in Full Screen", "rectangle.inset.filled", C::Blue},
    };
    return rows;
}

// Filters in table order, so hidden tiles leave no gap in the grid and the others keep their
// relative order.
QList<QuickSettingsTab::TileRow> QuickSettingsTab::chosen() {
    QList<TileRow> out;
    for (const TileRow& r : table())
        if (Defaults::shared().boolValue(QLatin1String(r.visible))) out << r;
    return out;
}

QuickSettingsTab::QuickSettingsTab(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new TextLine(QStringLiteral("Quick Settings"), 12, QFont::DemiBold, Look::secondaryText(), this));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The choice is read once, while the tab is built; tiles() reports this same set.
    const QList<TileRow> rows = chosen();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TileRow& r = rows[i];
        auto* tile = new QuickTile(QLatin1String(r.key), QLatin1String(r.title), QLatin1String(r.icon), r.color, this);
        // Fills left to right, two to a row: the fifth tile (i = 4) lands in row 2, column 0. The
        // equal column stretches keep both columns the same width.
        grid->addWidget(tile, int(i / 2), int(i % 2));
        m_tiles << tile;
    }
    layout->addLayout(grid);

    m_allSettings = new ActionRow(QStringLiteral("gearshape.fill"), NamedColor::Gray, QStringLiteral("All Settings"),
                                  Qt::white, QStringLiteral("Appearance, notifications, tabs & more"), true, this);
    connect(m_allSettings, &QAbstractButton::clicked, this, [] { SettingsWindow::show(std::nullopt); });
    layout->addWidget(m_allSettings);
    // The empty subtitle makes paintPlate() centre the title alone, and no chevron is drawn as the
    // row opens nothing.
    m_quit = new ActionRow(QStringLiteral("power"), NamedColor::Red, QStringLiteral("Quit Lumbra"),
                           Look::named(NamedColor::Red), QString(), false, this);
    // The normal way out, so the shut-down steps run.
    connect(m_quit, &QAbstractButton::clicked, this, [] { AppQuit::request(); });
    layout->addWidget(m_quit);
    layout->addStretch(1);
}
