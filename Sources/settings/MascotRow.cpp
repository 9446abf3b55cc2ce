/*
 * Builds a header and a wrapping set of round buttons over one stored setting. A click only writes
 * the choice's text to the store; the watch on the same key calls refresh(), which reads the text
 * back, shows it in the header and moves the ring. The screen therefore follows the store and not
 * the click. Buttons are matched to choices by index, so m_buttons must keep the order of
 * choices().
 */
#include "settings/MascotRow.h"

#include "platform/files/SettingsWatch.h"
#include "settings/IconTile.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kKey = QStringLiteral("timer.mascot");
constexpr int kChoice = 32;

// One choice: its text on a faint circle, ringed in orange while it is the stored one.
class ChoiceButton : public StyledButton {
public:
    ChoiceButton(const QString& shown, QWidget* parent) : StyledButton(parent) {
        setText(shown);
        setFixedSize(kChoice, kChoice);
    }
    void setRinged(bool on) {
        // refresh() calls this on every button, so the ones whose state stays the same skip the
        // repaint.
        if (m_ringed == on) return;
        m_ringed = on;
        update();
    }
    bool ringed() const { return m_ringed; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isDown() ? 0.6 : 1);
        const QRectF r(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(0.06));
        p.drawEllipse(r);
        if (m_ringed) {
            // Inside the circle's edge.
            p.setPen(QPen(Look::named(NamedColor::Orange), 2));
            p.setBrush(Qt::NoBrush);
            // The pen reaches 1 px to each side of its path, so an inset of 1 puts the ring's
            // outer edge on the widget's edge instead of letting it be clipped.
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
        }
        p.setPen(Look::primaryText());
        p.setFont(Look::font(18));
        p.drawText(r, Qt::AlignCenter, text());
    }

private:
    bool m_ringed = false;
};

// The choices in order, 8 apart, on as many lines as the row's width needs: twelve on one line
// are wider than the pane at the window's usual sizes.
class ChoiceLines : public QWidget {
public:
    explicit ChoiceLines(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Without this flag the parent layout would not ask heightForWidth(), and the height would
        // stay that of a single line when the choices wrap.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Call this before the widget gets its size: a choice is given its place only in
    // resizeEvent().
    void add(QWidget* choice) {
        choice->setParent(this);
        m_choices << choice;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Rounds up to whole lines. At a width of 320, (320 + 8) / 40 = 8 choices fit on a line,
        // so twelve need (12 + 8 - 1) / 8 = 2 lines and a height of 2 * 32 + 8 = 72. No choices
        // give 0 lines and a height of 0.
        const int lines = (int(m_choices.size()) + perLine(width) - 1) / perLine(width);
        return lines * kChoice + std::max(0, lines - 1) * kGap;
    }
    QSize sizeHint() const override {
        const int n = int(m_choices.size());
        // The preferred width holds all choices on one line: 12 * 32 + 11 * 8 = 472 for twelve.
        const int width = n * kChoice + std::max(0, n - 1) * kGap;
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {kChoice, heightForWidth(kChoice)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int each = perLine(width());
        // Lines fill from left to right. With 8 to a line, index 9 falls in column 1 of the second
        // line and moves to (40, 40).
        for (int i = 0; i < m_choices.size(); ++i)
            m_choices[i]->move((i % each) * (kChoice + kGap), (i / each) * (kChoice + kGap));
    }

private:
    static constexpr int kGap = 8;
    // The last choice on a line needs no gap after it, so one gap is added to the width before
    // dividing: 72 px holds 2 choices, 71 px only 1. The result is at least 1 because the callers
    // divide by it.
    static int perLine(int width) { return std::max(1, (width + kGap) / (kChoice + kGap)); }
    QList<QWidget*> m_choices;
};

} // namespace

const QList<MascotRow::Choice>& MascotRow::choices() {
    // The first text of an entry goes into the store and the second is drawn on the button. They
    // differ only in the first entry, which stores a word and shows a dash.
    static const QList<Choice> list{
        {QStringLiteral("None"), QString(QChar(0x2013))},
        {QString::fromUcs4(U"\U0001F431", 1), QString::fromUcs4(U"\U0001F431", 1)},
        {QString::fromUcs4(U"\U0001F436", 1), QString::fromUcs4(U"\U0001F436", 1)},
        {QString::fromUcs4(U"\U0001F98A", 1), QString::fromUcs4(U"\U0001F98A", 1)},
        {QString::fromUcs4(U"\U0001F43C", 1), QString::fromUcs4(U"\U0001F43C", 1)},
        {QString::fromUcs4(U"\U0001F438", 1), QString::fromUcs4(U"\U0001F438", 1)},
        {QString::fromUcs4(U"\U0001F427", 1), QString::fromUcs4(U"\U0001F427", 1)},
        {QString::fromUcs4(U"\U0001F419", 1), QString::fromUcs4(U"\U0001F419", 1)},
        {QString::fromUcs4(U"\U0001F996", 1), QString::fromUcs4(U"\U0001F996", 1)},
        {QString::fromUcs4(U"\U0001F41D", 1), QString::fromUcs4(U"\U0001F41D", 1)},
        {QString::fromUcs4(U"\U0001F989", 1), QString::fromUcs4(U"\U0001F989", 1)},
        {QString::fromUcs4(U"\U0001F422", 1), QString::fromUcs4(U"\U0001F422", 1)},
    };
    return list;
}

MascotRow::MascotRow(QWidget* parent, Defaults& store) : QWidget(parent), m_store(store) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsLook::rowPadding());
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(new IconTile(QStringLiteral("face.smiling"), Look::named(NamedColor::Orange), 28, false, this), 0,
                      Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new TextBlock(QStringLiteral("Mascot"), 13, QFont::Normal, Look::primaryText(), this));
    titles->addWidget(new TextBlock(QStringLiteral("Shown beside the Pomodoro countdown"), 11, QFont::Normal,
                                    Look::secondaryText(), this));
    header->addLayout(titles, 1);
    m_current = new TextBlock(QString(), 13, QFont::DemiBold, Look::primaryText(), this);
    header->addWidget(m_current, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    auto* line = new ChoiceLines(this);
    for (const Choice& c : choices()) {
        auto* b = new ChoiceButton(c.shown, line);
        b->setAccessibleName(c.stored);
        connect(b, &QAbstractButton::clicked, this, [this, stored = c.stored] { m_store.set(kKey, stored); });
        line->add(b);
        m_buttons << b;
    }
    layout->addWidget(line);

    watchSettings(
        this, {kKey}, [this] { refresh(); }, m_store);
    // The header text was created empty and no button is ringed yet, so this first call brings
    // both in line with the store.
    refresh();
}

// The fallback is itself one of choices(), so its button wears the ring while the key has no
// value.
QString MascotRow::current() const { return m_store.stringOr(kKey, QString::fromUcs4(U"\U0001F996", 1)); }

bool MascotRow::ringed(int index) const {
    // QList::value() gives a null pointer for an index out of range, which then reads as not
    // ringed. The cast holds because the constructor puts nothing but ChoiceButton into m_buttons.
    const auto* b = static_cast<const ChoiceButton*>(m_buttons.value(index));
    return b && b->ringed();
}

void MascotRow::refresh() {
    const QString mascot = current();
    m_current->setText(mascot);
    // A stored text that matches no choice still appears in the header, and then no button is
    // ringed.
    for (int i = 0; i < m_buttons.size(); ++i)
        static_cast<ChoiceButton*>(m_buttons[i])->setRinged(choices()[i].stored == mascot);
}
