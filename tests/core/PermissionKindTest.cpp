/*
 * Checks the permission catalogue and the status text each kind gets. The catalogue test fixes the
 * order, raw names and sample texts. The status tests build the probed facts by hand and pass them
 * to statusFor, so they need no real devices or players. The last one asks for the live status,
 * after setting up the shared probe.
 */
#include "core/PermissionKind.h"
#include "platform/base/PermissionProbe.h"

#include <gtest/gtest.h>

using K = PermissionKind;

// Position matters: each raw name is compared with the kind at the same index, then turned back
// into that kind. Adding or moving a kind means changing this list too.
TEST(PermissionKind, CatalogueOrderNamesAndPanes) {
    const QStringList raw{"accessibility", "camera",   "bluetooth",       "calendar",        "reminders", "location",
                          "contacts",      "fullDisk", "inputMonitoring", "screenRecording", "music",     "spotify",
                          "messages",      "notes",    "systemEvents",    "microphone",      "speech"};
    // Stops the test on a length mismatch, before the loop can index past the end of the
    // catalogue.
    ASSERT_EQ(PermissionKinds::allCases().size(), raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const K kind = PermissionKinds::allCases().at(i);
        EXPECT_EQ(PermissionKinds::rawName(kind), raw.at(i));
        EXPECT_EQ(PermissionKinds::fromRaw(raw.at(i)), kind);
    }
    EXPECT_EQ(PermissionKinds::title(K::fullDisk), "Full Disk Access");
    EXPECT_EQ(PermissionKinds::title(K::speech), "Speech Recognition");
    EXPECT_EQ(PermissionKinds::icon(K::bluetooth), "dot.radiowaves.left.and.right");
    EXPECT_EQ(PermissionKinds::icon(K::notes), "applescript.fill");
    EXPECT_EQ(PermissionKinds::settingsLink(K::inputMonitoring),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent");
    EXPECT_EQ(PermissionKinds::pane(K::location), "Privacy_LocationServices");
    EXPECT_EQ(PermissionKinds::bundleIdentifier(K::spotify), "com.spotify.client");
    EXPECT_TRUE(PermissionKinds::bundleIdentifier(K::camera).isEmpty());
    // Lookup is exact: a capital letter, a trailing space or the "perm." prefix is enough to find
    // nothing.
    for (const char* bad : {"Camera", "camera ", "", "perm.camera", "automation"})
        EXPECT_FALSE(PermissionKinds::fromRaw(bad)) << bad;
}

// What each kind reads with its facility probed present, and with nothing found.
TEST(PermissionKind, StatusForProbedPresentAndAbsent) {
    PermissionFacts all;
    all.inputControl = all.screenGrab = all.camera = all.microphone = all.bluetooth = all.calendars = all.location =
        all.speechModel = true;
    // Messages, notes and systemevents are listed on purpose: their kinds must still read as not
    // running below, which shows that they ignore this list.
    all.mediaPlayers = {"music", "spotify", "vlc", "messages", "notes", "systemevents"};
    // Relies on default-constructed facts meaning that nothing was found.
    const PermissionFacts none;

    struct Case {
        K kind;
        QString present;
        QString absent;
    };
    const QString ok = PermissionKinds::kAllowed, no = PermissionKinds::kNotAllowed,
                  idle = PermissionKinds::kNotRunning;
    // Absence has two texts: a missing device or facility reads as not allowed, a missing player
    // as not running.
    const Case cases[] = {
        {K::accessibility, ok, no},
        {K::inputMonitoring, ok, no},
        {K::screenRecording, ok, no},
        {K::camera, ok, no},
        {K::microphone, ok, no},
        {K::bluetooth, ok, no},
        {K::calendar, ok, no},
        {K::reminders, ok, no},
        {K::location, ok, no},
        {K::speech, ok, no},
        {K::music, ok, idle},
        {K::spotify, ok, idle},
        // No Linux counterpart: the texts of a missing grant or a target that is not there.
        {K::contacts, no, no},
        {K::fullDisk, no, no},
        {K::messages, idle, idle},
        {K::notes, idle, idle},
        {K::systemEvents, idle, idle},
    };
    // A kind added to the catalogue without a row here fails at this line.
    ASSERT_EQ(std::size(cases), size_t(PermissionKinds::allCases().size()));
    for (const Case& c : cases) {
        const std::string name = PermissionKinds::rawName(c.kind).toStdString();
        EXPECT_EQ(PermissionKinds::statusFor(c.kind, all), c.present) << name;
        EXPECT_EQ(PermissionKinds::statusFor(c.kind, none), c.absent) << name;
        EXPECT_NE(PermissionKinds::statusFor(c.kind, none), PermissionKinds::kNotAskedYet) << name << ": nothing asks";
    }
}

// With only Spotify present, music must stay not running: a player counts for its own kind, not
// for players in general.
TEST(PermissionKind, EachAutomationTargetNeedsItsOwnPlayer) {
    PermissionFacts facts;
    facts.mediaPlayers = {"spotify"};
    EXPECT_EQ(PermissionKinds::statusFor(K::spotify, facts), PermissionKinds::kAllowed);
    EXPECT_EQ(PermissionKinds::statusFor(K::music, facts), PermissionKinds::kNotRunning);
}

TEST(PermissionKind, StatusWithoutX11IsNeverAllowedForInput) {
    // The offscreen test platform has no X server: the live check must say so.
    PermissionProbe::shared().setProbes({}, {});
    EXPECT_EQ(PermissionKinds::status(K::accessibility), PermissionKinds::kNotAllowed);
    EXPECT_EQ(PermissionKinds::status(K::inputMonitoring), PermissionKinds::kNotAllowed);
}
