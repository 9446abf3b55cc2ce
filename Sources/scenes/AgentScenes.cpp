/*
 * Supplies the snapshot scenes for the agent's prompts: one approval and two question cards. Each
 * scene opens the island, builds a made-up request and puts it in the shared hook's queue as the
 * sole entry. The question scenes first build JSON and let the hook's own parser turn it into
 * questions, so they depend on the key names that parser reads.
 */
#include "scenes/SceneLists.h"

#include "agents/AgentHook.h"
#include "desktop/WindowDragSnap.h"
#include "diagnostics/SnapshotWindow.h"
#include "platform/base/Clock.h"

#include <QJsonArray>

namespace Snapshot {

Scene agentApprovalScene() {
    return {"45-agent-approval", [](SnapshotWindow& w) {
                w.showIsland();
                // The snap-zones scene turns this shared state on and leaves it on, so it is
                // switched off here to keep the zones out of the picture.
                WindowDragSnap::shared().setActive(false);
                // A sample: no connection waits behind it.
                AgentHook::Request request;
                request.project = QStringLiteral("quondel-clone");
                request.title = QStringLiteral("Run a command");
                request.detail = QStringLiteral("rm -rf .build && ./build.sh && open -n build/Lumbra.app");
                request.rule = QJsonObject{{"type", "addRules"}};
                // The start time is taken when the scene runs, not when the scene list is built.
                request.since = now();
                AgentHook::shared().setQueue({request});
            }};
}

namespace {

// A sample question request: no connection waits behind it.
AgentHook::Request questionRequest(const QJsonArray& questions) {
    AgentHook::Request request;
    request.project = QStringLiteral("quondel-clone");
    request.title = QStringLiteral("Answer a question");
    request.input = QJsonObject{{"questions", questions}};
    // Parsed from the same input the request carries, so the raw JSON and the question list can't
    // disagree.
    request.questions = AgentHook::Question::parse(request.input);
    request.since = now();
    return request;
}

// Builds one entry of the "questions" array. The options keep the order they are given in, and
// `multi` is what separates the pick-one scene from the pick-several scene.
QJsonObject question(const QString& text, const QString& header, bool multi,
                     const QList<std::pair<QString, QString>>& options) {
    QJsonArray list;
    for (const auto& [label, note] : options) {
        QJsonObject option{{"label", label}};
        // An empty note leaves the key out instead of storing an empty string. The option {"main",
        // ""} becomes just {"label": "main"}.
        if (!note.isEmpty()) option.insert("description", note);
        list.append(option);
    }
    return {{"question", text}, {"header", header}, {"multiSelect", multi}, {"options", list}};
}

} // namespace

QList<Scene> agentQuestionScenes() {
    return {
        {"45b-agent-question",
         [](SnapshotWindow& w) {
             w.showIsland();
             const QJsonObject palette = question(
                 "The hero currently uses the dark ink background with the tangerine accent. Should the new "
                 "services section follow the same palette, or switch to the lighter paper tone used on the CV page?",
                 "Palette", false,
                 {{"Keep the dark hero palette (Recommended)",
                   "Same ink background and tangerine accent, so the services section reads as part of the hero "
                   "and the page stays consistent end to end"},
                  {"Lighter paper tone", "Matches the CV page, gives the long lists more contrast and breathing "
                                         "room, but breaks the dark run of the home page"},
                  {"Alternate per section", "Dark and light bands"}});
             // The array has a single element, so this scene shows a request with one question and
             // long option texts.
             AgentHook::shared().setQueue({questionRequest(QJsonArray{palette})});
         }},
        {"45c-agent-question-multi",
         [](SnapshotWindow& w) {
             w.showIsland();
             const QJsonObject checks = question("Which checks should run before each commit?", "Checks", true,
                                                 {{"Self-test", "Lumbra --self-test, about 20 seconds"},
                                                  {"Snapshots", "Renders every island and tab to PNGs for a look"},
                                                  {"Type-check timing", "Flags expressions that slow the build"}});
             const QJsonObject branch = question("Commit to which branch?", "Branch", false,
                                                 {{"main", ""}, {"A new branch (Recommended)", ""}});
             // Both questions go into one request, not two queued ones: the first allows several
             // answers, the second one, and its options have no notes.
             AgentHook::shared().setQueue({questionRequest(QJsonArray{checks, branch})});
         }},
    };
}

} // namespace Snapshot
