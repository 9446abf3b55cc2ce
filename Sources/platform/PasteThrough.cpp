#include "platform/PasteThrough.h"

#include "platform/KeyCodes.h"
#include "platform/SyntheticKeys.h"
#include "platform/X11.h"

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
    Paste(QMimeData* earlier, int maxWaitMs) : QObject(qApp), m_earlier(earlier) {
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
        if (m_done) return;
        m_done = true;
        if (m_earlier) {
            QGuiApplication::clipboard()->setMimeData(m_earlier, QClipboard::Clipboard);
            m_earlier = nullptr; // the clipboard owns it now
        }
        if (g_restored) g_restored();
        deleteLater();
    }

private:
    QMimeData* m_earlier;
    bool m_fetched = false;
    bool m_done = false;
};

QMimeData* copyOf(const QMimeData* data) {
    if (!data || data->formats().isEmpty()) return nullptr;
    auto* copy = new QMimeData;
    for (const QString& format : data->formats()) copy->setData(format, data->data(format));
    // Images arrive as a type of their own, not always among the formats' bytes.
    if (data->hasImage()) copy->setImageData(data->imageData());
    return copy;
}

} // namespace

bool paste(const QString& text, int maxWaitMs) {
    if (!SyntheticKeys::available()) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    QMimeData* earlier = copyOf(clipboard->mimeData(QClipboard::Clipboard));
    clipboard->setText(text, QClipboard::Clipboard);
    new Paste(earlier, maxWaitMs);
    SyntheticKeys::post(KeyCodes::V, KeyCodes::Command);
    return true;
}

void onRestored(std::function<void()> done) { g_restored = std::move(done); }

} // namespace PasteThrough
