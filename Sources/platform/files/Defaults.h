#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <limits>
#include <memory>
#include <optional>

class QSettings;

// The user's settings store. An INI file (mode 0600) in the XDG config folder, read once into memory:
// every read is served from the cache, never from the file. Registered defaults live in memory only
// and are never written. While an overlay is active, writes land in a throw-away layer above the
// stored domain so diagnostic runs leave the user's file alone.
//
// Stored values come back from the file as text ("true", "3.5"); use the typed reads, which
// accept both the in-memory and the reloaded forms.
class Defaults : public QObject {
    Q_OBJECT
public:
    // The store of this user, at $XDG_CONFIG_HOME/Lumbra/Lumbra.conf.
    static Defaults& shared();
    static QString standardPath();

    // A store on its own file (tests, tools). An empty path keeps everything in memory.
    explicit Defaults(const QString& filePath, QObject* parent = nullptr);
    ~Defaults() override;

    QString filePath() const { return m_path; }

    // Merges values into the registered layer. Registering again with the same values is harmless.
    void registerDefaults(const QVariantMap& values);
    QVariantMap registeredDefaults() const { return m_registered; }

    // The range a key's control can set. The typed reads of a bounded key never leave it, whatever
    // the file holds: a number is clamped, a value that is no number (nan, text) reads as the
    // registered default.
    struct Bounds {
        double min = -std::numeric_limits<double>::infinity();
        double max = std::numeric_limits<double>::infinity();
    };
    // Merges bounds, as registerDefaults merges values.
    void registerBounds(const QHash<QString, Bounds>& bounds);

    // Raw object: the stored value, else the registered one, else an invalid QVariant.
    QVariant object(const QString& key) const;
    // True for a stored or a registered value.
    bool contains(const QString& key) const;
    // True only for a value the user stored (overlay included).
    bool hasStored(const QString& key) const;

    // Typed reads with the absent rules: Bool false, number 0, text none.
    bool boolValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    qint64 integer(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    QString stringOr(const QString& key, const QString& fallback) const;
    // Comma-separated text as a list; empty pieces are dropped, pieces are not trimmed.
    QStringList commaList(const QString& key) const;
    QVariantMap map(const QString& key) const;

    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // The stored domain (overlay applied), and its write-back.
    QVariantMap snapshot() const;
    void restore(const QVariantMap& stored);
    // Removes every stored key except those listed.
    void clearAllBut(const QStringList& keep);

    // Writes pending changes to the file now. Writes are otherwise gathered and made once per
    // event-loop turn, and at the latest when the store goes away or the program quits.
    void sync();

    // Copy-on-write layer: from begin to end every write and remove stays in memory.
    void beginOverlay();
    void endOverlay();
    bool overlayActive() const { return m_overlayActive; }

    // Conversions shared with readers of raw objects.
    static bool toBool(const QVariant& v);
    static double toDouble(const QVariant& v);

    // Why the file could not be read and what became of it, empty when it was read.
    QString loadProblem() const { return m_loadProblem; }
    // Why the last save failed, empty once a save succeeds.
    QString saveProblem() const { return m_saveProblem; }

signals:
    void changed(const QString& key);
    // A save failed where the one before it had not: the reason, once per run of failures.
    void saveFailed(const QString& reason);

private:
    void load();
    void persist();
    void schedulePersist();
    QVariant storedValue(const QString& key, bool* found) const;
    bool writeFile(QString* reason) const;
    void emitIfChanged(const QString& key, const QVariant& before);

    QString m_path;
    QVariantMap m_stored;     // what the file holds
    QVariantMap m_registered; // never written
    bool m_overlayActive = false;
    QVariantMap m_overlay; // overlay writes
    QSet<QString> m_overlayRemoved;
    QHash<QString, Bounds> m_bounds;
    QString m_loadProblem;
    QString m_saveProblem;
    // The file could not be moved aside: it is the user's only copy, so it is never written.
    bool m_keepFile = false;
    bool m_dirty = false;
    // Typed reads parse stored text once. Most readers pass string literals, whose data never
    // moves, so a small table keyed by the text's address answers them without hashing; it holds
    // a copy of each key, so an address can never be reused by other text while it is cached.
    // Any change of any value empties it (the generation moves on).
    struct FastEntry {
        QString key;
        quint64 generation = 0;
        double number = 0;
        bool flag = false;
    };
    const FastEntry& typed(const QString& key) const;
    mutable std::array<FastEntry, 64> m_fast;
    mutable quint64 m_generation = 1;
    void forget(const QString&) { ++m_generation; }
};

// Collects the keys of many `changed` signals in one event-loop turn and fires once.
class CoalescedChanges : public QObject {
    Q_OBJECT
public:
    explicit CoalescedChanges(Defaults& defaults, QObject* parent = nullptr);
    // Fires at once with what is pending (tests, shut-down).
    void flush();

signals:
    void fired(const QSet<QString>& keys);

private:
    QSet<QString> m_pending;
    bool m_scheduled = false;
};
