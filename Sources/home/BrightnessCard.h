#pragma once

#include "home/Displays.h"
#include "ui/Card.h"

#include <QPointer>
#include <functional>
#include <optional>

class IslandSlider;
class QVBoxLayout;
class TextBlock;
class TextLine;

// The home grid's brightness card: a slider for the built-in screen ("This Mac") and, with
// "displays.ddc" on, one per external monitor that answers DDC/CI, or a line saying why there is
// none. The levels are read each time the card is shown; it does not poll.
class BrightnessCard : public Card {
    Q_OBJECT
public:
    // How the built-in screen is read and set; the backlight unless replaced.
    struct BuiltIn {
        std::function<std::optional<double>()> get;
        std::function<void(double)> set;
    };
    static BuiltIn backlight();

    explicit BrightnessCard(Displays& displays, QWidget* parent = nullptr);
    BrightnessCard(Displays& displays, BuiltIn builtIn, QWidget* parent = nullptr);

    static constexpr auto kNoExternal = "No external display that answers DDC";
    static constexpr auto kTurnOn = "Turn on Display Controls in Settings › Displays for external monitors";

    // The rows' titles from the top ("This Mac" first), and the note under them (empty when none).
    QStringList rowTitles() const;
    QString note() const;
    IslandSlider* slider(int row) const;
    double builtInLevel() const { return m_builtInLevel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QWidget* widget;
        TextLine* title;
        IslandSlider* slider;
    };
    Row row(const QString& title, const QString& symbol, double level, std::function<void(double)> set);
    void rebuild();
    void refresh();

    Displays& m_displays;
    BuiltIn m_builtIn;
    double m_builtInLevel = 0.5;
    QList<Displays::External> m_externals;
    Displays::Levels m_levels;
    Row m_builtInRow;
    QVBoxLayout* m_externalRows;
    TextBlock* m_note;
};
