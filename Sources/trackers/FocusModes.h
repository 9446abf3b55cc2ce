#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Defaults;
class FocusSource;
class FolderWatch;
struct HUD;

// The focus modes and which one is on, announced on the island when that changes. Two files in the
// modes folder list the modes (one's own among them) and say which is on; they are read at start,
// whenever the folder changes and when the Focus tab shows. The desktop's Do Not Disturb switch is
// one more source: while the notification server holds banners back and the files name no mode,
// Do Not Disturb is on. A mode is never switched here: each can be bound to one of the user's
// Shortcuts, and switching means running it.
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
    static constexpr const char* kModesFile = "ModeConfigurations.json";
    static constexpr const char* kActiveFile = "Assertions.json";

    static FocusModes& shared();
    // `source` may be null (no switch to follow); `flash` posts the change messages; `folder` holds
    // the two mode files (empty: none are read).
    FocusModes(Defaults& defaults, FocusSource* source, Flash flash, QString folder = {}, QObject* parent = nullptr);
    ~FocusModes() override;

    // "DoNotDisturb/DB" in the program's data folder; not made here, since only others write it.
    static QString standardFolder();
    QString folder() const { return m_folder; }

    static QList<Mode> builtIns();

    // Never empty: the built-ins until a non-empty list replaces them.
    const QList<Mode>& modes() const { return m_modes; }
    const std::optional<QString>& active() const { return m_active; }
    bool started() const { return m_started; }
    // The listed mode that is on; none when none is, or the one on is not listed.
    std::optional<Mode> activeMode() const;
    // Why a mode file present was not used, for the Focus tab; empty when both were fine.
    QString problem() const { return m_problem; }

    // The modes of a mode-configuration object: Do Not Disturb first, then by name.
    static QList<Mode> parseModes(const QJsonObject& json);
    // The mode an assertions object says is on: the last record's that names one.
    static std::optional<QString> parseActive(const QJsonObject& json);
    // The settings key of the Shortcut bound to the mode.
    static QString key(const Mode& mode);
    // The bound Shortcut; none when absent, empty or "None".
    std::optional<QString> shortcut(const Mode& mode) const;

    // A silent first read of the files and the source, then follows both; only changes after it
    // are announced.
    void start();
    // Reads the files and the source's answer again (and asks it again where it announces nothing).
    void reload();

    // The parts of a reload: a configuration object's modes replace the list when there are any;
    // a new active mode is stored and, once started and with "hud.focus" on, announced.
    void applyConfigurations(const QJsonObject& json);
    void update(const std::optional<QString>& next);

signals:
    void modesChanged();
    void activeChanged();
    void problemChanged();
    // A read of the files was applied (tests).
    void filesRead();

private:
    struct Files;
    std::optional<QString> combinedActive() const;
    void readFiles();
    void applyFiles(const Files& files);
    void setProblem(const QString& problem);

    Defaults& m_defaults;
    FocusSource* m_source;
    Flash m_flash;
    QList<Mode> m_modes;
    std::optional<QString> m_active;
    bool m_started = false;
    QString m_folder;
    FolderWatch* m_watch = nullptr;
    std::optional<QString> m_fileActive;
    bool m_doubted = false; // a torn assertions file was read once already
    int m_generation = 0;   // of the latest read; older ones that end later are dropped
    std::function<void()> m_afterRead;
    QString m_problem;
};
