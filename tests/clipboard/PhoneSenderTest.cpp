// Sending shelved files with KDE Connect, against a stand-in `kdeconnect-cli` on PATH that answers
// as the real one documents (`--list-available --id-name-only`: "<id> <name>" lines; `--share FILE
// -d ID`; exit status 0 on success) and logs each call's arguments, one per line.
#include "clipboard/PhoneSender.h"
#include "clipboard/Shelf.h"
#include "clipboard/ShelfTab.h"
#include "core/NotchModel.h"
#include "platform/base/OffMain.h"
#include "platform/files/Defaults.h"
#include "platform/net/KdeConnect.h"
#include "settings/SettingsData.h"
#include "ui/FileTile.h"
#include "ui/Look.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A shell script written into a temporary folder plays the KDE Connect program, and the fixture
// puts that folder first on PATH so KdeConnect finds it there. Tests steer it through files beside
// it: "devices" is what it lists and "list-status" is how the listing exits, while "calls"
// collects what it was asked. The parsing and text tests need none of this. PhoneSenderFlow adds
// hooks that record messages and choices in place of real ones, so a send can be followed from a
// click or drop down to the program's arguments.
const char* const kFakeCli = R"sh(#!/bin/sh
here=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a"; done >> "$here/calls"
echo -- >> "$here/calls"
case "$1" in
--list-available)
  [ -f "$here/devices" ] && cat "$here/devices"
  exit "$(cat "$here/list-status" 2>/dev/null || echo 0)" ;;
--share)
  case "$2" in *refuse*) echo "error: could not share" >&2; exit 1 ;; esac
  exit 0 ;;
esac
exit 2
)sh";

// Keeps the script, its control files and the files to send in temporary folders that vanish with
// the test. The script is not there until install() is called, which lets a test look at the state
// without KDE Connect first.
struct KdeConnectFixture : ::testing::Test {
    QTemporaryDir bin;
    QTemporaryDir files;
    QByteArray oldPath;

    void SetUp() override {
        oldPath = qgetenv("PATH");
        // The script's own folder comes first; the system folders stay because the script itself
        // needs dirname and cat.
        qputenv("PATH", (bin.path() + ":/usr/bin:/bin").toUtf8());
    }
    void TearDown() override { qputenv("PATH", oldPath); }
    void install() {
        QFile cli(bin.filePath("kdeconnect-cli"));
        ASSERT_TRUE(cli.open(QIODevice::WriteOnly));
        cli.write(kFakeCli);
        // Closing writes out the buffered script, and Linux refuses to run a file that is still
        // open for writing.
        cli.close();
        cli.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Replaces the whole listing, since WriteOnly truncates the file. Until the first call there
    // is no such file, and the script then lists nothing and exits with 0.
    void devices(const QByteArray& listing) {
        QFile f(bin.filePath("devices"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listing);
    }
    // The status holds for each later listing until it is written again, so a test that sets 1
    // must set 0 before it expects an answer. It does not touch --share.
    void listStatus(int status) {
        QFile f(bin.filePath("list-status"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(status));
    }
    // Makes a one-byte file and returns its full path, so even a name such as "-rf" is passed on
    // starting with the folder.
    QString file(const QString& name) {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    }
    // Each call's arguments.
    QList<QStringList> calls() {
        QFile f(bin.filePath("calls"));
        // No log means the script has not run yet, which is a valid answer: no calls.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Begins with one open call that gathers lines until "--" closes it and opens the next.
        // The lines --share, /f, -d, abc_1, -- thus give one list of four and an empty one after
        // it. This holds as long as no argument is itself "--" or contains a line break.
        QList<QStringList> out{{}};
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
            if (line == "--")
                out << QStringList{};
            else
                out.last() << line;
        }
        // The script ends every record with "--", so the last list is an opened but empty call.
        out.removeLast();
        return out;
    }
    // Listings are logged too, so sends are counted from the --share calls alone.
    QList<QStringList> shares() {
        QList<QStringList> out;
        for (const QStringList& c : calls())
            if (c.value(0) == "--share") out << c;
        return out;
    }
};

} // namespace

TEST(KdeConnectDevices, ListedLinesBecomeDevicesAndOddIdsAreLeftOut) {
    // Three of these lines are devices: blanks around a line are dropped while those inside a name
    // stay. Ids that start with a dash or hold a "$" are refused, because an id later becomes an
    // argument of the program.
    const QString listing = "a1b2c3d4_e5f6 Pixel 7\n"
                            "  0123-abcd   Work Laptop  \n"
                            "-d evil\n"
                            "\n"
                            "lonely_id\n"
                            "bad$id Name\n"
                            "--share /etc/passwd\n";
    const auto devices = KdeConnect::parseDevices(listing);
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].id, "a1b2c3d4_e5f6");
    EXPECT_EQ(devices[0].name, "Pixel 7");
    EXPECT_EQ(devices[1].id, "0123-abcd");
    EXPECT_EQ(devices[1].name, "Work Laptop");
    EXPECT_EQ(devices[2].id, "lonely_id");
    EXPECT_EQ(devices[2].name, "lonely_id") << "a device without a name goes by its id";
    EXPECT_EQ(KdeConnect::parseDevices(QString(100000, 'a') + " x\n").size(), 0) << "an id of any length is no id";
    QString many;
    for (int i = 0; i < 500; ++i) many += QString("d%1 Phone\n").arg(i);
    // 500 good lines give 64 devices: the list is capped, however much the program prints.
    EXPECT_EQ(KdeConnect::parseDevices(many).size(), 64);
}

