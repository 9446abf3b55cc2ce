#pragma once

#include "core/NotchModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class Defaults;
class QTimer;
class QWidget;

// The running program's first and last steps: the launch sequence that builds the notch panel and
// starts every service in a fixed order, the shut-down steps, reopen requests and `lumbra:` URLs.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static AppDelegate& delegate();
    explicit AppDelegate(QObject* parent = nullptr);

    struct Step {
        QString name;
        std::function<void()> run;
    };
    // The launch sequence, in its fixed order.
    QList<Step> launchSteps();
    // Runs the launch sequence. With `restAfterFirstFrame` only the steps the closed island's first
    // frame needs run at once, the others in the same order once the panel has painted (or after
    // kFirstFrameWaitMs when it does not); otherwise every step runs now.
    void applicationDidFinishLaunching(bool restAfterFirstFrame = false);
    // The steps the first frame needs: the settings' defaults and the panel itself.
    static constexpr int kFirstFrameSteps = 2;
    static constexpr int kFirstFrameWaitMs = 1000;
    void applicationWillTerminate();
    // A second copy or the desktop asked to open the program again.
    bool applicationShouldHandleReopen();
    void openURLs(const QList<QUrl>& urls);

    void showSettings();
    void showAbout();
    void showTour();
    // Puts the panel on the chosen display and publishes the screen and notch to the model.
    void place();

    // What a `lumbra://show` URL asks for: the HUD and its duration (none for the default).
    struct ShowRequest {
        QString text;
        std::optional<double> seconds;
    };
    static std::optional<ShowRequest> showRequest(const QUrl& url, bool enabled);
    // The same with messages on; none, with the reason in `why`, for a link that posts nothing.
    static std::optional<ShowRequest> readShow(const QUrl& url, QString* why);
    // Longest message a URL may post, in characters and in UTF-8 bytes. 64 bytes a character is far
    // more than any script or emoji sequence needs; without it one "character" of a thousand
    // combining marks would make messages, and so hand-overs, unbounded.
    static constexpr int kMaxMessageLength = 620;
    static constexpr int kMaxMessageBytes = kMaxMessageLength * 64;
    // The shortest show URL that asks for the same message as `url`, for handing it to the running
    // copy; none, with the reason in `why`, when `url` would post nothing even with messages on.
    // At most kMaxHandOverURL bytes: the prefix, every byte of the message percent-encoded, and
    // the duration.
    static std::optional<QString> handOverURL(const QUrl& url, QString* why = nullptr);
    static constexpr int kMaxHandOverURL =
        int(sizeof "lumbra://show?message=") - 1 + 3 * kMaxMessageBytes + int(sizeof "&duration=") - 1 + 26;

    QWidget* panel() const { return m_panel; }
    // The header's hover-card contents ("stats", "volume"); the snapshot mode registers them too.
    static void registerHoverCards();
    // A settings save that fails shows an orange HUD on the island (the store says so once per
    // run of failures); one that failed before this call shows at once.
    static void reportSaveFailures(Defaults& store, NotchModel& notch, QObject* context);

private:
    void createPanel();
    void startAgentTurnPoller();

    NotchModel& m;
    QWidget* m_panel = nullptr;
    QTimer* m_tick = nullptr;
    QTimer* m_agentTurns = nullptr;
    bool m_launched = false;
    bool m_terminated = false;
};
