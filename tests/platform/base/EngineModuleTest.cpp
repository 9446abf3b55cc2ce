// The recognisers' modules are found beside the running program only, and every module this build
// makes loads and answers its table's version.
#include "platform/base/EngineModule.h"
#include "lockscreen/FaceScanModule.h"
#include "platform/audio/MicrophoneModule.h"
#include "platform/audio/SoundsModule.h"
#include "platform/camera/CameraModule.h"
#include "platform/engines/BarcodesModule.h"
#include "platform/engines/SpeechRecognizerModule.h"
#include "platform/engines/TextRecognitionModule.h"
#include "platform/files/CalendarFilesModule.h"
#include "platform/files/ZipArchiveModule.h"
#include "platform/session/KeyringModule.h"
#include "settings/BatteryChartModule.h"
#include "support/ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

TEST(EngineModule, LooksBesideTheProgramOnly) {
    const QString folder = EngineModule::folder();
    EXPECT_EQ(folder, QDir(QCoreApplication::applicationDirPath()).filePath("lumbra-modules"));
    EXPECT_TRUE(QDir::isAbsolutePath(folder));
    EXPECT_EQ(EngineModule::path("faces"), folder + "/liblumbra_faces.so");
    // A name can never walk out of the folder or name another file.
    for (const QString& bad :
         {QString(), QString("../faces"), QString("/tmp/x"), QString("faces.so"), QString("a b"), QString("faces/..")})
        EXPECT_TRUE(EngineModule::path(bad).isEmpty()) << bad.toStdString();
}

TEST(EngineModule, EveryBuiltModuleLoadsWithItsVersion) {
    const struct {
        const char* name;
        int version;
    } modules[] = {{"faces", FaceScanTable::kVersion},
                   {"text", TextRecognitionTable::kVersion},
                   {"speech", SpeechTable::kVersion},
                   {"barcodes", BarcodesTable::kVersion},
                   {"charts", BatteryChartTable::kVersion},
                   {"sounds", SoundsTable::kVersion},
                   {"zip", ZipArchiveTable::kVersion},
                   {"keyring", KeyringTable::kVersion},
                   {"camera", CameraTable::kVersion},
                   {"microphone", MicrophoneTable::kVersion},
                   {"calendar_files", CalendarFilesTable::kVersion}};
    for (const auto& m : modules) {
        EXPECT_NE(EngineModule::table(m.name, m.version), nullptr)
            << m.name << ": " << EngineModule::failure(m.name).toStdString();
        EXPECT_TRUE(EngineModule::failure(m.name).isEmpty());
        // Another version of the table is refused, not misread.
        EXPECT_EQ(EngineModule::table(m.name, m.version + 100), nullptr) << m.name;
        EXPECT_FALSE(EngineModule::failure(m.name).isEmpty());
        EXPECT_NE(EngineModule::table(m.name, m.version), nullptr) << m.name;
    }
}

TEST(EngineModule, AMissingModuleIsUnavailableWithAReason) {
    EXPECT_EQ(EngineModule::table("nosuchengine", 1), nullptr);
    EXPECT_TRUE(EngineModule::failure("nosuchengine").contains("not installed"));
    EXPECT_EQ(EngineModule::table("../faces", 1), nullptr);
    EXPECT_FALSE(EngineModule::failure("../faces").isEmpty());
}

namespace {

// The libraries the loader maps for a file, by their names without the version ("libzip.so").
QSet<QString> librariesOf(const QString& file) {
    const ProgramRun r = ProgramRun::of("/usr/bin/ldd", {file}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(r.status, 0) << file.toStdString() << ": " << r.err.toStdString();
    QSet<QString> out;
    static const QRegularExpression name(QStringLiteral("^\\s*(\\S+\\.so)"));
    for (const QString& line : r.out.split('\n')) {
        const QRegularExpressionMatch m = name.match(line);
        if (m.hasMatch()) out.insert(m.captured(1));
    }
    return out;
}

} // namespace

// What each module is there for: its library is mapped only once the module is opened, never at
// the program's start.
TEST(EngineModule, TheProgramStartsWithoutTheModulesLibraries) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("Lumbra");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    const QSet<QString> atStart = librariesOf(program);
    ASSERT_TRUE(atStart.contains("libQt6Widgets.so")) << "ldd read nothing";
    const struct {
        const char* module;
        QStringList libraries;
    } modules[] = {{"faces", {"libopencv_objdetect.so", "libopencv_core.so"}},
                   {"text", {"libtesseract.so"}},
                   {"speech", {"libpocketsphinx.so"}},
                   {"barcodes", {"libzbar.so"}},
                   {"charts", {"libQt6Charts.so"}},
                   {"calendars", {"libecal-2.0.so", "libcamel-1.2.so"}},
                   {"sounds", {"libcanberra.so"}},
                   {"zip", {"libzip.so", "libcrypto.so"}},
                   {"keyring", {"libsecret-1.so"}},
                   {"camera", {"libQt6Multimedia.so"}},
                   {"microphone", {"libQt6Multimedia.so"}},
                   {"calendar_files", {"libical.so"}}};
    for (const auto& m : modules) {
        const QSet<QString> own = librariesOf(EngineModule::path(m.module));
        for (const QString& library : m.libraries) {
            EXPECT_TRUE(own.contains(library)) << m.module << " does not bring " << library.toStdString();
            EXPECT_FALSE(atStart.contains(library)) << "the program maps " << library.toStdString() << " at start";
        }
    }
}
