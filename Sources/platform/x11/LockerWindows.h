#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

// Screen lockers that tell no session service they locked (i3lock, xsecurelock) but cover the
// screen with a top-level window of their own class: whether one is mapped now, followed through
// the root window's map and unmap notices. A window counts only when its X client is a process on
// this computer running the locker's installed program (owned by root, writable by nobody else),
// so no other program passes for a locker by naming its window so. Without X11 nothing is
// followed and none is present.
class LockerWindows : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit LockerWindows(QObject* parent = nullptr);
    ~LockerWindows() override;

    bool available() const { return m_x11; }
    bool present() const { return !m_windows.isEmpty(); }

    // The locker a WM_CLASS value ("instance\0class\0") names, none for any other.
    static std::optional<QString> lockerOf(const QByteArray& wmClass);
    // Whether the program a process runs (its /proc exe link's target) is that locker's.
    static bool runs(const QString& executable, const QString& locker);

signals:
    // Once per change of present(), on a later turn.
    void changed(bool present);

protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    bool isLocker(uint32_t window) const;
    void update(uint32_t window, bool mapped);

    bool m_x11 = false;
    bool m_told = false;
    bool m_queued = false;
    QSet<uint32_t> m_windows;
};
