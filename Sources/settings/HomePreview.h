#pragma once

#include "platform/files/Defaults.h"
#include "ui/StyledButton.h"

#include <QWidget>
#include <optional>

class HomeGrid;
class IslandButton;
class QLabel;

// One card of the home preview: its symbol and title from the catalogue ("square" and the id for a
// card the catalogue does not know); brighter with the accent border while selected.
class PreviewTile : public StyledButton {
    Q_OBJECT
public:
    PreviewTile(const QString& id, bool selected, QWidget* parent = nullptr);
    QString id() const { return m_id; }
    QString icon() const { return m_icon; }
    QString title() const { return m_title; }
    bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id, m_icon, m_title;
    bool m_selected;
};

// The Home pane's preview of the home tab: the cards placed as the tab places them, how many there
// are, the size the open panel takes for them, and for a selected card buttons that move it
// earlier or later or remove it. Edits "home.cards".
class HomePreview : public QWidget {
    Q_OBJECT
public:
    explicit HomePreview(QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    QStringList ids() const;
    std::optional<QString> selected() const { return m_selected; }
    // Selects the card, or clears the selection when it is the selected one.
    void press(const QString& id);
    void moveEarlier();
    void moveLater();
    void remove();

    HomeGrid* grid() const { return m_grid; }
    QLabel* slotsLabel() const { return m_slots; }
    QLabel* sizeLabel() const { return m_size; }
    QLabel* selectionLabel() const { return m_selection; }
    IslandButton* earlierButton() const { return m_earlier; }
    IslandButton* laterButton() const { return m_later; }
    IslandButton* removeButton() const { return m_remove; }

    // "Panel size W × H pt" for n cards of that size, by the home tab's grid.
    static QString panelSize(int count, double cardWidth, double cardHeight);
    static constexpr int kGridHeight = 170;

private:
    void store(const QStringList& ids);
    void refresh();
    Defaults& m_store;
    std::optional<QString> m_selected;
    HomeGrid* m_grid;
    QLabel* m_slots;
    QLabel* m_size;
    QLabel* m_selection;
    IslandButton* m_earlier;
    IslandButton* m_later;
    IslandButton* m_remove;
};
