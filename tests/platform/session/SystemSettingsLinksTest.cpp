/*
 * Checks how macOS-style settings links turn into a program and arguments on a Linux desktop. Each
 * case passes a link, a desktop name and a finder to commandFor, and the finder stands in for the
 * search for installed programs, so results don't depend on the machine running the tests. The
 * cases cover the choice of the desktop's own program, the fallback to another installed one, and
 * the empty result when no panel fits.
 */
#include "platform/session/SystemSettingsLinks.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
// An empty string is this finder's answer for a program that is not installed. The set is captured
// by value because the returned function outlives the parameter.
SystemSettingsLinks::Finder installed(QSet<QString> programs) {
    return [programs](const QString& p) { return programs.contains(p) ? "/usr/bin/" + p : QString(); };
}
const QString kPrivacy = "x-apple.systempreferences:com.apple.preference.security?";
} // namespace

TEST(SystemSettingsLinks, PanesMapToTheRunningDesktopsPanel) {
    using SystemSettingsLinks::Command;
    struct Case {
        QString link;
        QString desktop;
        std::optional<Command> expected;
    };
    const auto all = installed({"gnome-control-center", "systemsettings", "blueman-manager"});
    // Desktop names match in any letter case ("kde") and inside a colon-separated list
    // ("ubuntu:GNOME"). The location pane on KDE resolves to GNOME's program even though
    // systemsettings is installed.
    const Case cases[] = {
        {kPrivacy + "Privacy_Camera", "GNOME", Command{"/usr/bin/gnome-control-center", {"camera"}}},
        {kPrivacy + "Privacy_Bluetooth", "KDE", Command{"/usr/bin/systemsettings", {"kcm_bluetooth"}}},
        {kPrivacy + "Privacy_Bluetooth", "XFCE", Command{"/usr/bin/blueman-manager", {}}},
        {"x-apple.systempreferences:com.apple.BluetoothSettings", "ubuntu:GNOME",
         Command{"/usr/bin/gnome-control-center", {"bluetooth"}}},
        {kPrivacy + "Privacy_Microphone", "kde", Command{"/usr/bin/systemsettings", {"kcm_pulseaudio"}}},
        // Another desktop, or none: the first installed program that has the pane.
        {kPrivacy + "Privacy_Microphone", "", Command{"/usr/bin/gnome-control-center", {"microphone"}}},
        {kPrivacy + "Privacy_LocationServices", "KDE", Command{"/usr/bin/gnome-control-center", {"location"}}},
        {"x-apple.systempreferences:com.apple.Focus-Settings.extension", "GNOME",
         Command{"/usr/bin/gnome-control-center", {"notifications"}}},
        {"x-apple.systempreferences:", "KDE", Command{"/usr/bin/systemsettings", {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemSettingsLinks::commandFor(c.link, c.desktop, all), c.expected)
            << c.link.toStdString() << " on " << c.desktop.toStdString();
}

TEST(SystemSettingsLinks, GrantsLinuxHasNoPanelForAreUnavailable) {
    // With these programs present, an empty result comes from the pane itself and not from a
    // missing program.
    const auto all = installed({"gnome-control-center", "systemsettings", "xfce4-settings-manager"});
    for (const char* pane : {"Privacy_Accessibility", "Privacy_ListenEvent", "Privacy_ScreenCapture",
                             "Privacy_AllFiles", "Privacy_Automation", "Privacy_Contacts", "Privacy_Calendars",
                             "Privacy_Reminders", "Privacy_SpeechRecognition", "", "Privacy_Nonsense"})
        EXPECT_FALSE(SystemSettingsLinks::commandFor(kPrivacy + pane, "GNOME", all)) << pane;
    EXPECT_FALSE(SystemSettingsLinks::commandFor("https://example.com/", "GNOME", all));
    EXPECT_FALSE(SystemSettingsLinks::commandFor(kPrivacy + "Privacy_Camera", "GNOME", installed({"systemsettings"})))
        << "a pane only GNOME has, without GNOME's program";
}

TEST(SystemSettingsLinks, TheUpdatesPageOpensTheSoftwareCentreInItsUpdatesMode) {
    using SystemSettingsLinks::Command;
    const QString link = SystemSettingsLinks::kSoftwareUpdates;
    EXPECT_TRUE(SystemSettingsLinks::isSettingsLink(link));
    // Both software centres are present, so only the desktop name can decide between them.
    const auto both = installed({"gnome-software", "plasma-discover"});
    EXPECT_EQ(SystemSettingsLinks::commandFor(link, "GNOME", both),
              (Command{"/usr/bin/gnome-software", {"--mode=updates"}}));
    EXPECT_EQ(SystemSettingsLinks::commandFor(link, "KDE", both),
              (Command{"/usr/bin/plasma-discover", {"--mode", "Update"}}));
    // XFCE names neither program, so the one that is installed gets used.
    EXPECT_EQ(SystemSettingsLinks::commandFor(link, "XFCE", installed({"plasma-discover"})),
              (Command{"/usr/bin/plasma-discover", {"--mode", "Update"}}));
    // A settings program does not stand in for a software centre.
    EXPECT_FALSE(SystemSettingsLinks::commandFor(link, "GNOME", installed({"gnome-control-center"})));
    EXPECT_FALSE(SystemSettingsLinks::isSettingsLink("macappstore://other"));
}
