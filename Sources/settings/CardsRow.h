#pragma once

#include "platform/files/Defaults.h"
#include "ui/StyledButton.h"

#include <QList>
#include <QWidget>

// One card of a cards row: the swatch with its sample ("Aa" for panel looks, the pointer arrow
// otherwise), the title and, in described rows, the description. The selected card has the
// accent border.
class LookCard : public StyledButton {
    Q_OBJECT
public:
    LookCard(const QString& title, const QString& description, bool described, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString description() const { return m_description; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // The border around the swatch: the accent 2 px wide when selected, a faint 1 px one otherwise.
    QColor borderColor() const;
    double borderWidth() const { return m_selected ? 2 : 1; }
    double swatchHeight() const { return m_described ? 56 : 46; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_description;
    bool m_described;
    bool m_selected = false;
};

// A row that picks one named look from a grid of cards: options are "Title|Description" (a text
// without "|" is a title alone). With descriptions the grid has 2 columns, otherwise 4. A click
// stores the card's title under the key.
class CardsRow : public QWidget {
    Q_OBJECT
public:
    CardsRow(const QString& key, const QStringList& options, const QString& fallback, QWidget* parent = nullptr,
             Defaults& store = Defaults::shared());

    QString value() const;
    bool described() const { return m_described; }
    int columns() const { return m_described ? 2 : 4; }
    const QList<LookCard*>& cards() const { return m_cards; }

    // Whether any option carries a non-empty description.
    static bool isDescribed(const QStringList& options);

private:
    void refresh();
    QString m_key;
    QString m_fallback;
    Defaults& m_store;
    bool m_described;
    QList<LookCard*> m_cards;
};
