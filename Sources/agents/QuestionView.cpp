/*
 * Shows a request's questions one at a time, collects the answers and hands them to the hook in a
 * single reply after the last one. A click on an option reaches choose(): for a single choice it
 * stores the label and commits after a short delay, for a multiple choice it toggles the label in
 * a list that confirm() later joins and commits. commit() stores the answer under the question's
 * text, then either advances the step and has build() replace the title and options, or replies.
 * The picked list and the chosen label are the state the view owns; refreshRows() copies it into
 * the rows, which only paint it.
 */
#include "agents/QuestionView.h"

#include "agents/IslandHeader.h"
#include "agents/ShownText.h"
#include "core/Haptic.h"
#include "core/Motion.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "ui/IslandButton.h"
#include "ui/IslandRowButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/QuietButton.h"
#include "ui/StepDots.h"
#include "ui/Symbols.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kSide = 30;
constexpr int kBottom = 14;
constexpr int kBelowNotch = 8;
// How far right of their final place a new question's options start when they slide in.
constexpr int kSlide = 40;

QColor green() { return NamedColors::color(NamedColor::Green); }
QColor white(double opacity) { return Look::withOpacity(Qt::white, opacity); }

// A short text on a filled capsule, never wrapped.
class Capsule : public QWidget {
public:
    Capsule(const QString& text, int pixelSize, const QColor& textColor, const QColor& fill, QMargins padding,
            QWidget* parent)
        : QWidget(parent), m_text(text), m_font(Look::font(pixelSize, QFont::DemiBold)), m_color(textColor),
          m_fill(fill), m_padding(padding) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The mouse passes through to what lies beneath, so a tag on an option does not take the
        // click from the option's button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Text size plus padding: margins of 8, 3, 8, 3 add 16 to the width and 6 to the height.
    // paintEvent() takes the same margins off again, which leaves the text exactly the room
    // measured here.
    QSize sizeHint() const override {
        const QFontMetrics m(m_font);
        return {m.horizontalAdvance(m_text) + m_padding.left() + m_padding.right(),
                m.height() + m_padding.top() + m_padding.bottom()};
    }
    // Equal to the hint, so a layout short of room cannot squeeze the capsule and clip its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        // A radius of half the height makes both ends full half circles.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setFont(m_font);
        p.setPen(m_color);
        p.drawText(rect().marginsRemoved(m_padding), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    QColor m_fill;
    QMargins m_padding;
};

} // namespace

// --- QuestionTitle ---

