// The focus-mode model: the two parsers over configuration and assertion objects, the Shortcut
// keys, which changes of the active mode are announced, and the two mode files read and watched
// in a real folder.
#include "trackers/FocusModes.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/FolderWatch.h"
#include "platform/files/ReadFile.h"
#include "platform/session/FocusSource.h"
#include "support/HostileFiles.h"
#include "support/OffMain.h"
#include "support/TestFiles.h"
#include "trackers/FocusTab.h"
#include "ui/TextBlock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text that fails to parse gives an empty object and no error. A typing mistake in a test's JSON
// would therefore look like a file without data.
QJsonObject object(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Keeps the order of the modes, so comparing the result also checks how they are sorted.
QStringList names(const QList<FocusModes::Mode>& modes) {
    QStringList out;
    for (const auto& m : modes) out << m.name;
    return out;
}

// A desktop switch the test flips.
class FakeSource : public FocusSource {
public:
    bool on = false;
    int refreshes = 0;
    bool held() const override { return on; }
    // Reports ready from within the call, so a model without a mode folder has finished starting
    // when start() returns.
    void start(std::function<void()> ready) override { ready(); }
    void refresh() override { ++refreshes; }
    // The new value is stored before the signal goes out, because a listener may call held()
    // straight away.
    void flip(bool value) {
        on = value;
        emit changed();
    }
};

// A copy of the parts of a message the tests compare. The message itself arrives by reference, so
// its fields are copied during the callback.
struct Flashed {
    QString icon;
    QString text;
    QColor tint;
    double seconds;
};

} // namespace

TEST(FocusModesModel, StartsOnTheBuiltInsWithNothingOn) {
    Defaults defaults{QString()};
    // Neither a desktop source nor a message callback is given; the model must still offer its two
    // built-in modes.
    FocusModes model(defaults, nullptr, {});
    ASSERT_EQ(model.modes().size(), 2);
    EXPECT_EQ(names(model.modes()), (QStringList{"Do Not Disturb", "Sleep"}));
    EXPECT_EQ(model.modes()[0].symbol, "moon.fill");
    EXPECT_EQ(model.modes()[1].symbol, "bed.double.fill");
    EXPECT_FALSE(model.active());
    EXPECT_FALSE(model.activeMode());
    // The two built-in modes have short fixed keys. Any other mode uses its full identifier after
    // the same prefix, as the last check shows.
    EXPECT_EQ(FocusModes::key(model.modes()[0]), "focus.shortcut.dnd");
    EXPECT_EQ(FocusModes::key(model.modes()[1]), "focus.shortcut.sleep");
    EXPECT_EQ(FocusModes::key({"com.example.reading", "Reading", "book"}), "focus.shortcut.com.example.reading");
}

