/*
 * Draws the scripts as tiles in a scrolling grid and keeps them in step with a ShortcutsRunner.
 * Showing the tab asks the runner to list the folder; a changed list comes back as namesChanged
 * and replaces the tiles. A click goes to the runner, whose runningChanged then moves the
 * hourglass without building tiles again. The tab keeps no names of its own apart from those in
 * its tiles.
 */
#include "quicktools/shortcuts/ShortcutsTab.h"

#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 10;
constexpr int kFont = 12;
constexpr int kSymbolGap = 8;
} // namespace

ShortcutTile::ShortcutTile(const QString& name, QWidget* parent) : StyledButton(parent), m_name(name) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(name);
}

void ShortcutTile::setRunningShown(bool running) {
    // Skips the repaint when nothing changed, since showRunning() calls this on the whole grid.
    if (m_running == running) return;
    m_running = running;
    update();
}

QString ShortcutTile::symbol() const {
    return m_running ? QStringLiteral("hourglass") : QStringLiteral("square.stack.3d.up.fill");
}

QSize ShortcutTile::sizeHint() const {
    const QFontMetrics fm(Look::font(kFont));
    // The width is 10 + 10 padding, 12 for the symbol, 8 of gap and the name: a name 60 wide asks
    // for 100.
    return {kPadding * 2 + kFont + kSymbolGap + fm.horizontalAdvance(m_name), kPadding * 2 + fm.height()};
}

// The small minimum width lets a column shrink below a long name, which paintEvent() then cuts
// with an ellipsis.
QSize ShortcutTile::minimumSizeHint() const { return {10, sizeHint().height()}; }

void ShortcutTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    // Pressed is tested before hovering, because the pointer is usually over a pressed tile too.
    p.fillPath(card, Look::white(isDown() ? 0.12 : hovering() ? 0.10 : 0.07));

    const QRectF inner = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QRectF symbolRect(inner.left(), inner.top(), kFont + 2, inner.height());
    p.setPen(Look::named(NamedColor::Indigo));
    p.setFont(Symbols::font(kFont + 2));
    // A symbol missing from the table leaves its place blank; the name does not move.
    if (const Symbols::Entry* e = Symbols::find(symbol()))
        p.drawText(symbolRect, Qt::AlignCenter, QString::fromUcs4(&e->codepoint, 1));

    const QFont font = Look::font(kFont);
    p.setFont(font);
    p.setPen(Look::primaryText());
    // The text starts 20 from the inner left edge (12 + 8), while the symbol's box is 14 wide, so
    // 6 stay free between them.
    const QRectF textRect = inner.adjusted(kFont + kSymbolGap, 0, 0, 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(m_name, Qt::ElideRight, int(textRect.width())));
}

QString ShortcutsTab::hintText(const QString& folder) {
    const QString home = QDir::homePath();
    // The slash keeps a sibling folder from matching. With home "/home/me", "/home/me/Shortcuts"
    // becomes "~/Shortcuts", but "/home/media/x" stays whole, and so does the home folder itself.
    const QString shown = folder.startsWith(home + u'/') ? QStringLiteral("~") + folder.mid(home.size()) : folder;
    return QStringLiteral("Put an executable script in ") + shown + QStringLiteral(" to run it from here.");
}

ShortcutsTab::ShortcutsTab(QWidget* parent) : ShortcutsTab(ShortcutsRunner::shared(), parent) {}

ShortcutsTab::ShortcutsTab(ShortcutsRunner& runner, QWidget* parent) : QWidget(parent), m_runner(runner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    for (int c = 0; c < kColumns; ++c) m_grid->setColumnStretch(c, 1);
    column->addLayout(m_grid);
    m_empty = new QLabel(QStringLiteral("No shortcuts found"), content);
    m_empty->setFont(Look::font(13));
    QPalette pal = m_empty->palette();
    pal.setColor(QPalette::WindowText, Look::secondaryText());
    m_empty->setPalette(pal);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_empty);
    m_hint = new QLabel(content);
    m_hint->setFont(Look::font(12));
    pal.setColor(QPalette::WindowText, Look::tertiaryText());
    m_hint->setPalette(pal);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(16, 0, 16, 16);
    column->addWidget(m_hint);
    column->addStretch(1);
    layout->addWidget(islandScrollArea(content, this));

    connect(&m_runner, &ShortcutsRunner::namesChanged, this, &ShortcutsTab::rebuild);
    connect(&m_runner, &ShortcutsRunner::runningChanged, this, &ShortcutsTab::showRunning);
    // Shows at once whatever names the runner already holds; namesChanged is not emitted again for
    // those.
    rebuild();
}

void ShortcutsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_runner.load();
}

void ShortcutsTab::rebuild() {
    for (ShortcutTile* tile : m_tiles) {
        // deleteLater() waits for the event loop, so the old tile is hidden and taken from the
        // grid now, or it would show beneath the new ones.
        tile->hide();
        m_grid->removeWidget(tile);
        tile->deleteLater();
    }
    m_tiles.clear();
    const QStringList names = m_runner.names();
    for (int i = 0; i < names.size(); ++i) {
        auto* tile = new ShortcutTile(names[i], m_grid->parentWidget());
        // Fills row by row: with three columns the fifth name (i = 4) lands in row 1, column 1,
        // counted from 0.
        m_grid->addWidget(tile, i / kColumns, i % kColumns);
        const QString name = names[i];
        connect(tile, &QAbstractButton::clicked, this, [this, name] { m_runner.run(name); });
        m_tiles << tile;
    }
    m_empty->setVisible(names.isEmpty());
    m_hint->setVisible(names.isEmpty());
    if (names.isEmpty()) m_hint->setText(hintText(m_runner.folder()));
    // New tiles start without the hourglass, so a run still going must be marked again.
    showRunning();
}

void ShortcutsTab::showRunning() {
    const std::optional<QString> running = m_runner.running();
    for (ShortcutTile* tile : m_tiles) tile->setRunningShown(running && *running == tile->name());
}
