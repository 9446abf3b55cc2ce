#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Main {

// What the command line asks for; the first flag that applies decides.
struct Mode {
    enum class Kind { SelfTest, LimitsCheck, HardwareCheck, FaceProbe, InstallHook, Snapshot, Normal };
    Kind kind = Kind::Normal;
    QString file;                 // hardware-check and face-probe report, snapshot folder
    double seconds = 15;          // face-probe length
    std::optional<QString> only;  // snapshot scene filter
};

// Reads the full argument vector (program path included). Flags match whole arguments exactly.
Mode dispatch(const QStringList& arguments);

// The program's entry: command-line modes first, then the application.
int main(int argc, char** argv);

} // namespace Main
