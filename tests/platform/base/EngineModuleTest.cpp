// The recognisers' modules are found beside the running program only, and every module this build
// makes loads and answers its table's version.
#include "platform/base/EngineModule.h"
#include "lockscreen/FaceScanModule.h"
#include "platform/engines/BarcodesModule.h"
#include "platform/engines/SpeechRecognizerModule.h"
#include "platform/engines/TextRecognitionModule.h"
#include "settings/BatteryChartModule.h"

#include <QCoreApplication>
#include <QDir>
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
                   {"charts", BatteryChartTable::kVersion}};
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
