// The sensor keys: values as a controller stores them, key codes, and the keys that stand for the
// hwmon and thermal sensors of fixture trees.
#include "platform/system/SMC.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

QString sys(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/sys/") + name; }

QByteArray bytes(std::initializer_list<quint8> list) {
    QByteArray out;
    for (const quint8 b : list) out += char(b);
    return out;
}

} // namespace

TEST(SMC, DecodesEachTypeAtItsLengthOnly) {
    struct Case {
        const char* type;
        QByteArray data;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"flt ", bytes({0x00, 0x00, 0x8a, 0x42}), 69.0}, // little-endian
        {"flt ", bytes({0x00, 0x00, 0x20, 0xc1}), -10.0},
        {"flt ", bytes({0x01, 0x02}), std::nullopt},
        {"flt ", bytes({0x00, 0x00, 0x8a, 0x42, 0x00}), std::nullopt},
        {"flt ", bytes({0x00, 0x00, 0xc0, 0x7f}), std::nullopt}, // not a number
        {"flt ", bytes({0x00, 0x00, 0x80, 0x7f}), std::nullopt}, // infinite
        {"sp78", bytes({0x45, 0x80}), 69.5},
        {"sp78", bytes({0xc0, 0x00}), -64.0}, // a first byte from 0x80 on is negative
        {"sp78", bytes({0x45}), std::nullopt},
        {"sp78", bytes({0x45, 0x80, 0x00}), std::nullopt},
        {"fpe2", bytes({0x17, 0x70}), 1500.0},
        {"fpe2", bytes({0xff, 0xff}), 16383.75}, // unsigned
        {"fpe2", bytes({0x17, 0x70, 0x00, 0x00}), std::nullopt},
        {"ui8 ", bytes({0x01}), 1.0},
        {"ui16", bytes({0x01, 0x02}), 258.0},
        {"ui32", bytes({0x00, 0x00, 0x01, 0x00}), 256.0},
        {"ui32", bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}), 18446744073709551615.0},
        {"ui32", bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), std::nullopt}, // over 64 bits
        {"ui8 ", QByteArray(), std::nullopt},
        {"flag", bytes({0x01}), std::nullopt},
        {"FLT ", bytes({0x00, 0x00, 0x8a, 0x42}), std::nullopt},
        {"flt", bytes({0x00, 0x00, 0x8a, 0x42}), std::nullopt},
        {"", bytes({0x01}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.data.toHex(' ').toStdString());
        EXPECT_EQ(SMC::decode(c.data, QString::fromLatin1(c.type)), c.value);
    }
}

TEST(SMC, KeyCodesRoundTripAndOnlyASCIIHasAName) {
    EXPECT_EQ(SMC::code("Tp01"), 0x54703031u);
    EXPECT_EQ(SMC::name(0x54703031u), "Tp01");
    for (const char* key : {"Tp01", "FNum", "F0Ac", "#KEY", "flt "}) EXPECT_EQ(SMC::name(SMC::code(key)), key) << key;
    EXPECT_EQ(SMC::name(0x54e97031u), "") << "0xe9 is not ASCII";
    EXPECT_EQ(SMC::name(0x80000000u), "");
    // "é" is two bytes: the code keeps the last four, which do not make an ASCII name.
    EXPECT_EQ(SMC::name(SMC::code("Té01")), "");
}

// coretemp (45, 55 and a 0 °C sensor), a board sensor that is no processor's, amdgpu with a fan, and
// a fan chip with two fans.
TEST(SMC, KeysStandForTheProcessorGraphicsAndFanSensors) {
    const SMC smc(sys("sensors"));
    EXPECT_EQ(smc.keys(), QStringList({"Tp00", "Tp01", "Tp02", "Tg00", "FNum", "F0Ac", "F1Ac", "F2Ac"}));
    EXPECT_EQ(smc.read("Tp00"), 45.0);
    EXPECT_EQ(smc.read("Tp01"), 55.0);
    EXPECT_EQ(smc.read("Tp02"), 0.0);
    EXPECT_EQ(smc.read("Tg00"), 61.0);
    EXPECT_EQ(smc.read("FNum"), 3.0);
    EXPECT_EQ(smc.read("F0Ac"), 1500.0); // hwmon2 before hwmon10
    EXPECT_EQ(smc.read("F1Ac"), 900.0);
    EXPECT_EQ(smc.read("F2Ac"), 0.0);
    EXPECT_EQ(smc.read("F3Ac"), std::nullopt);
    EXPECT_EQ(smc.read("Tp03"), std::nullopt);
    // The 0 °C reading drops out of the mean.
    EXPECT_EQ(smc.average({"Tp00", "Tp01", "Tp02"}), 50.0);
    EXPECT_EQ(smc.average({"Tg00", "nope"}), 61.0);
    EXPECT_EQ(smc.average({"Tp02"}), std::nullopt);
    EXPECT_EQ(smc.average({}), std::nullopt);
}

TEST(SMC, ThePackageZoneStandsInWithoutAChipDriver) {
    const SMC smc(sys("thermal"));
    EXPECT_EQ(smc.keys(), QStringList({"Tp00"}));
    EXPECT_EQ(smc.read("Tp00"), 52.0);
    EXPECT_EQ(smc.read("FNum"), std::nullopt) << "no fans, no fan count";
}

TEST(SMC, NoSensorsNoKeys) {
    QTemporaryDir empty;
    const SMC smc(empty.path());
    EXPECT_TRUE(smc.keys().isEmpty());
    EXPECT_EQ(smc.read("Tp00"), std::nullopt);
    EXPECT_EQ(smc.read("FNum"), std::nullopt);
    EXPECT_EQ(smc.average({"Tp00"}), std::nullopt);
}

// The keys are found once; a sensor that stops answering reads as none until it answers again.
TEST(SMC, KeysAreFoundOnceAndReadEachTime) {
    QTemporaryDir root;
    const QString input = root.filePath("class/hwmon/hwmon0/temp1_input");
    writeFile(root.filePath("class/hwmon/hwmon0/name"), "k10temp\n");
    writeFile(input, "48000\n");
    const SMC smc(root.path());
    EXPECT_EQ(smc.keys(), QStringList({"Tp00"}));
    EXPECT_EQ(smc.average({"Tp00"}), 48.0);

    writeFile(input, "not a number\n");
    EXPECT_EQ(smc.read("Tp00"), std::nullopt);
    QFile::remove(input);
    EXPECT_EQ(smc.read("Tp00"), std::nullopt);
    writeFile(input, "49500\n");
    EXPECT_EQ(smc.read("Tp00"), 49.5);

    writeFile(root.filePath("class/hwmon/hwmon1/name"), "amdgpu\n");
    writeFile(root.filePath("class/hwmon/hwmon1/temp1_input"), "60000\n");
    EXPECT_EQ(smc.keys(), QStringList({"Tp00"})) << "a sensor that came later is not looked for";
}

TEST(SMC, MoreThanAHundredSensorsKeepTheirKeysApart) {
    QTemporaryDir root;
    writeFile(root.filePath("class/hwmon/hwmon0/name"), "coretemp\n");
    for (int i = 1; i <= 101; ++i)
        writeFile(root.filePath(QString("class/hwmon/hwmon0/temp%1_input").arg(i)), "40000\n");
    const QStringList keys = SMC(root.path()).keys();
    ASSERT_EQ(keys.size(), 101);
    EXPECT_EQ(keys[9], "Tp09");
    EXPECT_EQ(keys[99], "Tp99");
    EXPECT_EQ(keys[100], "Tp100");
}
