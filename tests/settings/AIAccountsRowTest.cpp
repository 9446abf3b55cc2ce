// The AI Usage pane's accounts row over the meter's look-up of the agents' folders.
#include "settings/AIAccountsRow.h"

#include "agents/AIUsage.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The returned function keeps its own copy of the path, because it outlives this call. It builds a
// new AIUsage each time it is called, so every call looks at the folders afresh; the redraw test
// below depends on that.
AIAccountsRow::Source providersIn(const QString& home) {
    return [home] {
        QList<AIAccountsRow::Provider> out;
        for (const AIUsage::Provider& p : AIUsage(home).providers())
            out << AIAccountsRow::Provider{p.name, p.icon, p.installed};
        return out;
    };
}

} // namespace

TEST(AIAccountsRow, ReportsWhichAgentsLeftLogs) {
    struct Case {
        const char* name;
        std::function<void(const QString& home)> make;
        QStringList lines;
    };
    // The last case fixes the rule that a plain file named .codex counts as found just as a folder
    // does.
    const Case cases[] = {
        {"neither", [](const QString&) {}, {"Claude: Not found", "Codex: Not found"}},
        {"both folders",
         [](const QString& home) {
             QDir(home).mkpath(".claude");
             QDir(home).mkpath(".codex");
         },
         {"Claude: Local logs", "Codex: Local logs"}},
        {"a plain file named .codex",
         [](const QString& home) { writeFile(home + "/.codex", "x"); },
         {"Claude: Not found", "Codex: Local logs"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir home;
        // The folders must exist before the row is built, since no redraw follows that would look
        // again.
        c.make(home.path());
        AIAccountsRow row(providersIn(home.path()));
        EXPECT_EQ(row.lines(), c.lines) << c.name;
        const QList<QLabel*> labels = row.findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first()->text(), "Accounts on This Computer") << c.name;
    }
}

TEST(AIAccountsRow, LooksAgainAtEachDrawing) {
    QTemporaryDir home;
    AIAccountsRow row(providersIn(home.path()));
    row.resize(400, 120);
    EXPECT_EQ(row.lines(), (QStringList{"Claude: Not found", "Codex: Not found"}));
    QDir(home.path()).mkpath(".claude");
    // grab() paints the widget into an image without showing it, and that paint makes the row ask
    // its source again. The size set above gives it an area to paint.
    row.grab(); // one drawing
    EXPECT_EQ(row.lines(), (QStringList{"Claude: Local logs", "Codex: Not found"}));
}
