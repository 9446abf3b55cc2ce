// The installed program: the build's install rules laid out below a temporary DESTDIR, the tree
// then moved elsewhere, and the program run from there with nothing pointing back at the build
// folder or the source tree. It must find its media helper library and pass its self-test.
#include "platform/files/ShippedFiles.h"
#include "diagnostics/Snapshot.h"
#include "scenes/SceneLists.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

QString buildFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath()); }

class InstalledProgram : public ::testing::Test {
protected:
    // Installs for the suite (under ctest each case runs alone, so once a case: about a second).
    static void SetUpTestSuite() {
        root = new QTemporaryDir;
        const QString stage = root->filePath("stage");
        const QString cmake = QStandardPaths::findExecutable("cmake");
        if (cmake.isEmpty()) {
            installError = "no cmake";
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", stage);
        const ProgramRun r =
            ProgramRun::of(cmake, {"--install", buildFolder(), "--prefix", "/usr", "--strip"}, env, root->path());
        if (r.status != 0) {
            installError = "cmake --install failed: " + r.out + r.err;
            return;
        }
        // Moved after installing: whatever the program finds, it finds relative to where it is now.
        if (!QDir().rename(stage + "/usr", root->filePath("moved"))) installError = "the tree could not be moved";
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(installError.isEmpty()) << installError.toStdString();
        ASSERT_TRUE(home.isValid());
        for (const char* sub : {".config", ".local/share", ".cache", "runtime", "tmp"})
            QDir().mkpath(home.filePath(sub));
        QFile::setPermissions(home.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    static QString prefix() { return root->filePath("moved"); }
    static QString program() { return prefix() + "/bin/Lumbra"; }

    // Only what a desktop session would hand the program: nothing that names the build folder.
    QProcessEnvironment sessionEnvironment() const {
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("TMPDIR", home.filePath("tmp"));
        env.insert("LANG", "C.UTF-8");
        const QString bus = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (!bus.isEmpty()) env.insert("DBUS_SESSION_BUS_ADDRESS", bus);
        return env;
    }

    static QTemporaryDir* root;
    static QString installError;
    QTemporaryDir home;
};

QTemporaryDir* InstalledProgram::root = nullptr;
QString InstalledProgram::installError;

} // namespace

TEST_F(InstalledProgram, LaysOutTheProgramItsLibraryAndTheDesktopFiles) {
    const QString helper = prefix() + "/" + ShippedFiles::kPrivateFolder + "/ZorbelMedia.so";
    EXPECT_TRUE(QFileInfo(program()).isExecutable()) << program().toStdString();
    EXPECT_TRUE(QFileInfo(helper).isFile()) << helper.toStdString();
    EXPECT_EQ(ShippedFiles::candidates(prefix() + "/bin", "ZorbelMedia.so").value(1), helper);
    // The saver module xsecurelock is pointed at, found from the program the same way.
    const QString saver = prefix() + "/" + ShippedFiles::kPrivateFolder + "/lumbra-lock-saver";
    EXPECT_TRUE(QFileInfo(saver).isExecutable()) << saver.toStdString();
    EXPECT_EQ(ShippedFiles::candidates(prefix() + "/bin", "lumbra-lock-saver").value(1), saver);
    EXPECT_TRUE(QFileInfo(prefix() + "/share/icons/hicolor/scalable/apps/lumbra.svg").isFile());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString png = QString("%1/share/icons/hicolor/%2x%2/apps/lumbra.png").arg(prefix()).arg(size);
        const QImage icon(png);
        EXPECT_EQ(icon.size(), QSize(size, size)) << png.toStdString();
        // The island is drawn: dark in the middle, clear in the corners.
        if (icon.isNull()) continue;
        EXPECT_LT(qAlpha(icon.pixel(0, 0)), 16) << size;
        EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 2)), 200) << size;
    }
    // Every module the build made, where the installed program looks for it.
    const QStringList built = QDir(buildFolder() + "/lumbra-modules").entryList({"*.so"}, QDir::Files);
    EXPECT_GE(built.size(), 12);
    for (const QString& module : built) {
        const QString installed = prefix() + "/" + ShippedFiles::kPrivateFolder + "/lumbra-modules/" + module;
        EXPECT_TRUE(QFileInfo(installed).isFile()) << installed.toStdString();
    }
    for (const QString& file :
         {prefix() + "/share/metainfo/org.lumbra.Lumbra.metainfo.xml", prefix() + "/share/man/man1/Lumbra.1.gz",
          prefix() + "/share/doc/lumbra/copyright", prefix() + "/share/doc/lumbra/changelog.gz"})
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
}

