#include "core/Main.h"

#include "platform/UnixSignals.h"

#include <QApplication>

#include <cmath>

namespace Main {

namespace {
// The argument after the first occurrence of a flag, if any.
std::optional<qsizetype> follower(const QStringList& args, const QString& flag) {
    const qsizetype at = args.indexOf(flag);
    if (at < 0 || at + 1 >= args.size()) return std::nullopt;
    return at + 1;
}
} // namespace

Mode dispatch(const QStringList& args) {
    Mode m;
    if (args.contains("--self-test")) {
        m.kind = Mode::Kind::SelfTest;
        return m;
    }
    if (args.contains("--limits-check")) {
        m.kind = Mode::Kind::LimitsCheck;
        return m;
    }
    if (auto at = follower(args, "--hardware-check")) {
        m.kind = Mode::Kind::HardwareCheck;
        m.file = args[*at];
        return m;
    }
    if (auto at = follower(args, "--face-probe")) {
        m.kind = Mode::Kind::FaceProbe;
        m.file = args[*at];
        if (*at + 1 < args.size()) {
            bool ok = false;
            const double s = args[*at + 1].toDouble(&ok);
            // A probe needs a real length: anything else is the default.
            if (ok && std::isfinite(s) && s >= 0) m.seconds = s;
        }
        return m;
    }
    if (args.contains("--install-hook")) {
        m.kind = Mode::Kind::InstallHook;
        return m;
    }
    if (auto at = follower(args, "--snapshot")) {
        m.kind = Mode::Kind::Snapshot;
        m.file = args[*at];
        if (*at + 1 < args.size()) m.only = args[*at + 1];
        return m;
    }
    return m;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumbra");
    QApplication::setOrganizationName("Lumbra");
    QApplication::setQuitOnLastWindowClosed(false);
    // SIGTERM and SIGINT take the normal quit path so shut-down steps run at logout.
    UnixSignals::quitOnTermination();
    return app.exec();
}

} // namespace Main