QuestionTitle::QuestionTitle(const AgentHook::Question& question, int step, int count, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // A lone single-choice question without a header gets no row at all; m_row then stays null,
    // which is what hasRow() reports.
    if (!question.header.isEmpty() || question.multi || count >= 2) {
        m_row = new QWidget(this);
        m_row->setFixedHeight(20);
        auto* row = new QHBoxLayout(m_row);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        if (!question.header.isEmpty()) {
            auto* header = new Capsule(ShownText::head(question.header, AgentHook::Question::kHeaderChars), 11,
                                       white(0.75), white(0.1), QMargins(8, 3, 8, 3), m_row);
            header->setObjectName(QStringLiteral("header"));
            row->addWidget(header, 0, Qt::AlignVCenter);
        }
        if (question.multi) {
            auto* any = new TextLine(QStringLiteral("Pick any"), 11, QFont::Normal, Look::secondaryText(), m_row);
            any->setObjectName(QStringLiteral("pickAny"));
            row->addWidget(any, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        if (count >= 2) {
            // Bright up to the current question.
            auto* dots = new StepDots(step, count, {6, 14, 4, white(0.9), white(0.9), white(0.25)}, m_row);
            // The step counts from 0, the spoken text from 1: step 0 of 3 reads "Question 1 of 3".
            dots->setAccessibleName(QStringLiteral("Question %1 of %2").arg(step + 1).arg(count));
            dots->setObjectName(QStringLiteral("steps"));
            row->addWidget(dots, 0, Qt::AlignVCenter);
        }
        column->addWidget(m_row);
    }
    const QString shown = ShownText::head(question.text, AgentHook::Question::kTextChars);
    m_text = new TextBlock(shown, 15, QFont::DemiBold, Qt::white, this);
    m_text->setObjectName(QStringLiteral("question"));
    if (shown != question.text) {
        // A tooltip needs the mouse to reach the widget, so a title whose text was cut takes the
        // mouse back; a whole text needs no tooltip and stays transparent.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setToolTip(ShownText::tip(question.text));
    }
    column->addWidget(m_text);
}

QString QuestionTitle::text() const { return m_text->text(); }

// --- OptionRow ---

OptionRow::OptionRow(const AgentHook::Question::Option& option, bool multi, QWidget* parent)
    : QWidget(parent), m_label(option.label), m_multi(multi) {
    // The row covers the button that holds it, so it must let the mouse through for the button to
    // be hovered and clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the shown text loses the marker. m_label keeps the option's label unchanged, because
    // picks, choices and answers are compared and sent by that full label.
    const auto [shown, recommended] = AgentHook::Question::split(option.label);
    m_recommended = recommended;
    setAccessibleName(ShownText::head(shown, AgentHook::Question::kLabelChars));

    auto* row = new QHBoxLayout(this);
    // The left margin is 40: 12 to the mark, 18 for the mark and 10 between it and the text.
    // paintEvent() draws the mark at x 12, y 10 with a width of 18, so these numbers have to
    // change together.
    row->setContentsMargins(12 + 18 + 10, 10, 12, 10);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    m_text =
        new TextBlock(ShownText::head(shown, AgentHook::Question::kLabelChars), 13, QFont::DemiBold, Qt::white, this);
    m_text->setObjectName(QStringLiteral("label"));
    // Compared with the label after the marker was split off, so a removed "(Recommended)" alone
    // does not count as a cut.
    m_cut = m_text->text() != shown;
    first->addWidget(m_text, 1, Qt::AlignTop);
    if (recommended) {
        auto* tag = new Capsule(QStringLiteral("Recommended"), 10, green(), Look::withOpacity(green(), 0.16),
                                QMargins(6, 2, 6, 2), this);
        tag->setObjectName(QStringLiteral("recommended"));
        first->addWidget(tag, 0, Qt::AlignTop);
    }
    texts->addLayout(first);
    if (!option.note.isEmpty()) {
        const QString cutNote = ShownText::head(option.note, AgentHook::Question::kNoteChars);
        // Either text being cut is enough for the row to need a tooltip, so the label's result is
        // carried on.
        m_cut = m_cut || cutNote != option.note;
        auto* note = new TextBlock(cutNote, 12, QFont::Normal, white(0.6), this);
        note->setObjectName(QStringLiteral("note"));
        texts->addWidget(note);
    }
    row->addLayout(texts, 1);
    setMinimumHeight(40);
}

QString OptionRow::shownText() const { return m_text->text(); }

void OptionRow::setState(bool on, bool chosen) {
    // Nothing is repainted when the state is the same, as it is for most rows when one option of a
    // long list is toggled.
    if (on == m_on && chosen == m_chosen) return;
    m_on = on;
    m_chosen = chosen;
    update();
}

// Asks the holding button, because this row is transparent for the mouse and is not the widget
// under the pointer itself.
bool OptionRow::hovering() const { return parentWidget() && parentWidget()->underMouse(); }

// With several answers the square follows the picked state and ignores the hover; with a single
// answer the chosen state wins over the hover, so a chosen option keeps its checkmark under the
// pointer.
QString OptionRow::mark(bool hover) const {
    if (m_multi) return m_on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
    if (m_chosen) return QStringLiteral("checkmark.circle.fill");
    return hover ? QStringLiteral("circle.inset.filled") : QStringLiteral("circle");
}

void OptionRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hover = hovering();
    // Drawn in by half a pixel, so the 1 pixel outline, which is centred on the box's edge, fills
    // one row of pixels instead of blurring over two and is not clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    // Chosen wins over picked, and picked over plain.
    p.setBrush(m_chosen ? Look::withOpacity(green(), 0.24) : white(m_on ? 0.12 : 0.06));
    p.drawRoundedRect(box, 10, 10);
    // A recommended option has a faint green outline from the start; being chosen raises its
    // opacity from 0.35 to 0.8.
    if (m_chosen || m_recommended) {
        p.setPen(QPen(Look::withOpacity(green(), m_chosen ? 0.8 : 0.35), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 10, 10);
    }
    QColor color;
    if (m_multi)
        color = m_on ? green() : white(hover ? 0.8 : 0.4);
    else
        color = m_chosen ? green() : white(hover ? 0.85 : 0.4);
    // The mark sits beside the label's first line.
    Symbols::draw(p, mark(hover), QRectF(12, 10, 18, 18), 16, color);
}

// --- QuestionView ---

QuestionView::QuestionView(const AgentHook::Request& request, AgentHook& hook, NotchModel& island, QWidget* parent)
    : QWidget(parent), m_request(request), m_hook(hook), m_island(island) {
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(10);
    placeBelowNotch();
    connect(&m_island, &NotchModel::notchChanged, this, &QuestionView::placeBelowNotch);

    m_column->addWidget(new IslandHeader(request, hook, this));

    auto* content = new QWidget;
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    // The stretch stays last: build() inserts the title at 0 and the options at 1, ahead of it, so
    // spare height collects below the options.
    m_content->addStretch(1);
    QScrollArea* scroll = islandScrollArea(content, this);
    scroll->setObjectName(QStringLiteral("questionScroll"));
    m_column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_terminal = new QuietButton(QStringLiteral("Answer in Terminal"), this);
    m_terminal->setObjectName(QStringLiteral("answerInTerminal"));
    m_terminal->setSymbol(QStringLiteral("apple.terminal"));
    m_terminal->setFont(Look::font(12, QFont::Medium));
    m_terminal->setToolTip(QStringLiteral("Opens the session, where you can also type your own answer"));
    connect(m_terminal, &QuietButton::clicked, this, [this] { m_hook.handBack(m_request); });
    buttons->addWidget(m_terminal, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    m_confirm = new IslandButton(QString(), green(), this);
    m_confirm->setObjectName(QStringLiteral("confirm"));
    connect(m_confirm, &IslandButton::clicked, this, &QuestionView::confirm);
    buttons->addWidget(m_confirm, 0, Qt::AlignVCenter);
    m_column->addLayout(buttons);

    setAccessibleName(QStringLiteral("Claude Code asks: ") +
                      ShownText::head(question().text, AgentHook::Question::kTextChars));
    // The first question appears in place; only later ones slide in.
    build(false);
}

// The index is held to the last question: with 2 questions, a step of 2 would still give index 1.
// A request without questions yields one shared empty question, static so that the returned
// reference stays valid.
const AgentHook::Question& QuestionView::question() const {
    static const AgentHook::Question none;
    if (m_request.questions.isEmpty()) return none;
    return m_request.questions[std::min<qsizetype>(m_step, m_request.questions.size() - 1)];
}

// The top margin follows the notch: a height of 32 gives 32 + 8 = 40. It runs again on each notch
// change.
void QuestionView::placeBelowNotch() {
    m_column->setContentsMargins(kSide, int(std::lround(m_island.notch().height())) + kBelowNotch, kSide, kBottom);
}

// Replaces the title and the options with those of the current step. m_step, m_picked and m_chosen
// must already hold the new question's state, since the texts, the button and the rows are derived
// from them.
void QuestionView::build(bool animated) {
    const AgentHook::Question& q = question();
    const int count = int(m_request.questions.size());
    // Called from the commit delay or "Next", never from inside the options' own clicks.
    delete m_title;
    delete m_block;
    // The rows were deleted along with the block, so their pointers must go before refreshRows()
    // walks the list.
    m_rows.clear();

    m_title = new QuestionTitle(q, m_step, count);
    m_content->insertWidget(0, m_title);

    m_block = new QWidget;
    m_block->setObjectName(QStringLiteral("options"));
    auto* list = new QVBoxLayout(m_block);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    for (const AgentHook::Question::Option& option : q.options) {
        auto* button = new IslandRowButton(m_block);
        auto* inside = new QVBoxLayout(button);
        inside->setContentsMargins(0, 0, 0, 0);
        auto* row = new OptionRow(option, q.multi, button);
        inside->addWidget(row);
        button->setAccessibleName(row->shownText());
        // What the row cuts stays readable on hover.
        if (row->isCut())
            button->setToolTip(
                ShownText::tip(option.note.isEmpty() ? option.label : option.label + u'\n' + option.note));
        // The label is captured by value and in full, so an option shown cut still answers with
        // its whole label.
        connect(button, &IslandRowButton::clicked, this, [this, label = option.label] { choose(label); });
        list->addWidget(button);
        m_rows << row;
    }
    m_content->insertWidget(1, m_block);

    // A single choice commits by itself, so the button is only there for questions with several
    // answers.
    m_confirm->setVisible(q.multi);
    // At step 0 of 2, 1 >= 2 is false and the button reads "Next"; at step 1, 2 >= 2 makes it
    // "Send".
    m_confirm->setText(m_step + 1 >= count ? QStringLiteral("Send") : QStringLiteral("Next"));
    refreshRows();

    // Each new question's options come in from the trailing edge while fading in.
    if (animated && !Motion::settleAtOnce()) {
        auto* fade = new QGraphicsOpacityEffect(m_block);
        m_block->setGraphicsEffect(fade);
        // Owned by the block, as the slide below is, so deleting the block for the next question
        // also ends a running animation.
        auto* opacity = new QPropertyAnimation(fade, "opacity", m_block);
        opacity->setDuration(300);
        opacity->setStartValue(0.0);
        opacity->setEndValue(1.0);
        // Removing the effect deletes it and lets the block paint directly again once it is fully
        // opaque.
        connect(opacity, &QPropertyAnimation::finished, m_block,
                [block = m_block] { block->setGraphicsEffect(nullptr); });
        // Moves the list's left margin from 40 to 0. The list is the connection's context, so no
        // value reaches it after it is deleted.
        auto* slide = new QVariantAnimation(m_block);
        slide->setDuration(300);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slide->setStartValue(double(kSlide));
        slide->setEndValue(0.0);
        connect(slide, &QVariantAnimation::valueChanged, list,
                [list](const QVariant& v) { list->setContentsMargins(int(std::lround(v.toDouble())), 0, 0, 0); });
        opacity->start(QAbstractAnimation::DeleteWhenStopped);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// Must follow each change to m_picked or m_chosen. Once a choice is made the buttons are disabled,
// which keeps the other options from being clicked during the commit delay.
void QuestionView::refreshRows() {
    for (OptionRow* row : m_rows) {
        row->setState(m_picked.contains(row->label()), m_chosen && *m_chosen == row->label());
        if (QWidget* button = row->parentWidget()) button->setEnabled(!m_chosen);
    }
    m_confirm->setEnabled(!m_picked.isEmpty());
}

void QuestionView::choose(const QString& label) {
    if (m_chosen) return; // a choice is already on its way
    Haptic::tap();
    const AgentHook::Question& q = question();
    if (q.multi) {
        // A second click takes the label out again. The list keeps the order of the clicks, so
        // picking B and then A sends "B, A".
        if (m_picked.contains(label))
            m_picked.removeAll(label);
        else
            m_picked << label;
        refreshRows();
        return;
    }
    m_chosen = label;
    refreshRows();
    // The wait leaves the chosen row visible in green before the question changes. The label is
    // copied, because the row it came from may be gone by then.
    Clock::current().after(kCommitDelay, this, [this, label] { commit(label); });
}

void QuestionView::confirm() {
    // Does nothing for a single choice or while nothing is picked, so an empty answer is never
    // committed from here.
    if (!question().multi || m_picked.isEmpty()) return;
    commit(m_picked.join(QStringLiteral(", ")));
}

void QuestionView::commit(const QString& answer) {
    m_answers.insert(question().text, answer);
    // Cleared before the next question is built, so that old picks neither mark its options nor
    // enable its button.
    m_picked.clear();
    if (m_step + 1 < m_request.questions.size()) {
        // Both values have to change before build() runs: it reads the question through m_step,
        // and a leftover choice would disable all the new options.
        Motion::animate([&] {
            ++m_step;
            m_chosen.reset();
        });
        build(true);
        return;
    }
    // Reached only with the last question, when m_answers holds what was given at the earlier
    // steps too.
    m_hook.reply(m_request, m_answers);
}