TEST_F(InstalledProgram, DesktopEntryValidatesAndOpensTheSchemeWithTheInstalledProgram) {
    const QString entry = prefix() + "/share/applications/org.lumbra.Lumbra.desktop";
    const ProgramRun valid =
        ProgramRun::of("/usr/bin/desktop-file-validate", {entry}, sessionEnvironment(), home.path());
    EXPECT_EQ(valid.status, 0) << valid.out.toStdString() << valid.err.toStdString();
    EXPECT_TRUE(valid.out.isEmpty()) << valid.out.toStdString();
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // Installed below /usr the program is on every PATH and is named plainly.
    for (const char* line : {"Exec=Lumbra %u", "Icon=lumbra", "MimeType=x-scheme-handler/lumbra;"})
        EXPECT_TRUE(lines.contains(line)) << line;
    // The software centre's description names this entry and is well formed.
    const QString metainfo = prefix() + "/share/metainfo/org.lumbra.Lumbra.metainfo.xml";
    const ProgramRun described =
        ProgramRun::of("/usr/bin/appstreamcli", {"validate", "--no-net", metainfo}, sessionEnvironment(), home.path());
    EXPECT_EQ(described.status, 0) << described.out.toStdString() << described.err.toStdString();
    QFile info(metainfo);
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains("<launchable type=\"desktop-id\">org.lumbra.Lumbra.desktop</launchable>"));
}

TEST_F(InstalledProgram, CarriesNoPathIntoTheBuild) {
    for (const QString& elf : {program(), prefix() + "/" + ShippedFiles::kPrivateFolder + "/ZorbelMedia.so",
                               prefix() + "/" + ShippedFiles::kPrivateFolder + "/lumbra-lock-saver"}) {
        const ProgramRun r = ProgramRun::of("/usr/bin/readelf", {"-d", elf}, sessionEnvironment(), home.path());
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("RPATH")) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("RUNPATH")) << r.out.toStdString();
    }
    // No installed text names the build folder or the source tree. (The programs are judged by
    // their run paths above: a debug build's assertions may carry source file names.)
    QDirIterator files(prefix(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray bytes = f.readAll();
        if (bytes.startsWith("\x7f"
                             "ELF"))
            continue;
        EXPECT_FALSE(bytes.contains(QFile::encodeName(buildFolder()))) << f.fileName().toStdString();
        EXPECT_FALSE(bytes.contains(LUMBRA_SOURCE_DIR)) << f.fileName().toStdString();
    }
}

// From the moved tree, on a session bus of its own: the helper check runs, not skipped.
TEST_F(InstalledProgram, SelfTestFindsTheMediaHelper) {
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    const ProgramRun r = ProgramRun::of(program(), {"--self-test"}, sessionEnvironment(), home.path());
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith("All checks passed")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("skipped the Now Playing helper check")) << r.out.toStdString();
}