TEST_F(KdeConnectFixture, ListingFollowsTheProgramAndItsExitStatus) {
    EXPECT_FALSE(KdeConnect::installed());
    EXPECT_FALSE(offMain([] { return KdeConnect::reachable(); }).installed);
    install();
    EXPECT_TRUE(KdeConnect::installed());
    // The last case prints a good line but exits with 1: the status decides, so the device is
    // dropped and the answer counts as none. The first case is the opposite, an empty list that is
    // still an answer.
    const struct {
        QByteArray listing;
        int status;
        bool answered;
        int devices;
    } cases[] = {
        {"", 0, true, 0},
        {"abc_1 Pixel 7\n", 0, true, 1},
        {"abc_1 Pixel 7\nxyz_2 Tablet\n", 0, true, 2},
        {"abc_1 Pixel 7\n", 1, false, 0}, // the daemon did not answer
    };
    for (const auto& c : cases) {
        devices(c.listing);
        listStatus(c.status);
        const KdeConnect::Reachable r = offMain([] { return KdeConnect::reachable(); });
        EXPECT_TRUE(r.installed);
        EXPECT_EQ(r.answered, c.answered) << c.listing.constData();
        EXPECT_EQ(r.devices.size(), c.devices) << c.listing.constData();
    }
    // The checks before install() had no script to log them, so the first record is the first
    // case's listing.
    EXPECT_EQ(calls().value(0), (QStringList{"--list-available", "--id-name-only"}));
}

TEST_F(KdeConnectFixture, EachFileIsItsOwnArgumentAndVanishedOnesAreSkipped) {
    install();
    const QString plain = file("photo.jpg");
    // A shell would run the touch and split this name at its blanks and semicolon; it has to
    // arrive whole, as one argument.
    const QString odd = file("$(touch zz) -d other; rm.txt");
    const QString dashed = file("-rf");
    // The script fails any --share whose path contains "refuse", which gives a failure for a file
    // that does exist.
    const QString refused = file("refuse.pdf");
    const QString gone = files.filePath("gone.txt");
    // A pipe exists but is no regular file, and reading one that nobody writes to would block. It
    // is expected among the missing, like a relative path.
    ASSERT_EQ(::mkfifo(files.filePath("pipe").toLocal8Bit().constData(), 0600), 0);
    const QString pipe = files.filePath("pipe");
    const KdeConnect::Sent sent = offMain([&] {
        return KdeConnect::send({plain, odd, gone, dashed, pipe, refused, "rel.txt"}, {"abc_1", "Pixel 7"});
    });
    EXPECT_EQ(sent.sent, (QStringList{plain, odd, dashed}));
    EXPECT_EQ(sent.missing, (QStringList{gone, files.filePath("pipe"), "rel.txt"}));
    EXPECT_EQ(sent.failed, QStringList{refused});
    const QList<QStringList> s = shares();
    // Four calls for seven entries: the three sent files and the refused one, which was tried. The
    // three missing ones never got as far as the program.
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], (QStringList{"--share", plain, "-d", "abc_1"}));
    EXPECT_EQ(s[1], (QStringList{"--share", odd, "-d", "abc_1"}));
    EXPECT_EQ(s[2], (QStringList{"--share", dashed, "-d", "abc_1"}));
    EXPECT_FALSE(QFile::exists(bin.filePath("zz")));
    EXPECT_FALSE(QFile::exists(files.filePath("zz")));

    // A device id that could be read as an option never reaches the program.
    const KdeConnect::Sent evil = offMain([&] { return KdeConnect::send({plain}, {"-d", "Evil"}); });
    EXPECT_EQ(evil.failed, QStringList{plain});
    EXPECT_EQ(shares().size(), 4);
}

