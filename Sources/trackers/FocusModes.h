#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Defaults;
class FocusSource;
struct HUD;

// The focus modes and which one is on, announced on the island when that changes. The desktop
// offers only its Do Not Disturb switch, so the list stays on the two built-in modes and the
// active one is Do Not Disturb while the notification server holds banners back. A mode is never
// switched here: each can be bound to one of the user's Shortcuts, and switching means running it.
class FocusModes : public QObject {
    Q_OBJECT
public:
    struct Mode {
        QString id;
        QString name;
        QString symbol;
        bool operator==(const Mode&) const = default;
    };
    using Flash = std::function<void(const HUD& hud, double seconds)>;

    static constexpr const char* kDoNotDisturb = "com.apple.donotdisturb.mode.default";
    static constexpr const char* kSleep = "com.apple.sleep.sleep-mode";
    static constexpr const char* kHudKey = "hud.focus";
    static constexpr double kHudSeconds = 1.8;

    static FocusModes& shared();
    // `source` may be null (no switch to follow); `flash` posts the change messages.
    FocusModes(Defaults& defaults, FocusSource* source, Flash flash, QObject* parent = nullptr);

    static QList<Mode> builtIns();

    // Never empty: the built-ins until a non-empty list replaces them.
    const QList<Mode>& modes() const { return m_modes; }
    const std::optional<QString>& active() const { return m_active; }
    bool started() const { return m_started; }
    // The listed mode that is on; none when none is, or the one on is not listed.
    std::optional<Mode> activeMode() const;

    // The modes of a mode-configuration object: Do Not Disturb first, then by name.
    static QList<Mode> parseModes(const QJsonObject& json);
    // The mode an assertions object says is on: the last record's that names one.
    static std::optional<QString> parseActive(const QJsonObject& json);
    // The settings key of the Shortcut bound to the mode.
    static QString key(const Mode& mode);
    // The bound Shortcut; none when absent, empty or "None".
    std::optional<QString> shortcut(const Mode& mode) const;

    // A silent first read, then follows the source; only changes after it are announced.
    void start();
    // Reads the source's answer again (and asks it again where it announces nothing).
    void reload();

    // The parts of a reload: a configuration object's modes replace the list when there are any;
    // a new active mode is stored and, once started and with "hud.focus" on, announced.
    void applyConfigurations(const QJsonObject& json);
    void update(const std::optional<QString>& next);

signals:
    void modesChanged();
    void activeChanged();

private:
    std::optional<QString> sourceActive() const;

    Defaults& m_defaults;
    FocusSource* m_source;
    Flash m_flash;
    QList<Mode> m_modes;
    std::optional<QString> m_active;
    bool m_started = false;
};
