#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class Defaults;

// One web search engine. `url` is the results address with "%@" where the query goes; `key`
// is the keyword that picks the engine when a query starts with it and a space (empty: none).
struct Engine {
    QString name;
    QString url;
    QString key;
    bool operator==(const Engine&) const = default;
};

// Web searches in the user's browser: the nine built-in engines, the user's own ("search.engines",
// JSON), the selected one ("search.selected") and the recent queries ("search.recents", 8).
class Engines : public QObject {
    Q_OBJECT
public:
    // What a search does outside the model: open the link, close the panel.
    struct Hooks {
        std::function<void(const QUrl&)> open;
        std::function<void()> closePanel;
    };

    static Engines& shared();
    explicit Engines(Defaults& store, Hooks hooks = {}, QObject* parent = nullptr);

    static const QList<Engine>& builtIn();
    static const QList<Engine>& examples();

    const QList<Engine>& custom() const { return m_custom; }
    void setCustom(const QList<Engine>& custom);
    // The built-in list followed by the user's.
    QList<Engine> all() const;
    QString selected() const;
    void setSelected(const QString& name);
    QStringList recents() const;

    // What a search of the text would open, and the query it records; nothing when the text
    // gives no query or no web link.
    struct Target {
        QUrl url;
        QString query;
    };
    std::optional<Target> target(const QString& text) const;
    // Opens the search for the text, records the query and closes the panel; nothing at all for
    // text that gives no query or no web link.
    void search(const QString& text);
    // Appends unless one of the user's engines has that name.
    void add(const Engine& engine);
    // Removes every one of the user's engines of that name.
    void remove(const Engine& engine);

    static constexpr int kRecents = 8;

    // The stored form of a list, and its reading (anything malformed reads as the empty list).
    static QByteArray encode(const QList<Engine>& engines);
    static QList<Engine> decode(const QByteArray& data);

signals:
    void changed();

private:
    Defaults& m_store;
    Hooks m_hooks;
    QList<Engine> m_custom;
};