TEST(FocusModesModel, ParseModes) {
    // Each case lists the names in the order expected. The default mode is put first and the
    // others sort by character code, so "Zebra" comes before "apple" and "Éte" after "F". Damage
    // is judged at two levels: an entry with an unusable mode or name is dropped alone, while a
    // map value that is no object at all empties the whole list.
    struct Case {
        const char* name;
        const char* json;
        QStringList names;
    } cases[] = {
        {"the default mode first though Sleep's key comes first",
         R"({"data":[{"modeConfigurations":{
              "b":{"mode":{"name":"Sleep","symbolImageName":"bed.double.fill","modeIdentifier":"com.apple.sleep.sleep-mode"}},
              "a":{"mode":{"name":"Do Not Disturb","symbolImageName":"moon.fill","modeIdentifier":"com.apple.donotdisturb.mode.default"}}}}]})",
         {"Do Not Disturb", "Sleep"}},
        {"the default mode first though another name sorts before it",
         R"({"data":[{"modeConfigurations":{
              "x":{"mode":{"name":"Assembly","modeIdentifier":"x"}},
              "y":{"mode":{"name":"Do Not Disturb","modeIdentifier":"com.apple.donotdisturb.mode.default"}}}}]})",
         {"Do Not Disturb", "Assembly"}},
        {"upper case before lower case",
         R"({"data":[{"modeConfigurations":{
              "1":{"mode":{"name":"apple"}},"2":{"mode":{"name":"Zebra"}},"3":{"mode":{"name":"Mango"}}}}]})",
         {"Mango", "Zebra", "apple"}},
        {"an accented initial after every plain letter",
         R"({"data":[{"modeConfigurations":{
              "1":{"mode":{"name":"Éte"}},"2":{"mode":{"name":"Ezra"}},"3":{"mode":{"name":"F"}}}}]})",
         {"Ezra", "F", "Éte"}},
        {"an entry without name, or whose mode is no object, is dropped",
         R"({"data":[{"modeConfigurations":{
              "1":{"mode":{"symbolImageName":"x"}},"2":{"mode":"Work"},"3":{"mode":{"name":7}},"4":{"mode":{"name":"Kept"}}}}]})",
         {"Kept"}},
        {"one value that is no object empties the map",
         R"({"data":[{"modeConfigurations":{"1":{"mode":{"name":"Work"}},"2":3}}]})",
         {}},
        {"only the first data element",
         R"({"data":[{"modeConfigurations":{"1":{"mode":{"name":"First"}}}},
                     {"modeConfigurations":{"2":{"mode":{"name":"Second"}}}}]})",
         {"First"}},
        {"a first data element that is no object", R"({"data":[3,{"modeConfigurations":{}}]})", {}},
        {"empty data", R"({"data":[]})", {}},
        {"data of another type", R"({"data":{"modeConfigurations":{}}})", {}},
        {"no data", R"({})", {}},
        {"configurations of another type", R"({"data":[{"modeConfigurations":[]}]})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(FocusModes::parseModes(object(c.json))), c.names) << c.name;
}

TEST(FocusModesModel, ParsedModesTakeTheirKeyAndTheDefaultSymbol) {
    // The identifier 5 is not a string, so the entry takes its map key "com.example.work" instead,
    // and the null symbol becomes "moon.fill". The second entry has both values and keeps them,
    // its map key "k" playing no part.
    const auto modes = FocusModes::parseModes(object(R"({"data":[{"modeConfigurations":{
        "com.example.work":{"mode":{"name":"Work","modeIdentifier":5,"symbolImageName":null}},
        "k":{"mode":{"name":"Reading","modeIdentifier":"com.example.reading","symbolImageName":"book.fill"}}}}]})"));
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes[0], (FocusModes::Mode{"com.example.reading", "Reading", "book.fill"}));
    EXPECT_EQ(modes[1], (FocusModes::Mode{"com.example.work", "Work", "moon.fill"}));
}

TEST(FocusModesModel, ParseActive) {
    // The last record with a usable identifier wins. A record without details, or whose identifier
    // is a number, is passed over, so "a" still counts there. An element that is no object makes
    // the whole list unusable, even though a good record stands before it.
    struct Case {
        const char* name;
        const char* json;
        std::optional<QString> active;
    } cases[] = {
        {"two records: the second",
         R"({"data":[{"storeAssertionRecords":[
              {"assertionDetails":{"assertionDetailsModeIdentifier":"a"}},
              {"assertionDetails":{"assertionDetailsModeIdentifier":"b"}}]}]})",
         "b"},
        {"a record without details is skipped",
         R"({"data":[{"storeAssertionRecords":[
              {"assertionDetails":{"assertionDetailsModeIdentifier":"a"}},{"other":1},
              {"assertionDetails":{"assertionDetailsModeIdentifier":3}}]}]})",
         "a"},
        {"invalidations only", R"({"data":[{"storeInvalidationRecords":[]}]})", std::nullopt},
        {"empty data", R"({"data":[]})", std::nullopt},
        {"a record that is no object",
         R"({"data":[{"storeAssertionRecords":[{"assertionDetails":{"assertionDetailsModeIdentifier":"a"}},2]}]})",
         std::nullopt},
        {"only the first data element",
         R"({"data":[{"storeAssertionRecords":[]},
              {"storeAssertionRecords":[{"assertionDetails":{"assertionDetailsModeIdentifier":"b"}}]}]})",
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FocusModes::parseActive(object(c.json)), c.active) << c.name;
}

