#include "lockscreen/FaceProbe.h"

#include "platform/base/Clock.h"
#include "platform/camera/FrameSource.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace FaceProbe {

namespace {

QString number(float d) {
    if (std::isinf(d)) return QStringLiteral("inf");
    return QString::asprintf("%.3f", d);
}

} // namespace

void Table::add(double seconds, const FaceScan::Result& frame) {
    QStringList widths;
    for (const QRectF& f : frame.faces) widths << QString::asprintf("%.2f", f.width());
    const auto& p = frame.print;
    const QString enroll = p && !m_stored.isEmpty() ? number(FacePrints::nearest(*p, m_stored)) : QStringLiteral("-");
    const QString prev = p && m_prev ? number(FacePrints::distance(*p, *m_prev)) : QStringLiteral("-");
    const QString first = p && m_first ? number(FacePrints::distance(*p, *m_first)) : QStringLiteral("-");
    const QString angles = frame.faces.isEmpty() ? QStringLiteral("-") : QStringLiteral("nan,nan");
    m_lines << QString::asprintf("%.2f", seconds) + ' ' + '[' + widths.join(',') + ']' + ' ' + enroll + ' ' + prev +
                   ' ' + first + ' ' + angles;
    if (p) {
        if (!m_first) m_first = p;
        m_prev = p;
    }
}

QString Table::report() const {
    return QStringLiteral("t faces enroll prev first yaw,pitch\n") + m_lines.join('\n') +
           (m_lines.isEmpty() ? QString() : QStringLiteral("\n"));
}

QString run(double seconds) {
    const auto source = FrameSource::camera();
    return run(seconds, *source, FacePrints::load());
}

QString run(double seconds, FrameSource& source, const QList<FacePrints::Print>& stored) {
    // The probe's own worker: frames are analysed there one at a time, in arrival order.
    QThread worker;
    worker.setObjectName(QStringLiteral("zorbel.faceprobe"));
    QObject context;
    context.moveToThread(&worker);
    worker.start();
    Table table(stored);
    FrameGate gate;
    const qint64 start = Clock::current().monotonicNsecs();
    const bool opened = source.start([&](CameraFrameRef frame) {
        const qint64 at = Clock::current().monotonicNsecs();
        // Dropped before any conversion unless a quarter second has passed.
        if (!gate.admit(at)) return;
        QMetaObject::invokeMethod(
            &context, [&table, frame, t = (at - start) / 1e9] { table.add(t, FaceScan::scan(frame->grey())); });
    });
    QString report = QStringLiteral("no camera");
    if (opened) {
        // The event loop keeps running meanwhile: the camera's own signals need it.
        QEventLoop wait;
        QTimer::singleShot(int(std::min(seconds, 86400.0) * 1000), &wait, &QEventLoop::quit);
        wait.exec();
        source.stop();
        // After every frame still queued on the worker.
        QMetaObject::invokeMethod(
            &context, [&] { report = table.report(); }, Qt::BlockingQueuedConnection);
    }
    worker.quit();
    worker.wait();
    return report;
}

} // namespace FaceProbe
