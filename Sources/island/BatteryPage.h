#pragma once

#include <QWidget>

class Bar;
class Battery;
class Card;
class Devices;
class QVBoxLayout;
class TextLine;

// The battery page of the header: the charge with its bar and status line, the health figures
// with the power source, and the connected Bluetooth devices, in three cards side by side. Each
// showing reads the battery's health and asks BlueZ for the devices afresh.
class BatteryPage : public QWidget {
    Q_OBJECT
public:
    explicit BatteryPage(QWidget* parent = nullptr);
    BatteryPage(Battery& b, Devices& devices, QWidget* parent = nullptr);

    // What the cards show, for tests and snapshots.
    QString percentText() const;
    QString detailText() const;
    // The health card's values: Health, Cycles, Temperature, Power.
    QStringList healthValues() const;
    QStringList deviceLines() const;

    // "96 W adapter", "Adapter" without a wattage, "Battery" off the charger.
    static QString powerText(bool plugged, std::optional<int> adapterWatts);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void syncDevices();

    Battery& m_b;
    Devices& m_devices;
    Card* m_chargeCard;
    TextLine* m_percent;
    Bar* m_bar;
    TextLine* m_detail;
    QList<TextLine*> m_healthValues;
    QVBoxLayout* m_deviceList;
    QList<TextLine*> m_deviceLines;
};