TEST(FocusModesModel, ShortcutReadsTheBinding) {
    Defaults defaults{QString()};
    FocusModes model(defaults, nullptr, {});
    const auto dnd = model.modes()[0];
    EXPECT_FALSE(model.shortcut(dnd)) << "absent";
    // An empty string and the word "None" both mean that no shortcut is bound, the same as an
    // absent key.
    for (const char* none : {"", "None"}) {
        defaults.set("focus.shortcut.dnd", QString(none));
        EXPECT_FALSE(model.shortcut(dnd)) << '"' << none << '"';
    }
    defaults.set("focus.shortcut.dnd", "dnd-toggle");
    EXPECT_EQ(model.shortcut(dnd), "dnd-toggle");
    // A binding belongs to one mode; setting it for Do Not Disturb gives Sleep nothing.
    EXPECT_FALSE(model.shortcut(model.modes()[1]));
}

TEST(FocusModesModel, AppliedModesKeepTheListWhenEmptyAndGetADrawableSymbol) {
    Defaults defaults{QString()};
    FocusModes model(defaults, nullptr, {});
    model.applyConfigurations(object(R"({"data":[{"modeConfigurations":{"w":{"mode":{"name":"Work"}}}}]})"));
    EXPECT_EQ(names(model.modes()), QStringList{"Work"});
    // The value 1 is no object, so parsing yields no modes at all. The model then keeps the list
    // it had, and "Play" does not appear although its own entry is sound.
    model.applyConfigurations(object(R"({"data":[{"modeConfigurations":{"w":{"mode":{"name":"Play"}},"x":1}}]})"));
    EXPECT_EQ(names(model.modes()), QStringList{"Work"});
    // A symbol nothing can draw becomes the default one.
    model.applyConfigurations(object(R"({"data":[{"modeConfigurations":{
        "w":{"mode":{"name":"Work","symbolImageName":"no.such.symbol"}},
        "r":{"mode":{"name":"Reading","symbolImageName":"book.fill"}}}}]})"));
    // Sorted by name, so Reading comes first and the entry with the undrawable symbol second.
    ASSERT_EQ(model.modes().size(), 2);
    EXPECT_EQ(model.modes()[0].symbol, "book.fill");
    EXPECT_EQ(model.modes()[1].symbol, "moon.fill");
}