TEST(PhoneSenderText, OutcomesCountTheFiles) {
    // Each Sent gives the sent, missing and failed files in that order. A group without files adds
    // no words, the others are joined with "; ", and each count picks its own wording: "1 file
    // is", "2 files are".
    const struct {
        KdeConnect::Sent sent;
        const char* text;
    } cases[] = {
        {{{"a"}, {}, {}}, "Sent 1 file to Pixel"},
        {{{"a", "b"}, {}, {}}, "Sent 2 files to Pixel"},
        {{{"a"}, {"b", "c"}, {}}, "Sent 1 file to Pixel; 2 files are no longer there"},
        {{{}, {"b"}, {}}, "1 file is no longer there"},
        {{{"a"}, {}, {"c"}}, "Sent 1 file to Pixel; Couldn't send 1 file to Pixel"},
    };
    for (const auto& c : cases) EXPECT_EQ(PhoneSender::outcomeText(c.sent, "Pixel"), c.text);
}

namespace {

// Runs PhoneSender against the script, with the messages and the device menu replaced by hooks:
// huds holds each message in order, offered the names of each menu shown, and pick is the answer
// the menu will give.
struct PhoneSenderFlow : KdeConnectFixture {
    QList<HUD> huds;
    QList<QStringList> offered;
    std::optional<int> pick;
    std::unique_ptr<Shelf> shelf;

    void TearDown() override {
        // Locals of the test, such as a ShelfTab, are already gone here, so nothing refers to the
        // shelf any more. It goes before its saved items are removed, and the base then restores
        // PATH.
        shelf.reset();
        Defaults::shared().remove("shelf.items");
        KdeConnectFixture::TearDown();
    }
    // A shelf of its own, empty.
    Shelf& shelfIn() {
        registerSettingDefaults();
        // Saved items are shared by the whole process, so they are removed before the Shelf is
        // built, or it could start with another test's files.
        Defaults::shared().remove("shelf.items");
        QDir().mkpath(files.filePath("Shelf"));
        shelf = std::make_unique<Shelf>(files.filePath("Shelf"));
        return *shelf;
    }

    // The hooks write into this fixture, so a sender made with them must not outlive it; the tests
    // keep theirs as locals.
    PhoneSender::Hooks hooks() {
        PhoneSender::Hooks h;
        h.flash = [this](const HUD& hud, std::optional<double>) { huds << hud; };
        h.choose = [this](const QList<KdeConnect::Device>& devices, QWidget*) {
            QStringList names;
            for (const auto& d : devices) names << d.name;
            offered << names;
            // An index into the offered devices, so 1 means the second; nullopt stands for a menu
            // closed without a choice.
            return pick;
        };
        return h;
    }
    void sendAndWait(PhoneSender& sender, const QList<QUrl>& urls) {
        bool over = false;
        // Connected before send(), so an outcome reported within that call is not missed. It is
        // disconnected at the end because the lambda writes to a local, and a later send would
        // reach it after this function returned.
        auto c = QObject::connect(&sender, &PhoneSender::finished, [&] { over = true; });
        sender.send(urls);
        EXPECT_TRUE(QTest::qWaitFor([&] { return over; }, 30000));
        QObject::disconnect(c);
    }
};

} // namespace

TEST_F(PhoneSenderFlow, OneDeviceTakesTheFilesSeveralOfferAChoiceNoneSaysSo) {
    install();
    PhoneSender sender(hooks());
    const QUrl a = QUrl::fromLocalFile(file("a.txt"));
    const QUrl b = QUrl::fromLocalFile(file("b.txt"));

    devices("abc_1 Pixel 7\n");
    // The web address is no local file: it is neither sent nor counted, hence 2 files and two
    // --share calls.
    sendAndWait(sender, {a, b, QUrl("https://example.invalid/x")});
    ASSERT_EQ(huds.size(), 1);
    EXPECT_EQ(huds[0].text.value_or(""), "Sent 2 files to Pixel 7");
    EXPECT_EQ(huds[0].icon, "checkmark.circle.fill");
    EXPECT_EQ(shares().size(), 2);
    EXPECT_TRUE(offered.isEmpty()) << "one device is not a choice";

    devices("abc_1 Pixel 7\nxyz_2 Tablet\n");
    // Set before the send, as the menu hook answers from it at once.
    pick = 1;
    sendAndWait(sender, {a});
    EXPECT_EQ(offered.value(0), (QStringList{"Pixel 7", "Tablet"}));
    EXPECT_EQ(shares().last(), (QStringList{"--share", a.toLocalFile(), "-d", "xyz_2"}));
    EXPECT_EQ(huds.last().text.value_or(""), "Sent 1 file to Tablet");

    pick = std::nullopt; // the menu was dismissed
    const int before = shares().size();
    sendAndWait(sender, {a});
    EXPECT_EQ(shares().size(), before);
    EXPECT_EQ(huds.size(), 2) << "a dismissed choice says nothing";

    // The listing is empty but its status is still 0: KDE Connect answered and knows no device,
    // which reads differently from no answer at all.
    devices("");
    sendAndWait(sender, {a});
    EXPECT_EQ(huds.last().text.value_or(""), "No paired phone is reachable with KDE Connect");
    EXPECT_EQ(huds.last().icon, "exclamationmark.triangle.fill");

    listStatus(1);
    sendAndWait(sender, {a});
    EXPECT_EQ(huds.last().text.value_or(""), "KDE Connect did not answer");

    QFile::remove(files.filePath("b.txt"));
    // The failing status would otherwise last into this send, which needs a working listing to
    // reach the vanished file.
    listStatus(0);
    devices("abc_1 Pixel 7\n");
    sendAndWait(sender, {a, b});
    EXPECT_EQ(huds.last().text.value_or(""), "Sent 1 file to Pixel 7; 1 file is no longer there");
}

