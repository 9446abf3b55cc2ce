#pragma once

#include "ui/Card.h"

#include <optional>

class Net;
class PlainButton;
class Spinner;
class TextLine;
class WifiLevel;

// The home grid's network card: the Wi-Fi name and signal, the link details and addresses (the two
// addresses with copy buttons once known) and the speed test. Polls the network when shown.
class NetworkCard : public Card {
    Q_OBJECT
public:
    explicit NetworkCard(Net& n, QWidget* parent = nullptr);

    // The network's name: the SSID, else "Wi-Fi" with a signal, else "Not connected".
    static QString name(const std::optional<QString>& ssid, std::optional<int> rssi);
    // The share of the Wi-Fi symbol's bars filled: 2 × (rssi + 100) within 0…100, over 100.
    static double signalValue(std::optional<int> rssi);
    // "866 Mbps · 5 GHz": the rate cut to a whole number, the band when known.
    static std::optional<QString> linkText(std::optional<double> rate, const std::optional<QString>& band);

    // Whether an address row offers its copy button: a known address, not the model's "…" while
    // asking nor its "—" after a failed answer.
    static bool copyable(const std::optional<QString>& address);

    struct Row {
        TextLine* value = nullptr;
        QWidget* copy = nullptr; // the copy button, when the row has one
    };
    QString nameText() const;
    double shownSignal() const;
    // The detail rows in order: Signal, Link, Security, Local IP, Public IP.
    const QList<Row>& rows() const { return m_rows; }
    const PlainButton* speedButton() const { return m_speed; }
    const Spinner* spinner() const { return m_spinner; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    Net& m_n;
    TextLine* m_name;
    WifiLevel* m_level;
    QList<Row> m_rows;
    QList<std::optional<QString>> m_values;
    PlainButton* m_speed;
    Spinner* m_spinner;
};