TEST(FocusModesModel, ChangeMessages) {
    const QString dnd = FocusModes::kDoNotDisturb, sleep = FocusModes::kSleep;
    struct Case {
        // Each case takes the model to one state without messages, then to a second one, and
        // compares what was posted. Switching from one mode to another posts just the new mode's
        // "On". An identifier that matches no listed mode posts nothing, as there is no name to
        // show.
        const char* name;
        std::optional<QString> from, to;
        bool hudOn;
        std::optional<QString> text; // none: nothing posted
        QColor tint;
    } cases[] = {
        {"none to a mode", std::nullopt, dnd, true, "Do Not Disturb On", NamedColors::color(NamedColor::Purple)},
        {"a mode to none", sleep, std::nullopt, true, "Sleep Off", Qt::white},
        {"a mode to another", dnd, sleep, true, "Sleep On", NamedColors::color(NamedColor::Purple)},
        {"the same mode again", dnd, dnd, true, std::nullopt, {}},
        {"an unknown mode", std::nullopt, QString("com.example.unknown"), true, std::nullopt, {}},
        {"an unknown mode going off", QString("com.example.unknown"), std::nullopt, true, std::nullopt, {}},
        {"\"hud.focus\" off", std::nullopt, dnd, false, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // Settings and model are built anew for each case, so neither the previous mode nor an
        // earlier message carries over.
        Defaults defaults{QString()};
        defaults.registerDefaults({{"hud.focus", true}});
        std::vector<Flashed> flashed;
        FocusModes model(defaults, nullptr, [&](const HUD& h, double s) {
            flashed.push_back({h.icon, h.text.value_or(""), h.tint, s});
            // These messages carry neither a level nor an action.
            EXPECT_FALSE(h.level);
            EXPECT_FALSE(h.action);
        });
        model.start();
        // With messages off, the step to the first state cannot add an entry that the count below
        // would mistake for the one under test.
        defaults.set("hud.focus", false); // reaching the starting state says nothing
        model.update(c.from);
        defaults.set("hud.focus", c.hudOn);
        model.update(c.to);
        // The active mode changes even when nothing is posted, be it unknown or with messages
        // turned off.
        EXPECT_EQ(model.active(), c.to) << c.name;
        if (!c.text) {
            EXPECT_TRUE(flashed.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(flashed.size(), 1u) << c.name;
        EXPECT_EQ(flashed[0].text, *c.text) << c.name;
        EXPECT_EQ(flashed[0].tint, c.tint) << c.name;
        EXPECT_DOUBLE_EQ(flashed[0].seconds, 1.8) << c.name;
        // The icon belongs to the mode the text names: for Sleep it is the bed, both when going on
        // and when going off.
        EXPECT_EQ(flashed[0].icon, *c.text == "Sleep On" || *c.text == "Sleep Off" ? "bed.double.fill" : "moon.fill")
            << c.name;
    }
}

TEST(FocusModesModel, FollowsTheDesktopSwitchQuietlyAtFirst) {
    Defaults defaults{QString()};
    defaults.registerDefaults({{"hud.focus", true}});
    FakeSource source;
    // Turned on before the model starts, so the first state it finds is already a mode.
    source.on = true;
    QStringList texts;
    // Reads the text without checking that there is one, so this test relies on every message
    // having it.
    FocusModes model(defaults, &source, [&](const HUD& h, double) { texts << *h.text; });
    model.start();
    EXPECT_TRUE(model.started());
    EXPECT_EQ(model.active(), QString(FocusModes::kDoNotDisturb));
    EXPECT_TRUE(texts.isEmpty()) << "the state found at launch is not announced";
    // From here on each flip is a real change and is announced, unlike the state met at the start.
    source.flip(false);
    source.flip(true);
    EXPECT_EQ(texts, (QStringList{"Do Not Disturb Off", "Do Not Disturb On"}));
    EXPECT_EQ(model.activeMode()->name, "Do Not Disturb");

    // Taken just before the reload, because starting may have asked for refreshes of its own.
    const int before = source.refreshes;
    model.reload();
    EXPECT_EQ(source.refreshes, before + 1) << "showing the tab asks the desktop again";
}

namespace {

// The first mode has no symbol and the second has one. The names differ from the built-in pair by
// "Reading" in place of "Sleep", which tells a test whether the file was used.
constexpr const char* kModes = R"({"data":[{"modeConfigurations":{
    "dnd":{"mode":{"name":"Do Not Disturb","modeIdentifier":"com.apple.donotdisturb.mode.default"}},
    "reading":{"mode":{"name":"Reading","modeIdentifier":"com.example.reading","symbolImageName":"book.fill"}}}}]})";

// A null identifier gives an empty list of records, the form in which the file says that no mode
// is on.
QByteArray assertion(const char* id) {
    if (!id) return R"({"data":[{"storeAssertionRecords":[]}]})";
    return QByteArray(R"({"data":[{"storeAssertionRecords":[{"assertionDetails":{"assertionDetailsModeIdentifier":")") +
           id + R"("}}]}]})";
}

// A model on a mode folder in a temporary data folder, its watch's settling on a manual clock.
struct FocusFiles : ::testing::Test {
    ScopedManualClock time;
    QTemporaryDir home;
    Defaults defaults{QString()};
    FakeSource source;
    QStringList texts;
    int reads = 0;
    // Declared last and so destroyed first, while the settings, the source and the lists its
    // callbacks use still exist.
    std::unique_ptr<FocusModes> model;

