/*
 * Offers a small bar of actions for text just selected with the pointer. A press records the
 * change count of the PRIMARY selection and clears the drag flag, a drag sets the flag, and the
 * release shows the bar after a short wait if the count has moved and the text is not blank. The
 * flag, the count and the current bar are unlocked globals, so the calls belong on the GUI thread.
 * The bar goes away on a press outside it, on an action, when another replaces it or when its time
 * is up.
 */
#include "desktop/TextActions.h"

#include "core/Links.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Pasteboard.h"
#include "platform/x11/PrimarySelection.h"
#include "platform/x11/TranslucentWindow.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace TextActions {
namespace {

Hooks g_hooks;
bool g_dragging = false;
quint64 g_changesAtDown = 0;
// Turns null by itself when the widget is deleted, so a bar closed by other means leaves no
// dangling pointer.
QPointer<QWidget> g_bar;

class ActionButton : public QAbstractButton {
public:
    ActionButton(const QString& title, const QString& symbol, QWidget* parent)
        : QAbstractButton(parent), m_symbol(symbol) {
        setText(title);
        setAccessibleName(title);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(Look::font(12, QFont::DemiBold));
    }
    // A label 40 wide makes the content 13 + 4 + 40 = 57, the preferred width 75 and the least
    // width 59.
    QSize sizeHint() const override { return {kPad + content() + kPad, 34}; }
    // Narrow fonts fit the bar with the full padding; wider ones eat into it.
    QSize minimumSizeHint() const override { return {content() + 2, 34}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fg = isDown() ? QColor(255, 255, 255, 150) : QColor(Qt::white);
        // Centring the content takes the missing padding evenly from both sides when the layout
        // squeezes the button.
        const double left = (width() - content()) / 2.0;
        const QRectF symbol(left, 0, kSymbol, height());
        Symbols::draw(p, m_symbol, symbol, kSymbol, fg);
        p.setPen(fg);
        p.setFont(font());
        p.drawText(QRectF(symbol.right() + kGap, 0, width() - symbol.right() - kGap, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    int content() const { return kSymbol + kGap + fontMetrics().horizontalAdvance(text()); }
    static constexpr int kPad = 9, kSymbol = 13, kGap = 4;
    QString m_symbol;
};

class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 16); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 255, 255, 46)); }
};

QPainterPath capsule(const QRectF& r) {
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return path;
}

class Bar : public QWidget {
public:
    explicit Bar(const QString& text)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
          m_text(text) {
        // Never takes the keyboard: the selection's program keeps it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("TextActionBar"));
        // frameFor places a rectangle of the same 300 by 34, so the two must change together.
        // After the side margins and three dividers, 285 remain for the four buttons.
        setFixedSize(300, 34);
        new TranslucentWindow(this, [this] { return TranslucentWindow::regionOf(capsule(QRectF(rect()))); });
        auto* row = new QHBoxLayout(this);
        // The round ends take no button's text.
        row->setContentsMargins(6, 0, 6, 0);
        row->setSpacing(0);
        const struct {
            const char* title;
            const char* symbol;
            void (*run)(const QString&);
        } items[] = {
            {"Copy", "doc.on.doc", [](const QString& t) { Pasteboard::copyText(t); }},
            {"Search", "magnifyingglass",
             [](const QString& t) {
                 // Without a search hook a click just closes the bar.
                 if (g_hooks.search) g_hooks.search(t);
             }},
            {"Look Up", "book",
             [](const QString& t) {
                 if (const std::optional<QUrl> link = lookUpLink(t)) Links::open(link->toString(QUrl::FullyEncoded));
             }},
            {"Translate", "character.bubble",
             [](const QString& t) {
                 // The text passes through the settings file: a bounded amount of it.
                 Defaults::shared().set("translate.incoming", t.left(kTranslateLimit));
                 NotchModel::shared().open(Tab::Translate, true);
             }},
        };
        bool first = true;
        for (const auto& item : items) {
            if (!first) row->addWidget(new Divider(this), 0, Qt::AlignVCenter);
            first = false;
            auto* button = new ActionButton(QString::fromUtf8(item.title), QString::fromUtf8(item.symbol), this);
            row->addWidget(button);
            // The function pointer is captured by value because the items array is gone once the
            // constructor returns. The text is copied before dismiss, which closes this bar and
            // schedules its deletion, so the action does not depend on the bar.
            QObject::connect(button, &QAbstractButton::clicked, this, [this, run = item.run] {
                const QString text = m_text;
                dismiss();
                run(text);
            });
        }
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1 wide outline on whole pixels and keeps the widget's edge
        // from cutting it.
        const QPainterPath path = capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        p.fillPath(path, QColor::fromRgbF(0.13f, 0.13f, 0.13f));
        p.setPen(QPen(QColor(255, 255, 255, 31), 1));
        p.drawPath(path);
    }

private:
    QString m_text;
};

} // namespace