// install() is never called here, so the tab is built with no program to find.
TEST_F(PhoneSenderFlow, WithoutKdeConnectTheTileIsDisabledAndSaysSo) {
    Shelf& shelf = shelfIn();
    PhoneSender sender(hooks());
    ShelfTab tab(shelf, sender);
    EXPECT_FALSE(tab.phoneTile()->isEnabled());
    EXPECT_FALSE(tab.phoneTile()->acceptDrops());
    EXPECT_EQ(tab.phoneTile()->toolTip(), "KDE Connect is not installed");
    EXPECT_EQ(sender.unavailableText(), "KDE Connect is not installed");
    // Asked anyway (a stale menu), it says so instead of doing nothing.
    sendAndWait(sender, {QUrl::fromLocalFile(file("a.txt"))});
    EXPECT_EQ(huds.value(0).text.value_or(""), "KDE Connect is not installed");
}

TEST_F(PhoneSenderFlow, TheTileSendsTheShelfOnAClickAndDroppedFilesWithoutShelvingThem) {
    // The program and its device are in place before the tab is built, since the tile must be
    // enabled from the start.
    install();
    devices("abc_1 Pixel 7\n");
    Shelf& shelf = shelfIn();
    PhoneSender sender(hooks());
    ShelfTab tab(shelf, sender);
    tab.resize(520, 140);
    tab.show();
    PhoneTile* tile = tab.phoneTile();
    ASSERT_TRUE(tile->isEnabled());
    EXPECT_TRUE(tile->acceptDrops());
    EXPECT_EQ(tile->accessibleName(), "Send to Phone");
    // The label fits the tile, which stays beside the zone.
    EXPECT_GE(tile->width(), QFontMetricsF(Look::font(11, QFont::Medium)).horizontalAdvance("Send to Phone"));
    EXPECT_GE(tile->width(), 72);
    // QRect::right() is the last column inside the zone, so a greater x means that the two do not
    // overlap.
    EXPECT_GT(tile->x(), tab.zone()->geometry().right());
    EXPECT_LE(tile->geometry().right(), tab.width());

    // An empty shelf: a click does nothing at all.
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_FALSE(sender.busy());
    // Not even a listing was asked for, as the script would have logged it.
    EXPECT_TRUE(calls().isEmpty());

    const QUrl a = QUrl::fromLocalFile(file("a.txt"));
    const QUrl b = QUrl::fromLocalFile(file("b.txt"));
    shelf.add({a, b});
    // Saves a picture of the tab only when the variable names a folder; no check depends on it.
    // Only the children are drawn, so the black fill shows behind them.
    if (const QString folder = qEnvironmentVariable("LUMBRA_WIDGET_PNGS"); !folder.isEmpty()) {
        QImage shot(tab.size(), QImage::Format_ARGB32);
        shot.fill(Qt::black); // the open panel's backdrop
        tab.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        shot.save(QDir(folder).filePath("shelf-send-to-phone.png"));
    }
    bool over = false;
    // Stays connected for both the click and the drop below, so the flag has to be lowered between
    // them.
    QObject::connect(&sender, &PhoneSender::finished, [&] { over = true; });
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return over; }, 30000));
    EXPECT_EQ(huds.last().text.value_or(""), "Sent 2 files to Pixel 7");

    // A drop sends the dropped file; the shelf keeps only what it had.
    const QUrl c = QUrl::fromLocalFile(file("c.txt"));
    QMimeData data;
    data.setUrls({c});
    // The events are built by hand and delivered by sendEvent before it returns, so the tile's
    // state can be checked on the next line. They only point to the mime data, which must live
    // until the drop is done.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->over());
    // Still true from the click; left so, the wait below would end at once, before the drop's file
    // was sent.
    over = false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &drop);
    EXPECT_FALSE(tile->over());
    ASSERT_TRUE(QTest::qWaitFor([&] { return over; }, 30000));
    EXPECT_EQ(shares().last(), (QStringList{"--share", c.toLocalFile(), "-d", "abc_1"}));
    EXPECT_EQ(shelf.files(), (QList<QUrl>{a, b}));
    EXPECT_EQ(FileTile::menuEntries().value(2), "Send to Phone");
}
