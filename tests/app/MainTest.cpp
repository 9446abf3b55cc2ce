#include "app/Main.h"

#include <gtest/gtest.h>

TEST(MainDispatch, FirstApplicableFlagDecides) {
    using K = Main::Mode::Kind;
    struct Case {
        QStringList args;
        K kind;
        QString file;
        double seconds;
        std::optional<QString> only;
    };
    const Case cases[] = {
        {{"Lumbra"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--limits-check", "--self-test"}, K::SelfTest, "", 15, std::nullopt},
        {{"Lumbra", "--limits-check", "--renew"}, K::LimitsCheck, "", 15, std::nullopt},
        {{"Lumbra", "--hardware-check"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--hardware-check", "/tmp/r.txt"}, K::HardwareCheck, "/tmp/r.txt", 15, std::nullopt},
        {{"Lumbra", "--hardware-check", "--install-hook"}, K::HardwareCheck, "--install-hook", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "4"}, K::FaceProbe, "f", 4, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "soon"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "nan"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "-3"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--snapshot", "--install-hook"}, K::InstallHook, "", 15, std::nullopt},
        {{"Lumbra", "--snapshot"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--snapshot", "out"}, K::Snapshot, "out", 15, std::nullopt},
        {{"Lumbra", "--snapshot", "out", "island"}, K::Snapshot, "out", 15, QString("island")},
        {{"Lumbra", "--SELF-TEST"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--self-test=1"}, K::Normal, "", 15, std::nullopt},
    };
    for (const Case& c : cases) {
        const Main::Mode m = Main::dispatch(c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(m.kind, c.kind) << label;
        EXPECT_EQ(m.file, c.file) << label;
        EXPECT_EQ(m.seconds, c.seconds) << label;
        EXPECT_EQ(m.only, c.only) << label;
    }
}