bool enabled() {
    const Defaults& d = Defaults::shared();
    return d.boolValue("pointer.enabled") && d.boolValue("pointer.textActions");
}

void install(Hooks hooks) { g_hooks = std::move(hooks); }

bool dragging() { return g_dragging; }
void setDragging() { g_dragging = true; }

// A double or triple click selects a word or line without a drag; a single click without one
// normally just moves the caret.
bool looks(bool enabled, bool dragging, int clicks) { return enabled && (dragging || clicks > 1); }

bool offers(bool ownerChanged, const std::optional<QString>& text) {
    return ownerChanged && text && !text->trimmed().isEmpty();
}

// The bar is centred on the point with its lower edge 14 above it: (800, 600) gives left 650 and
// top 552. On a screen 1920 wide the left edge is held between 0 and 1620; the + 1 is needed
// because QRect::right() is left + width - 1. An invalid screen leaves the position as computed.
QRect frameFor(QPointF at, const QRect& screen) {
    QRect r(qRound(at.x()) - 150, qRound(at.y()) - 14 - 34, 300, 34);
    if (screen.isValid()) {
        r.moveLeft(qBound(screen.left(), r.left(), screen.right() + 1 - r.width()));
        r.moveTop(qBound(screen.top(), r.top(), screen.bottom() + 1 - r.height()));
    }
    return r;
}

std::optional<QUrl> lookUpLink(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    // Characters allowed in a path stay; everything else is escaped.
    const QByteArray path = QUrl::toPercentEncoding(text, "!$&'()*+,;=:@/");
    const QUrl link = QUrl::fromEncoded("dict://" + path, QUrl::StrictMode);
    // The word stands where a link has its host: what a host cannot hold (spaces, non-ASCII
    // letters that would turn into their ASCII-compatible form) forms no link.
    if (!link.isValid() ||
        link.toString(QUrl::FullyEncoded) != QStringLiteral("dict://") + QString::fromLatin1(path).toLower())
        return std::nullopt;
    return link;
}

void mouseDown(QPointF at) {
    // A press on the bar itself leaves it open, so that its button can receive the click.
    if (g_bar && !g_bar->frameGeometry().contains(at.toPoint())) dismiss();
    g_dragging = false;
    g_changesAtDown = PrimarySelection::shared().changes();
}

void mouseUp(int clicks, QPointF at) {
    if (!looks(enabled(), g_dragging, clicks)) return;
    g_dragging = false;
    // Copied now because another press during the wait would overwrite the global. If the count
    // was 7 at the press and is 8 when the timer fires, something new was selected.
    const quint64 since = g_changesAtDown;
    // The program that made the selection takes PRIMARY on the release; give its notice time to come.
    QTimer::singleShot(kReadDelayMs, qApp, [since, at] {
        PrimarySelection& primary = PrimarySelection::shared();
        const bool changed = primary.changes() != since;
        if (!changed) return; // a selection from before the press: nothing new was selected
        // The bar appears at the release point, even if the pointer has moved on by the time the
        // text arrives.
        primary.read([at](std::optional<QString> text) {
            if (offers(true, text)) show(*text, at);
        });
    });
}

void show(const QString& text, QPointF at) {
    // The old bar must go before g_bar is overwritten: its own timer closes nothing once g_bar
    // points elsewhere, so it would stay on screen.
    dismiss();
    auto* bar = new Bar(text);
    const QScreen* screen = QGuiApplication::screenAt(at.toPoint());
    // A point that lies on no screen uses the primary one.
    if (!screen) screen = QGuiApplication::primaryScreen();
    bar->setGeometry(frameFor(at, screen ? screen->geometry() : QRect()));
    bar->show();
    g_bar = bar;
    QPointer<QWidget> shown(bar);
    // The check against g_bar keeps the timer of an earlier bar from closing a later one.
    QTimer::singleShot(int(kShownSeconds * 1000), qApp, [shown] {
        if (shown && g_bar == shown) dismiss();
    });
}

QWidget* bar() { return g_bar.data(); }

std::optional<QString> shownText() {
    if (!g_bar) return std::nullopt;
    // The cast holds because show is the one place that sets g_bar to a widget, and that widget is
    // a Bar.
    return static_cast<Bar*>(g_bar.data())->text();
}

void dismiss() {
    if (!g_bar) return;
    QWidget* bar = g_bar;
    // Cleared before close, so a dismiss reached while closing returns at once and bar() no longer
    // reports a bar on its way out.
    g_bar = nullptr;
    bar->close();
}

} // namespace TextActions
