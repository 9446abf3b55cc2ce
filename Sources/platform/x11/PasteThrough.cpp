#include "platform/x11/PasteThrough.h"

#include "platform/x11/KeyCodes.h"
#include "platform/x11/Pasteboard.h"
#include "platform/x11/SyntheticKeys.h"
#include "platform/x11/X11.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

namespace PasteThrough {
namespace {

std::function<void()> g_restored;

// One paste: the copy of what the clipboard held, put back once.
class Paste : public QObject, public QAbstractNativeEventFilter {
public:
    Paste(QMimeData* earlier, bool ours, std::function<void(bool)> done, int maxWaitMs)
        : QObject(qApp), m_earlier(earlier), m_ours(ours), m_done(std::move(done)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QTimer::singleShot(maxWaitMs, this, [this] { restore(); });
    }
    ~Paste() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
        delete m_earlier;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || m_fetched) return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST) return false;
        auto* r = reinterpret_cast<xcb_selection_request_event_t*>(event);
        // A look at the types on offer is not yet the fetch.
        if (r->selection != X11::atom("CLIPBOARD") || r->target == X11::atom("TARGETS")) return false;
        m_fetched = true;
        // Qt answers the request after this filter; the old content goes back on the next turn.
        QTimer::singleShot(0, this, [this] { restore(); });
        return false;
    }

    void restore() {
        if (m_finished) return;
        m_finished = true;
        // Nobody fetched the text: it stays on the clipboard for the user to paste.
        const bool taken = m_fetched || m_ours;
        if (m_earlier && taken) {
            Pasteboard::board().write(m_earlier);
            m_earlier = nullptr; // the clipboard owns it now
        }
        if (m_done) m_done(taken);
        if (g_restored) g_restored();
        deleteLater();
    }

private:
    QMimeData* m_earlier;
    bool m_ours;
    std::function<void(bool)> m_done;
    bool m_fetched = false;
    bool m_finished = false;
};

// Each type is asked of the clipboard's owner once; the selection protocol's own targets are no
// content and are left out (the board's type list drops them). Another program's image comes as
// its image/* bytes.
QMimeData* copyOfClipboard() {
    const QStringList formats = Pasteboard::formats();
    if (formats.isEmpty()) return nullptr;
    auto* copy = new QMimeData;
    bool imageBytes = false;
    for (const QString& format : formats) {
        const QByteArray bytes = Pasteboard::board().data(format);
        copy->setData(format, bytes);
        imageBytes = imageBytes || (format.startsWith(QLatin1String("image/")) && !bytes.isEmpty());
    }
    // An image this program put there itself is held as an image, not as bytes of a type.
    if (!imageBytes)
        if (const QMimeData* own = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
            own && own->hasImage())
            copy->setImageData(own->imageData());
    return copy;
}

} // namespace

bool paste(const QString& text, std::function<void(bool)> done, int maxWaitMs) {
    if (!SyntheticKeys::available()) return false;
    QMimeData* earlier = copyOfClipboard();
    // Through the board, so the clipboard history counts both writes as this program's own.
    Pasteboard::putText(text);
    new Paste(earlier, QGuiApplication::focusWindow() != nullptr, std::move(done), maxWaitMs);
    SyntheticKeys::post(KeyCodes::V, KeyCodes::Command);
    return true;
}

void onRestored(std::function<void()> done) { g_restored = std::move(done); }

} // namespace PasteThrough
