#include "core/Main.h"

#include "platform/UnixSignals.h"

#include <QApplication>

namespace Main {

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
