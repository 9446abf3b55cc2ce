/*
 * Mirrors a session's output in a read-only view and passes typed lines to its shell. The session
 * owns the text; m_shown records how many UTF-16 units of it the view holds, so outputChanged can
 * replace just the tail. A submitted line is not added to the view here: what appears comes back
 * through the session. Each time the tab is shown it asks the session to start, which launches a
 * shell the first time and again if the last one has ended.
 */
#include "desktop/TerminalTab.h"

#include "desktop/TerminalSession.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "platform/x11/PanelFocus.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Black at 50 % in a rounded rectangle behind the output.
class OutputFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(path, Look::black(0.5));
    }
};

} // namespace

TerminalTab::TerminalTab(QWidget* parent) : TerminalTab(TerminalSession::shared(), parent) {}

TerminalTab::TerminalTab(TerminalSession& term, QWidget* parent) : QWidget(parent), m_term(term) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* frame = new OutputFrame(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    m_output = new QPlainTextEdit(frame);
    m_output->setReadOnly(true);
    m_output->setFrameShape(QFrame::NoFrame);
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_output->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_output->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport must not fill itself and the base colour is transparent, or the text view would
    // cover the rounded translucent frame behind it.
    m_output->viewport()->setAutoFillBackground(false);
    QPalette pal = m_output->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::white);
    m_output->setPalette(pal);
    frameLayout->addWidget(m_output);
    column->addWidget(frame, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_prompt = new QLabel(QStringLiteral("❯"), this);
    QPalette green = m_prompt->palette();
    green.setColor(QPalette::WindowText, Look::named(NamedColor::Green));
    m_prompt->setPalette(green);
    row->addWidget(m_prompt);
    m_line = new QLineEdit(this);
    m_line->setFrame(false);
    m_line->setPlaceholderText(QStringLiteral("Type a command and press Return"));
    QPalette linePal = m_line->palette();
    linePal.setColor(QPalette::Base, Qt::transparent);
    linePal.setColor(QPalette::Text, Qt::white);
    linePal.setColor(QPalette::PlaceholderText, Look::tertiaryText());
    m_line->setPalette(linePal);
    // The press reaches the line edit, not the tab, so the tab has to filter the line's events to
    // see it.
    m_line->installEventFilter(this);
    connect(m_line, &QLineEdit::returnPressed, this, &TerminalTab::submit);
    row->addWidget(m_line, 1);
    auto* interrupt = new IslandButton(QStringLiteral("Ctrl+C"), this);
    interrupt->setToolTip(QStringLiteral("Interrupt"));
    // U+0003 is the character Ctrl+C types; with the usual terminal settings the kernel turns it
    // into an interrupt for the foreground program.
    connect(interrupt, &QAbstractButton::clicked, this, [this] { m_term.send(QString(QChar(0x03))); });
    auto* clear = new IslandButton(QStringLiteral("Clear"), this);
    connect(clear, &QAbstractButton::clicked, this, [this] { m_term.clear(); });
    auto* restart = new IslandButton(QStringLiteral("Restart"), this);
    connect(restart, &QAbstractButton::clicked, this, [this] { m_term.restart(); });
    row->addWidget(interrupt);
    row->addWidget(clear);
    row->addWidget(restart);
    column->addLayout(row);

    // Has to come after the output, the prompt and the line are created, since it sets the font on
    // all three.
    applyFontSize();
    watchSettings(this, {QStringLiteral("terminal.fontSize")}, [this] { applyFontSize(); });
    connect(&m_term, &TerminalSession::outputChanged, this, &TerminalTab::outputChanged);
    // The session may have been running before this tab existed, so its text is copied once.
    // m_shown must match that copy: left at 0, the first update would add its text without
    // removing the changed tail.
    m_output->setPlainText(m_term.output());
    m_shown = int(m_term.output().size());
}

void TerminalTab::applyFontSize() {
    const double stored = Defaults::shared().doubleValue(QStringLiteral("terminal.fontSize"));
    // Sizes outside 9 to 24 fall back to 13, and fractions are cut: 12.7 gives 12, 0 gives 13.
    const int size = stored >= 9 && stored <= 24 ? int(stored) : 13;
    const QFont mono = Look::font(size, QFont::Normal, Look::Design::Monospaced);
    m_output->setFont(mono);
    m_prompt->setFont(mono);
    m_line->setFont(mono);
}

void TerminalTab::outputChanged(int kept) {
    const QString text = m_term.output();
    // Only what changed is touched, so a long output is not laid out again on every read.
    QTextCursor cursor(m_output->document());
    // With "abc" in the view and kept at 2, the text from position 2 to the end is removed and the
    // new tail inserted there. When kept equals m_shown this is a plain append. The session's
    // index serves as a cursor position because both count UTF-16 units and a line break counts as
    // one.
    if (kept < m_shown) {
        cursor.setPosition(kept);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text.mid(kept));
    m_shown = int(text.size());
    // The maximum is read after the insertion, which may have raised it.
    QScrollBar* bar = m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TerminalTab::submit() {
    // An empty line still sends its line feed, so a bare Return can answer a program that waits
    // for one.
    m_term.send(m_line->text() + QChar('\n'));
    m_line->clear();
}

void TerminalTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_term.start();
}

// A click in the line asks for the keyboard: the island's panel does not take it by itself.
bool TerminalTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_line && event->type() == QEvent::MouseButtonPress) {
        if (PanelFocus* focus = PanelFocus::current()) focus->makeKey();
        m_line->setFocus(Qt::MouseFocusReason);
    }
    // The base returns false, so the line edit still handles the press and places its caret.
    return QWidget::eventFilter(watched, event);
}
