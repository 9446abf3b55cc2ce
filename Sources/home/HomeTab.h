#pragma once

#include <QStringList>
#include <QWidget>

class Defaults;
class HomeGrid;

// The panel tab of the home dashboard: the user's grid of cards ("home.cards"), laid out by
// HomeLayout with 14 px between cells and rebuilt when the list or "home.columns" changes.
class HomeTab : public QWidget {
    Q_OBJECT
public:
    explicit HomeTab(QWidget* parent = nullptr);

    HomeGrid* grid() const { return m_grid; }
    // The ids that "home.cards" lists now (its default when unset).
    static QStringList ids(const Defaults& store);

    static constexpr auto kDefault = "audio,weather,battery,system,network";
    static constexpr double kSpacing = 14;

private:
    void refresh();
    HomeGrid* m_grid;
};
