#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class SelectionWatch;

// The X11 PRIMARY selection: the text another program has just selected. Owner changes arrive as
// XFixes events and are counted; the text is asked of its owner without waiting (the owner may be
// this very process, whose event loop must keep running to answer). Password fields of GTK and Qt
// never offer their selection here. Without X11 or XFixes nothing is counted and every read
// answers none.
class PrimarySelection : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static PrimarySelection& shared();
    explicit PrimarySelection(QObject* parent = nullptr);
    ~PrimarySelection() override;

    // Starts watching; false when the server cannot tell owner changes.
    bool start();
    bool active() const { return m_active; }

    // Owner changes seen since start (each counted on the event-loop turn after its notice).
    quint64 changes() const { return m_changes; }

    // Asks the owner for the text (UTF-8, else Latin-1) and calls back on the main thread: none
    // when there is no owner, it offers no text, it answers too late or the text is too long to be
    // a selection worth acting on. A newer read makes an older one answer none.
    void read(std::function<void(std::optional<QString>)> done, int timeoutMs = 1000);

    static constexpr int kMaxBytes = 256 * 1024;

signals:
    void ownerChanged();

protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void answer(std::optional<QString> text);
    void fetch(uint32_t property, uint32_t type);

    bool m_started = false;
    bool m_active = false;
    quint64 m_changes = 0;
    uint32_t m_window = 0;
    SelectionWatch* m_watch = nullptr;
    uint32_t m_primary = 0, m_utf8 = 0, m_property = 0;
    bool m_triedLatin1 = false;
    quint64 m_request = 0;
    std::function<void(std::optional<QString>)> m_done;
};