TEST_F(InstalledProgram, SnapshotRendersFromTheMovedTree) {
    const QList<Snapshot::Scene> all = Snapshot::scenes();
    ASSERT_FALSE(all.isEmpty());
    const QString only = all.first().name;
    const QString out = home.filePath("shots");
    const ProgramRun r = ProgramRun::of(program(), {"--snapshot", out, only}, sessionEnvironment(), home.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QStringList expected;
    for (const Snapshot::Scene& s : Snapshot::select(all, only)) expected << s.name + ".png";
    expected.sort();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(QDir(out).entryList({"*.png"}, QDir::Files, QDir::Name), expected);
    for (const QString& name : expected)
        EXPECT_FALSE(Snapshot::isFlat(QImage(QDir(out).filePath(name)))) << name.toStdString();
}

// The desktop entry's Exec for the prefix the install goes to: a prefix on every PATH names the
// program plainly, another by its path, quoted where it holds reserved characters.
TEST(InstalledDesktopEntry, ExecNamesTheProgramBelowThePrefix) {
    const struct {
        QString prefix;
        QString exec;
    } cases[] = {
        {"/usr", "Exec=Lumbra %u"},
        {"/usr/local", "Exec=Lumbra %u"},
        {"/opt/lumbra", "Exec=/opt/lumbra/bin/Lumbra %u"},
        {"/opt/My Apps/lu$m%b\"r`x", "Exec=\"/opt/My Apps/lu\\\\$m%%b\\\\\"r\\\\`x/bin/Lumbra\" %u"},
    };
    const QString cmake = QStandardPaths::findExecutable("cmake");
    ASSERT_FALSE(cmake.isEmpty());
    for (const auto& c : cases) {
        QTemporaryDir stage;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", stage.path());
        const ProgramRun r = ProgramRun::of(cmake,
                                            {"-DCMAKE_INSTALL_PREFIX=" + c.prefix,
                                             "-DLUMBRA_DESKTOP_TEMPLATE=" LUMBRA_SOURCE_DIR "/packaging/lumbra.desktop",
                                             "-DLUMBRA_DESKTOP_ID=org.lumbra.Lumbra", "-P",
                                             LUMBRA_SOURCE_DIR "/cmake/InstallDesktopEntry.cmake"},
                                            env, stage.path());
        ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
        const QString entry = stage.path() + c.prefix + "/share/applications/org.lumbra.Lumbra.desktop";
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << entry.toStdString();
        QStringList execs;
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
            if (line.startsWith("Exec=")) execs << line;
        EXPECT_EQ(execs.join('\n').toStdString(), c.exec.toStdString()) << c.prefix.toStdString();
        const ProgramRun valid = ProgramRun::of("/usr/bin/desktop-file-validate", {entry}, env, stage.path());
        EXPECT_EQ(valid.status, 0) << c.prefix.toStdString() << valid.out.toStdString();
    }
}

// The package's Depends are the package list's run-time lines and its Recommends the recommended
// ones, each once, and nothing a build or a test alone needs.
TEST(DebianPackage, DependsOnTheRunTimePackagesOfTheList) {
    QFile list(LUMBRA_SOURCE_DIR "/tools/packages.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QHash<QString, QStringList> tagged;
    for (const QString& line : QString::fromUtf8(list.readAll()).split('\n')) {
        const QString name = line.section('#', 0, 0).trimmed();
        if (name.isEmpty()) continue;
        for (const char* tag : {"run-time", "recommended"})
            if (line.section('#', 1).trimmed().startsWith(tag) && !tagged[tag].contains(name)) tagged[tag] << name;
    }
    ASSERT_FALSE(tagged["run-time"].isEmpty());

    QFile config(buildFolder() + "/CPackConfig.cmake");
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(config.readAll());
    const auto field = [&](const QString& variable) -> std::optional<QStringList> {
        const QString key = "set(" + variable + " \"";
        const qsizetype at = text.indexOf(key);
        if (at < 0) return std::nullopt;
        const qsizetype end = text.indexOf('"', at + key.size());
        return text.mid(at + key.size(), end - at - key.size()).split(", ", Qt::SkipEmptyParts);
    };
    struct Case {
        const char* variable;
        const char* tag;
    } cases[] = {{"CPACK_DEBIAN_PACKAGE_DEPENDS", "run-time"}, {"CPACK_DEBIAN_PACKAGE_RECOMMENDS", "recommended"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        const std::optional<QStringList> packages = field(c.variable);
        ASSERT_TRUE(packages);
        EXPECT_EQ(*packages, tagged[c.tag]);
        for (const QString& name : *packages) {
            EXPECT_FALSE(name.endsWith("-dev")) << name.toStdString();
            for (const char* testOnly :
                 {"googletest", "xvfb", "openbox", "lintian", "desktop-file-utils", "python3-dbusmock"})
                EXPECT_NE(name, testOnly);
        }
    }
    // The program's own needs at run time are there.
    const QStringList depends = field("CPACK_DEBIAN_PACKAGE_DEPENDS").value_or(QStringList());
    for (const char* needed : {"qt6-qpa-plugins", "curl", "pocketsphinx-en-us", "tesseract-ocr-eng", "opencv-data"})
        EXPECT_TRUE(depends.contains(needed)) << needed;
}
