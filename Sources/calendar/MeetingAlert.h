#pragma once

#include "platform/x11/KeyPanel.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class IslandButton;
class QTimer;
class TextLine;
class TranslucentWindow;

// The card of the full-screen meeting alert on one screen: the meeting's title, a countdown to its
// start, Join (with a link) and Dismiss.
class MeetingAlertView : public KeyPanel {
    Q_OBJECT
public:
    MeetingAlertView(const QString& title, const QDateTime& start, const std::optional<QUrl>& url);

    // "Starts in m:ss" before the start, "Started m:ss ago" from it on.
    static QString countdownText(const QDateTime& start, const QDateTime& now);

    QString title() const { return m_title; }
    TextLine* countdown() const { return m_countdown; }
    IslandButton* joinButton() const { return m_join; }
    IslandButton* dismissButton() const { return m_dismiss; }
    // Whether the desktop shows through the veil (only with a compositor).
    bool translucent() const;
    // Redraws the countdown (every second while shown).
    void tick();

    // How long the card must have been up before Return joins: someone typing elsewhere must not
    // join by the Return meant for their text.
    static constexpr double kReturnDelay = 1.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void join();
    QString m_title;
    QDateTime m_start;
    std::optional<QUrl> m_url;
    TranslucentWindow* m_window;
    QDateTime m_shownAt;
    TextLine* m_countdown;
    IslandButton* m_join = nullptr;
    IslandButton* m_dismiss;
    QTimer* m_timer;
};

// The full-screen alert shortly before a meeting starts: one card on every screen, raised once
// per occurrence inside "calendar.alertTiming" minutes before its start.
namespace MeetingAlert {
// Raises the alert for the agenda's next event when it is due.
void check();
// Shows the alert on every screen at once, replacing one already shown.
void show(const QString& title, const QDateTime& start, const std::optional<QUrl>& url);
// Takes every card down.
void dismiss();

// The cards shown now, one per screen.
QList<MeetingAlertView*> panels();
// The occurrences already alerted in this run.
const QSet<QString>& shown();

// The screens the cards cover (the connected screens unless a test sets others); empty puts them back.
void setScreens(std::function<QList<QRect>()> screens);
// How a Join opens the link (the agenda's opener unless a test records it); empty puts it back.
void setOpener(std::function<void(const QUrl&)> open);
// Forgets the alerted occurrences and takes the cards down (tests).
void reset();
} // namespace MeetingAlert
