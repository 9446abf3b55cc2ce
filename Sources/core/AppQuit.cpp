#include "core/AppQuit.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
} // namespace

namespace AppQuit {

void request() {
    if (handler()) {
        handler()();
        return;
    }
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void setHandler(std::function<void()> h) { handler() = std::move(h); }

} // namespace AppQuit
