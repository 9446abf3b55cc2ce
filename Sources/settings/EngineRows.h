#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

class IslandButton;
class QLineEdit;
class QVBoxLayout;

// The search engines the Quick Search pane manages, as the composition root lends them: the
// user's own, the examples to copy and the built-in ones, with adding and removing by name.
class EngineSource : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString name;
        QString url; // the results address with "%@" for the query
        QString key; // the keyword; empty for none
    };
    enum class List { Own, Examples, BuiltIn };

    using QObject::QObject;
    virtual QList<Entry> list(List which) const = 0;
    // Appends unless one of the user's engines has that name.
    virtual void add(const Entry& engine) = 0;
    // Removes every one of the user's engines of that name.
    virtual void remove(const Entry& engine) = 0;

    // "engines", "exampleEngines"; anything else is the built-in list.
    static List listFor(const QString& rowId);

signals:
    void changed();
};

// The form that adds an engine: name, address and keyword, taken exactly as typed. "Add Engine"
// needs a name and a "%@" in the address; the three fields empty after every press.
class AddEngineRow : public QWidget {
    Q_OBJECT
public:
    AddEngineRow(EngineSource& source, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* urlField() const { return m_url; }
    QLineEdit* keyField() const { return m_key; }
    IslandButton* addButton() const { return m_add; }

    static bool canAdd(const QString& name, const QString& url);

private:
    EngineSource& m_source;
    QLineEdit* m_name;
    QLineEdit* m_url;
    QLineEdit* m_key;
    IslandButton* m_add;
};

// One list of engines, a row each: the user's own with "Delete", the examples with "Use", the
// built-in ones with their keyword. The user's list, when empty, shows "No engines yet".
class EngineRows : public QWidget {
    Q_OBJECT
public:
    EngineRows(const QString& rowId, EngineSource& source, QWidget* parent = nullptr);

    // The rows shown, in order (the empty-list row included).
    QList<QWidget*> rows() const;

private:
    void rebuild();

    EngineSource::List m_list;
    EngineSource& m_source;
    QVBoxLayout* m_layout;
};
