#pragma once

#include "platform/files/Defaults.h"

#include <QWidget>

class PickerControl;
class SymbolButton;

// A sound row's menu of sound names with a button that plays the chosen one; the button is off
// while "None" is chosen.
class SoundControl : public QWidget {
    Q_OBJECT
public:
    SoundControl(const QString& key, const QString& fallback, QWidget* parent = nullptr,
                 Defaults& store = Defaults::shared());

    PickerControl* menu() const { return m_menu; }
    SymbolButton* playButton() const { return m_play; }
    void preview();

    // The fifteen built-in names, "None" first.
    static const QStringList& builtInNames();
    // The names a row offers: the fifteen, after the row's default when it is not one of them.
    static QStringList options(const QString& fallback);

private:
    void refresh();
    QString m_key;
    QString m_fallback;
    Defaults& m_store;
    PickerControl* m_menu;
    SymbolButton* m_play;
};
