/*
 * Paints one scene by hand and starts it on a click. The click handler changes nothing in the
 * tile: the runner's runningChanged leads to `showRunning`, which toggles the spinner and
 * repaints, and `paintEvent` asks the runner again. Height and painting share `nameHeight` and the
 * padding, badge and spacing sizes, so the space asked for matches what is drawn.
 */
#include "home/HomeTile.h"

#include "ui/Look.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
constexpr double kRadius = 16;
constexpr int kLines = 2;
} // namespace

HomeTile::HomeTile(const QString& name, bool compact, SceneRunner& runner, QWidget* parent)
    : StyledButton(parent), m_name(name), m_compact(compact), m_runner(runner), m_look(HomeControls::look(name)),
      m_spinner(new Spinner(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setToolTip(name);
    connect(this, &QAbstractButton::clicked, this, [this] { m_runner.run(m_name); });
    connect(&m_runner, &SceneRunner::runningChanged, this, &HomeTile::showRunning);
    showRunning();
}

// An empty optional equals no name, so the tile is idle then. The match is by name alone, whoever
// started the scene.
bool HomeTile::runningShown() const { return m_runner.running() == m_name; }

QRect HomeTile::badgeRect() const { return {padding(), padding(), badge(), badge()}; }

QFont HomeTile::nameFont() const { return Look::font(m_compact ? 11 : 12, QFont::DemiBold); }

// The name's height at a width: its wrapped lines, at most two.
int HomeTile::nameHeight(int width) const {
    const QFontMetrics fm(nameFont());
    // Wrapping is measured in a box 10000 px high, so the height divided by the line spacing gives
    // the number of lines. The width can be negative once the padding is taken off, and is raised
    // to 1.
    const int lines = fm.boundingRect(QRect(0, 0, std::max(1, width), 10000), Qt::TextWordWrap, m_name).height() /
                      std::max(1, fm.lineSpacing());
    return fm.lineSpacing() * std::clamp(lines, 1, kLines);
}

int HomeTile::heightForWidth(int width) const {
    // A full tile needs 24 + 34 + 10 = 68 px plus the name. With a line spacing of 15, one line
    // gives 83 and is raised to the minimum of 92; two lines give 98.
    return std::max(minHeight(), padding() * 2 + badge() + spacing() + nameHeight(width - padding() * 2));
}

QSize HomeTile::sizeHint() const {
    const int width = m_compact ? 100 : 130;
    return {width, heightForWidth(width)};
}

QSize HomeTile::minimumSizeHint() const { return {badge() + padding() * 2, minHeight()}; }

void HomeTile::showRunning() {
    const bool running = runningShown();
    m_spinner->setVisible(running);
    update();
}

void HomeTile::resizeEvent(QResizeEvent* event) {
    StyledButton::resizeEvent(event);
    // QRect::center rounds down: a 34 px badge at 12 gives 28, not 29. The extra 1 makes up for
    // it, so a 16 px spinner lands at 21 and is centred on 29.
    m_spinner->move(badgeRect().center() - QPoint(m_spinner->width() / 2 - 1, m_spinner->height() / 2 - 1));
}

bool HomeTile::hitButton(const QPoint& pos) const {
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    return card.contains(pos);
}

void HomeTile::paintEvent(QPaintEvent*) {
    const bool running = runningShown();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(card, Look::white(running ? 0.16 : (isDown() ? 0.11 : hovering() ? 0.09 : 0.07)));

    const QColor color = Look::named(m_look.color);
    const QRectF badgeBox(badgeRect());
    p.setPen(Qt::NoPen);
    p.setBrush(running ? color : Look::white(0.12));
    p.drawEllipse(badgeBox);
    if (!running) Symbols::draw(p, m_look.icon, badgeBox, badge() / 2, color);

    const QFont font = nameFont();
    p.setFont(font);
    p.setPen(Look::primaryText());
    const int top = padding() + badge() + spacing();
    const QRect text(padding(), top, width() - padding() * 2, nameHeight(width() - padding() * 2));
    // Two lines at most: the second is cut with "…" when the name runs on.
    const QFontMetrics fm(font);
    QTextLayout layout(m_name, font);
    layout.beginLayout();
    QStringList lines;
    int start = 0;
    for (int i = 0; i < kLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(text.width());
        start = line.textStart();
        lines << m_name.mid(start, line.textLength());
    }
    layout.endLayout();
    // Text is left over past the last line. If "Turn off every lamp downstairs" wraps after "off"
    // and "lamp", the second line starts at 9 and holds 11 of the 30 characters, so everything
    // from 9 on is elided into one line.
    if (!lines.isEmpty() && start + lines.last().size() < m_name.size())
        lines.last() = fm.elidedText(m_name.mid(start), Qt::ElideRight, text.width());
    int y = text.top();
    for (const QString& line : lines) {
        p.drawText(QRect(text.left(), y, text.width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                   line.trimmed());
        y += fm.lineSpacing();
    }
}
