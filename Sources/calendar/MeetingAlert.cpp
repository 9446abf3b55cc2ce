/*
 * Covers each screen with a countdown window around the start of the next meeting and opens its
 * link on request. check() applies the settings and remembers the occurrence, show() makes one
 * MeetingAlertView per screen, and dismiss() takes all of them down, whichever one got the click
 * or key. The open windows, the occurrences already alerted and the replaceable screen list and
 * opener sit in one shared State. check() sets no timer of its own; the timer in each view only
 * refreshes the countdown.
 */
#include "calendar/MeetingAlert.h"

#include "calendar/Agenda.h"
#include "core/ClockText.h"
#include "platform/audio/Sounds.h"
#include "platform/files/Defaults.h"
#include "platform/x11/TranslucentWindow.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

struct State {
    // Guarded pointers, because a window deletes itself when closed; its entry then turns null
    // instead of dangling.
    QList<QPointer<MeetingAlertView>> windows;
    QSet<QString> shown;
    std::function<QList<QRect>()> screens;
    std::function<void(const QUrl&)> open;
};

State& state() {
    static State s;
    return s;
}

QList<QRect> connectedScreens() {
    QList<QRect> out;
    for (QScreen* s : QGuiApplication::screens()) out << s->geometry();
    return out;
}

// Asking contains() first keeps a stored 0 apart from a setting that was never made; flag() does
// the same for a stored false.
double setting(const QString& key, double fallback) {
    const Defaults& d = Defaults::shared();
    return d.contains(key) ? d.doubleValue(key) : fallback;
}

bool flag(const QString& key, bool fallback) {
    const Defaults& d = Defaults::shared();
    return d.contains(key) ? d.boolValue(key) : fallback;
}

} // namespace

MeetingAlertView::MeetingAlertView(const QString& title, const QDateTime& start, const std::optional<QUrl>& url)
    : m_title(title), m_start(start), m_url(url), m_window(new TranslucentWindow(this)), m_shownAt(now()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFloating(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(80, 40, 80, 40);
    column->setSpacing(14);
    column->addStretch(1);
    auto* symbol =
        new SymbolView(QStringLiteral("video.fill"), 40, Look::named(NamedColor::Green), QSize(56, 48), this);
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setFont(Look::font(34, QFont::Bold));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    QPalette pal = heading->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(pal);
    // Across the whole width, so a long title wraps only where it must.
    column->addWidget(heading);

    m_countdown = new TextLine(countdownText(start, now()), 18, QFont::Normal, Look::secondaryText(), this);
    m_countdown->setTabular(true);
    m_countdown->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_countdown, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    if (url) {
        m_join = new IslandButton(tr("Join"), Look::named(NamedColor::Green), this);
        connect(m_join, &QAbstractButton::clicked, this, [this] { join(); });
        buttons->addWidget(m_join);
    }
    m_dismiss = new IslandButton(tr("Dismiss"), this);
    // Goes through the shared function so the windows on the other screens close too.
    connect(m_dismiss, &QAbstractButton::clicked, this, [] { MeetingAlert::dismiss(); });
    buttons->addWidget(m_dismiss);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* hint = new TextLine(tr("Esc closes"), 11, QFont::Normal, Look::tertiaryText(), this);
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &MeetingAlertView::tick);
    m_timer->start();
}

QString MeetingAlertView::countdownText(const QDateTime& start, const QDateTime& now) {
    // From the very moment of the start, at 0 seconds, the text switches to "Started".
    const double seconds = now.msecsTo(start) / 1000.0;
    if (seconds > 0) return tr("Starts in %1").arg(clockText(seconds));
    return tr("Started %1 ago").arg(clockText(-seconds));
}

void MeetingAlertView::tick() { m_countdown->setText(countdownText(m_start, now())); }

void MeetingAlertView::join() {
    if (!m_url) return;
    // Copied first, so that nothing after dismiss() depends on this view, which is by then hidden
    // and due for deletion.
    const QUrl link = *m_url;
    MeetingAlert::dismiss();
    auto& s = state();
    if (s.open)
        s.open(link);
    else
        Agenda::shared().openLink(link);
}

void MeetingAlertView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        MeetingAlert::dismiss();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return joins only once kReturnDelay seconds have passed since the window was made, so a
        // Return meant for whatever had the keyboard before does not open the meeting. An early
        // one is swallowed.
        if (m_url && m_shownAt.msecsTo(now()) >= qint64(kReturnDelay * 1000)) join();
        return;
    }
    KeyPanel::keyPressEvent(event);
}