    // Just a path; nothing creates the folder until a test puts a file in it, so a test can also
    // start without one.
    QString folder() const { return home.filePath("Zorbel/DoNotDisturb/DB"); }
    QString file(const char* name) const { return folder() + '/' + name; }
    void SetUp() override { defaults.registerDefaults({{"hud.focus", true}}); }
    void start() {
        model = std::make_unique<FocusModes>(
            defaults, &source, [&](const HUD& h, double) { texts << *h.text; }, folder());
        // Connected before the start, so that the first read is counted too.
        QObject::connect(model.get(), &FocusModes::filesRead, [this] { ++reads; });
        model->start();
        // With a folder the model finishes starting later, so the test waits up to 10 seconds. A
        // failed assertion here leaves just this function, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->started(); }, 10000));
    }
    // Writes a file the user's way: theirs alone.
    static void put(const QString& path, const QByteArray& bytes) {
        // What stands at the path may be a link or a folder from an earlier case. It is removed
        // first, so the bytes go into a new file and not through a link.
        QFile::remove(path);
        QDir(path).removeRecursively();
        writeFile(path, bytes);
        // The mode is set explicitly because the one a new file gets depends on the umask. A group
        // write bit left on would have the file refused for a reason the test did not intend.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Waits for the watch to report what was done and for the reads it causes (a doubtful file is
    // read a second time) to be applied.
    void settle() {
        // File events arrive in real time, so the test polls until the watch has put a timer on
        // the manual clock.
        ASSERT_TRUE(QTest::qWaitFor([&] { return time.clock.pending() >= 1; }, 10000)) << "no change seen";
        // A read may schedule another one, so the loop goes on until no timer is left. Stopping
        // after the first read could leave a doubtful file undecided.
        while (time.clock.pending() > 0) {
            // Noted before the clock moves, so that a read finishing at once is still seen as new.
            const int before = reads;
            time.clock.advance(FolderWatch::kSettle);
            ASSERT_TRUE(QTest::qWaitFor([&] { return reads > before; }, 10000)) << "no read";
        }
    }
    // Inside the fixture this hides the free function of the same name, so tests here call it
    // without an argument.
    QStringList names() const {
        QStringList out;
        for (const auto& m : model->modes()) out << m.name;
        return out;
    }
};

} // namespace

