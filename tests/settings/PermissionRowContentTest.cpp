/*
 * Checks how a settings row id becomes a permission's kind, title, icon, colour and status, and
 * how the About header words its name, tagline and version. Ids pass through kindForRow and
 * forRow, and PermissionKinds::allCases() is the yardstick for both the pane's rows and the
 * colours. The permission probes and the HUD message are held in shared objects, so a test sets up
 * the surroundings it needs before it asks for a row or presses its button.
 */
#include "settings/PermissionRowContent.h"
#include "core/NotchModel.h"
#include "platform/base/PermissionProbe.h"
#include "settings/AboutHeaderContent.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsPanes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PermissionRowContent, RowIdsChooseTheirKind) {
    // The probes are replaced before the row is asked for, so the status below doesn't come from a
    // real check of this machine.
    PermissionProbe::shared().setProbes({}, {});
    const auto camera = PermissionRowContent::forRow("perm.camera");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->kind, PermissionKind::camera);
    EXPECT_EQ(camera->title, "Camera");
    EXPECT_EQ(camera->icon, "video.fill");
    EXPECT_EQ(camera->color, NamedColor::Green);
    EXPECT_EQ(camera->status, "Not allowed") << "status read from the cache, absent before any probe";
    // The id must match exactly: a capital letter, a bare prefix or a missing prefix all give no
    // row.
    for (const char* id : {"perm.Camera", "perm.", "perm.unknown", "perm", "camera", "aboutHeader", ""})
        EXPECT_FALSE(PermissionRowContent::forRow(id)) << id;
    // Calendar can be reached by two ids, one of them without the "perm." prefix.
    EXPECT_EQ(PermissionRowContent::kindForRow("calendarAccess"), PermissionKind::calendar);
    EXPECT_EQ(PermissionRowContent::kindForRow("perm.calendar"), PermissionKind::calendar);
}

TEST(PermissionRowContent, EveryRowOfThePermissionsPaneIsAKindAndEveryKindHasARow) {
    QList<PermissionKind> shown;
    for (const Section& s : SettingsPanes::permissionsSections())
        for (const Row& r : s.rows) {
            if (r.kind.type != RowKind::Type::Dynamic) continue;
            const auto kind = PermissionRowContent::kindForRow(r.kind.text);
            ASSERT_TRUE(kind) << r.kind.text.toStdString();
            shown << *kind;
        }
    // Lists are compared, not sets, so a kind that is out of order or shown twice fails too.
    EXPECT_EQ(shown, PermissionKinds::allCases());
}

TEST(PermissionRowContent, ColoursByKind) {
    // One colour for each kind, in the order of allCases(); a new kind needs its colour at the
    // same position here.
    const QList<NamedColor> expected{NamedColor::Blue,   NamedColor::Green,  NamedColor::Blue,   NamedColor::Red,
                                     NamedColor::Orange, NamedColor::Blue,   NamedColor::Pink,   NamedColor::Red,
                                     NamedColor::Pink,   NamedColor::Red,    NamedColor::Purple, NamedColor::Purple,
                                     NamedColor::Purple, NamedColor::Purple, NamedColor::Purple, NamedColor::Orange,
                                     NamedColor::Red};
    QList<NamedColor> actual;
    for (PermissionKind k : PermissionKinds::allCases()) actual << PermissionRowContent::colorOf(k);
    EXPECT_EQ(actual, expected);
}

TEST(PermissionRowContent, ButtonWithoutASettingsPanelSaysSo) {
    QTemporaryDir emptyPath;
    // With PATH set to an empty directory, no settings program can be found by name, so open() is
    // left with its message.
    qputenv("PATH", emptyPath.path().toUtf8());
    PermissionRowContent::forRow("perm.screenRecording")->open();
    NotchModel& model = NotchModel::shared();
    ASSERT_TRUE(model.hud() && model.hud()->text);
    EXPECT_EQ(*model.hud()->text, "Not available in this desktop's settings");
}

TEST(AboutHeaderContent, NameTaglineAndVersion) {
    const AboutHeaderContent now = AboutHeaderContent::current();
    EXPECT_EQ(now.name, "Lumbra");
    EXPECT_EQ(now.tagline, "Your notch, put to work");
    EXPECT_EQ(AboutHeaderContent::versionText("0.1.0"), "Version 0.1.0");
    // An empty or blank version reads as "dev".
    EXPECT_EQ(AboutHeaderContent::versionText(""), "Version dev");
    EXPECT_EQ(AboutHeaderContent::versionText("  "), "Version dev");
}
