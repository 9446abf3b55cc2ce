#pragma once

#include "platform/files/Defaults.h"
#include "platform/x11/Screens.h"
#include "settings/DisplayPicker.h"
#include "settings/SettingsData.h"
#include "ui/StyledButton.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;
class RowHeader;

// The menu button of the display picker: the chosen item's text, the items in a menu.
class DisplayMenu : public StyledButton {
    Q_OBJECT
public:
    explicit DisplayMenu(QWidget* parent = nullptr);
    void setItems(const QList<DisplayPicker::Item>& items, const QString& selection);
    QString shown() const;
    QMenu* buildMenu();

    QSize sizeHint() const override;
    // Long display names are cut short rather than widen the page past the window.
    QSize minimumSizeHint() const override;
    static constexpr int kMinimumWidth = 140;

signals:
    void chosen(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<DisplayPicker::Item> m_items;
    QString m_selection;
    QPointer<QMenu> m_menu;
};

// The "showOn" row: the connected displays by name, a stored display that is unplugged kept and
// marked, and a subtitle that says where the notch is now. Choosing stores the item's value and
// moves the notch panel there at once. Follows displays coming, going and changing.
class DisplayPickerRow : public QWidget {
    Q_OBJECT
public:
    using ScreenList = std::function<QList<ScreenInfo>()>;
    // Without a list the connected displays are read.
    DisplayPickerRow(const Row& row, QWidget* parent = nullptr, Defaults& store = Defaults::shared(),
                     ScreenList screens = {});

    QString choice() const;
    QList<DisplayPicker::Item> items() const { return DisplayPicker::items(choice(), m_screens); }
    void choose(const QString& value);
    // Reads the display list again.
    void refresh();

    RowHeader* header() const { return m_header; }
    DisplayMenu* menu() const { return m_menu; }

private:
    void rebuild();
    Row m_row;
    Defaults& m_store;
    ScreenList m_source;
    QList<ScreenInfo> m_screens;
    RowHeader* m_header = nullptr;
    DisplayMenu* m_menu;
};
