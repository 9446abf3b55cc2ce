/*
 * Looks for codes on the screens and reports the first one found. scan() hides the program's own
 * windows, waits, grabs the screens on the GUI thread and decodes the frames on a worker. The
 * result comes back to the main thread, where show() copies the payload and flashes a message.
 */
#include "tools/QRScan.h"

#include "core/Links.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/engines/Barcodes.h"
#include "platform/x11/ClientWindows.h"
#include "platform/x11/Pasteboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QUrl>
#include <QtConcurrent>

namespace QRScan {

QStringList detect(const QImage& image) {
    QStringList out;
    for (const QByteArray& bytes : Barcodes::read(image)) out << QString::fromUtf8(bytes);
    return out;
}

bool isLink(const QString& payload) {
    // Strict parsing turns down a link with a space inside, which the tolerant mode would encode
    // and accept.
    const QUrl url(payload.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString shown(const QString& payload) {
    const QString line = payload.simplified();
    if (line.size() <= kShownLength) return line;
    // 59 characters and the ellipsis make exactly kShownLength.
    return line.left(kShownLength - 1) + QStringLiteral("…");
}

void show(const QStringList& payloads) {
    NotchModel& island = NotchModel::shared();
    if (payloads.isEmpty()) {
        island.flash(
            HUD::message(QStringLiteral("qrcode.viewfinder"), QStringLiteral("No QR code or barcode on screen")), 2);
        return;
    }
    const QString payload = payloads.first();
    // The clipboard gets the payload untouched; only the link test and the opened link are
    // trimmed.
    Pasteboard::copyText(payload);
    const QColor blue = NamedColors::color(NamedColor::Blue);
    if (isLink(payload)) {
        HUD hud =
            HUD::message(QStringLiteral("qrcode.viewfinder"), QStringLiteral("Link copied · click to open"), blue);
        hud.action = [link = payload.trimmed()] { Links::open(link); };
        island.flash(hud, 6);
        return;
    }
    island.flash(HUD::message(QStringLiteral("qrcode.viewfinder"), QStringLiteral("Copied ") + shown(payload), blue),
                 6);
}

void scan() {
    NotchModel::shared().close();
    const ClientWindows::Hidden hidden = ClientWindows::hideOwn();
    QObject* app = QCoreApplication::instance();
    Clock::current().after(kSettleSeconds, app, [hidden, app] {
        // Grabs belong to the GUI thread; the frames stay in memory.
        QList<QImage> frames;
        for (QScreen* s : QGuiApplication::screens()) frames << s->grabWindow(0).toImage();
        // Restored before decoding, so the windows are gone only for the wait and the grabs,
        // however long the reading takes.
        ClientWindows::restore(hidden);
        QtConcurrent::run([frames] {
            QStringList found;
            // Frames are read in screen order, so a code on an earlier screen is the one show()
            // copies.
            for (const QImage& frame : frames) found << detect(frame);
            return found;
        }).then(app, [](const QStringList& found) {
            // The reader was loaded by the search; without it the screen was not read at all.
            if (!Barcodes::available()) {
                NotchModel::shared().flash(HUD::message(QStringLiteral("qrcode.viewfinder"),
                                                        QStringLiteral("Barcode reading is not installed")),
                                           3);
                return;
            }
            show(found);
        });
    });
}

} // namespace QRScan