bool MeetingAlertView::translucent() const { return m_window->alpha(); }

void MeetingAlertView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Without a compositor a translucent window would be black anyway; then it is black at once.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode replaces the pixels with their alpha instead of blending, so repeated paints do
    // not darken the window further.
    p.fillRect(rect(), Look::black(translucent() ? 0.82 : 1));
}

namespace MeetingAlert {

void check() {
    if (!flag(QStringLiteral("calendar.fullScreenAlert"), false)) return;
    // An open alert is left alone; another event has to wait until it is dismissed.
    if (!panels().isEmpty()) return;
    const std::optional<Agenda::Event> next = Agenda::shared().next();
    if (!next) return;
    const double m = now().msecsTo(next->start) / 1000.0;
    // With the default of 1 minute, m must lie above -60 and at most 60: a meeting 45 seconds away
    // alerts, one that began 30 seconds ago still does, and one that began 60 seconds ago does
    // not.
    if (!(m <= setting(QStringLiteral("calendar.alertTiming"), 1) * 60 && m > -60)) return;
    // Per occurrence: a daily meeting alerts every day.
    const QString key = next->key();
    if (state().shown.contains(key)) return;
    const std::optional<QUrl> link = Agenda::joinURL(*next);
    // Leaves before the key is stored, so the event can still alert if a link is added in time.
    if (flag(QStringLiteral("calendar.alertOnlyWithLink"), false) && !link) return;
    // Stored before showing, so a dismissed alert does not return at the next check while the
    // meeting is still within the window.
    state().shown.insert(key);
    show(next->title.isEmpty() ? QObject::tr("Meeting") : next->title, next->start, link);
}

void show(const QString& title, const QDateTime& start, const std::optional<QUrl>& url) {
    // Empties the window list, so the first entry below belongs to the new alert.
    dismiss();
    State& s = state();
    const QList<QRect> screens = s.screens ? s.screens() : connectedScreens();
    for (const QRect& r : screens) {
        auto* panel = new MeetingAlertView(title, start, url);
        panel->setGeometry(r);
        // Asking for the id creates the native window; before that windowHandle() is null and no
        // screen could be set.
        panel->winId();
        if (QScreen* screen = QGuiApplication::screenAt(r.center()); screen && panel->windowHandle())
            panel->windowHandle()->setScreen(screen);
        // Set again after the screen change, so the window is shown with exactly this rectangle.
        panel->setGeometry(r);
        panel->showFullScreen();
        panel->raise();
        s.windows << panel;
    }
    // One window takes the keyboard, which is enough because its keys act on the whole alert. With
    // no screens there is none to focus.
    if (!s.windows.isEmpty() && s.windows.first()) {
        s.windows.first()->bringForward();
        s.windows.first()->setFocus(Qt::ActiveWindowFocusReason);
    }
    // Played once for the alert, not once per screen.
    Sounds::play(Defaults::shared().stringOr(QStringLiteral("sound.other"), QStringLiteral("None")));
}

void dismiss() {
    State& s = state();
    // Taking the list out first makes panels() empty at once, although the windows themselves are
    // deleted later.
    const QList<QPointer<MeetingAlertView>> windows = std::exchange(s.windows, {});
    for (const QPointer<MeetingAlertView>& w : windows) {
        if (!w) continue;
        w->hide();
        // dismiss() is often called from a handler of the very window it removes, so deleting it
        // directly would destroy an object still in use.
        w->deleteLater();
    }
}

QList<MeetingAlertView*> panels() {
    QList<MeetingAlertView*> out;
    for (const QPointer<MeetingAlertView>& w : state().windows)
        if (w) out << w.data();
    return out;
}

const QSet<QString>& shown() { return state().shown; }

// An empty function brings back the connected screens; likewise an empty opener brings back the
// agenda's.
void setScreens(std::function<QList<QRect>()> screens) { state().screens = std::move(screens); }

void setOpener(std::function<void(const QUrl&)> open) { state().open = std::move(open); }

// Forgets the alerted occurrences, so the same one can alert again; the replaced screen list and
// opener stay.
void reset() {
    dismiss();
    state().shown.clear();
}

} // namespace MeetingAlert
