#include "platform/x11/ScreenChanges.h"

#include <QGuiApplication>
#include <QScreen>

ScreenChanges::ScreenChanges(QObject* parent) : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        schedule();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenChanges::schedule);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenChanges::schedule);
    for (QScreen* s : QGuiApplication::screens()) watch(s);
}

void ScreenChanges::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenChanges::schedule);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenChanges::schedule);
}

void ScreenChanges::schedule() {
    if (m_scheduled) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scheduled = false;
            emit changed();
        },
        Qt::QueuedConnection);
}