TEST_F(FocusFiles, OwnModesAppearAndTheFileSaysWhichIsOn) {
    put(file(FocusModes::kModesFile), kModes);
    // Both files exist before the model starts, so its very first state comes from them.
    put(file(FocusModes::kActiveFile), assertion("com.example.reading"));
    start();
    EXPECT_EQ(names(), (QStringList{"Do Not Disturb", "Reading"}));
    EXPECT_EQ(model->active(), QString("com.example.reading"));
    EXPECT_EQ(FocusModes::key(model->modes()[1]), "focus.shortcut.com.example.reading");
    EXPECT_TRUE(texts.isEmpty()) << "what is on at launch is not news";
    EXPECT_TRUE(model->problem().isEmpty());

    // Written in place, as a script that sets a mode may do.
    {
        // The file object closes at the end of this block, which flushes its buffer; the wait
        // below must not begin before the bytes are out.
        QFile f(file(FocusModes::kActiveFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(assertion(nullptr));
    }
    settle();
    EXPECT_FALSE(model->active());
    // Replaced by a rename, as careful writers do.
    put(folder() + "/.next", assertion(FocusModes::kDoNotDisturb));
    // Source and target lie in the same folder, so the rename swaps the file in one step and a
    // reader sees either the old content or the new.
    ASSERT_EQ(::rename(QFile::encodeName(folder() + "/.next").constData(),
                       QFile::encodeName(file(FocusModes::kActiveFile)).constData()),
              0);
    settle();
    EXPECT_EQ(model->active(), QString(FocusModes::kDoNotDisturb));
    EXPECT_EQ(texts, (QStringList{"Reading Off", "Do Not Disturb On"}));

    // The desktop's switch counts while the files name no mode; a mode they name wins.
    put(file(FocusModes::kActiveFile), assertion(nullptr));
    settle();
    // The switch reports by signal, so the mode is on at once and no file has to settle.
    source.flip(true);
    EXPECT_EQ(model->active(), QString(FocusModes::kDoNotDisturb));
    // The desktop switch is still on here, so this shows the mode named in the file taking
    // precedence over it.
    put(file(FocusModes::kActiveFile), assertion("com.example.reading"));
    settle();
    EXPECT_EQ(model->activeMode()->name, "Reading");
}

TEST_F(FocusFiles, AFolderMadeAfterTheStartIsPickedUp) {
    // Nothing exists below the temporary folder yet. The start must still complete, with the
    // built-in modes.
    start();
    EXPECT_EQ(names(), (QStringList{"Do Not Disturb", "Sleep"}));
    // Creates the missing folders as well as the file, so the watch has to notice a path that
    // appears several levels down.
    put(file(FocusModes::kModesFile), kModes);
    settle();
    EXPECT_EQ(names(), (QStringList{"Do Not Disturb", "Reading"}));
    EXPECT_FALSE(model->active());
}

TEST_F(FocusFiles, HostileAndForeignFilesAreRefusedWithAMessage) {
    put(file(FocusModes::kModesFile), kModes);
    start();
    FocusTab tab(*model, {}, {});
    tab.resize(600, 300);
    tab.show();
    // The file naming the active mode does not exist yet, and its absence is not reported as a
    // problem.
    EXPECT_FALSE(tab.problemText()->isVisible());

    // A way to spoil a file. It is handed the good content, so a case can keep the bytes valid and
    // change nothing but what surrounds them.
    struct Case {
        const char* name;
        std::function<void(const QString& path, const QByteArray& good)> spoil;
    };
    std::vector<Case> cases;
    for (const HostileCase& h : kHostileCases)
        cases.push_back({h.name, [kind = h.kind](const QString& path, const QByteArray& good) {
                             // 64 × 1048576 = 67108864 bytes. The kind is copied into the lambda,
                             // as it runs long after the loop that made it.
                             putHostile(path, kind, good, 64ll << 20);
                         }});
    // The content is good and the owner is right, so the refusal rests on the group's write bit in
    // 0660 alone.
    cases.push_back({"writable by the group", [](const QString& path, const QByteArray& good) {
                         put(path, good);
                         ::chmod(QFile::encodeName(path).constData(), 0660);
                     }});
    // In 0646 the group may only read while others may write, so this case tests the other bit
    // apart from the one above.
    cases.push_back({"writable by anyone", [](const QString& path, const QByteArray& good) {
                         put(path, good);
                         ::chmod(QFile::encodeName(path).constData(), 0646);
                     }});
    // Giving a file to another user takes root's rights, so the case is left out for everyone
    // else.
    if (::geteuid() == 0)
        cases.push_back({"another user's", [](const QString& path, const QByteArray& good) {
                             put(path, good);
                             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
                         }});

    // Every case runs against both files. The good one is put back at the start of each round,
    // which also shows that a refused file is accepted again once it is sound and that the message
    // goes away.
    for (const char* name : {FocusModes::kModesFile, FocusModes::kActiveFile}) {
        const bool modes = QLatin1String(name) == QLatin1String(FocusModes::kModesFile);
        const QByteArray good = modes ? QByteArray(kModes) : assertion("com.example.reading");
        for (const Case& c : cases) {
            put(file(name), good);
            settle();
            ASSERT_TRUE(model->problem().isEmpty()) << name << ", " << c.name << ": " << model->problem().toStdString();
            if (!modes) ASSERT_EQ(model->active(), QString("com.example.reading"));

            c.spoil(file(name), good);
            // Also waits for the second read that a doubtful file gets, so the message is final
            // when it is checked.
            settle();
            EXPECT_TRUE(model->problem().contains(name)) << name << ", " << c.name;
            // A refused modes file leaves the list read last in place, and a refused active file
            // does not touch it.
            EXPECT_EQ(names(), (QStringList{"Do Not Disturb", "Reading"})) << name << ", " << c.name;
            // Unlike the list, the active mode is not remembered: Reading was on a moment ago and
            // is dropped as soon as its file is refused.
            if (!modes) EXPECT_FALSE(model->active()) << name << ", " << c.name << ": a file not used names no mode";
            // The tab says so in full.
            EXPECT_TRUE(tab.problemText()->isVisible()) << name << ", " << c.name;
            EXPECT_EQ(tab.problemText()->text(), model->problem());
            // The text gets its height from a later layout pass, so being visible is not yet proof
            // that it takes up room.
            EXPECT_TRUE(QTest::qWaitFor([&] { return tab.problemText()->height() > 0; }, 5000));
        }
        // Puts this file right before the next one is tried; otherwise its message could stand
        // beside or in place of the other's.
        put(file(name), good);
        settle();
    }
    // The loop ends with Reading on. Naming no mode is a sound state too and leaves no message in
    // the tab.
    put(file(FocusModes::kActiveFile), assertion(nullptr));
    settle();
    EXPECT_TRUE(model->problem().isEmpty());
    EXPECT_FALSE(tab.problemText()->isVisible());
}
