#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class PickerControl;
class RowHeader;
class QVBoxLayout;

// The settings window's list of focus modes, each with a picker that binds one of the user's
// Shortcuts to it: the same setting the Focus tab's menus store. The modes and the Shortcut names
// are handed in by the composition root.
struct FocusShortcutSource {
    struct Mode {
        QString key; // the setting that holds the bound Shortcut
        QString name;
        QString symbol;
    };
    std::function<QList<Mode>()> modes;
    std::function<QStringList()> names;
    std::function<void()> load;
    // Calls `changed`, for as long as `context` lives, whenever the modes or the names change.
    std::function<void(QObject* context, std::function<void()> changed)> follow;
};

// One mode: its symbol in purple, its name, a subtitle while nothing is bound, and a 180 px picker
// of "None" and the Shortcut names.
class FocusShortcutPicker : public QWidget {
    Q_OBJECT
public:
    FocusShortcutPicker(FocusShortcutSource::Mode mode, QStringList names, QWidget* parent = nullptr);

    QString modeKey() const { return m_mode.key; }
    PickerControl* picker() const { return m_picker; }
    RowHeader* header() const { return m_header; }
    // "None" when nothing is stored.
    QString binding() const;
    void setNames(const QStringList& names);

private:
    void rebuild();
    FocusShortcutSource::Mode m_mode;
    QStringList m_names;
    PickerControl* m_picker = nullptr;
    RowHeader* m_header = nullptr;
};

// The live row "focusShortcuts": one picker per mode; each showing lists the Shortcuts again.
class FocusShortcutRows : public QWidget {
    Q_OBJECT
public:
    FocusShortcutRows(FocusShortcutSource source, QWidget* parent = nullptr);
    QList<FocusShortcutPicker*> pickers() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    FocusShortcutSource m_source;
    QVBoxLayout* m_list = nullptr;
};
