#pragma once

#include "ui/Card.h"

#include <QList>

class Devices;
class QVBoxLayout;
class TextLine;

// The connected Bluetooth devices on the home grid, every one by name, or "Nothing connected".
// Coming on screen asks BlueZ again in the background.
class DevicesCard : public Card {
    Q_OBJECT
public:
    explicit DevicesCard(Devices& devices, QWidget* parent = nullptr);

    // The texts shown, top to bottom.
    QStringList lines() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    Devices& m_devices;
    QVBoxLayout* m_list;
    QList<TextLine*> m_lines;
};
