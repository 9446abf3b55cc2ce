#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <optional>

namespace Main {

// What the command line asks for; the first flag that applies decides.
struct Mode {
    enum class Kind { SelfTest, LimitsCheck, HardwareCheck, FaceProbe, InstallHook, Snapshot, Normal };
    Kind kind = Kind::Normal;
    QString file;                // hardware-check and face-probe report, snapshot folder
    double seconds = 15;         // face-probe length
    std::optional<QString> only; // snapshot scene filter
};

// Reads the full argument vector (program path included). Flags match whole arguments exactly.
Mode dispatch(const QStringList& arguments);

// A later copy's launch: hands its URLs, or a reopen when there are none, to the running copy
// through `send` (false with the reason when the message was not taken). A URL the running copy
// would not act on (no show link, no message, too long a message, or messages off) is not sent.
// Each such URL and each hand-over that failed is reported on `errors`; the result is the exit
// status, 1 when any was.
using Sender = std::function<bool(const QString& message, QString* why)>;
int handOver(const QList<QUrl>& urls, const Sender& send, std::FILE* errors, bool messagesOn = true);

// The program's entry: command-line modes first, then the application.
int main(int argc, char** argv);

} // namespace Main
