#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class SimpleRow;

// The AirPods state and the Wi-Fi network, live. Each time the rows come on screen they ask for
// fresh Bluetooth and network state; the lines follow what those publish.
class ConnectivityRows : public QWidget {
    Q_OBJECT
public:
    // What the rows read, lent by the composition root.
    struct Source {
        std::function<QString()> airPods;
        std::function<std::optional<QString>()> ssid;
        // Asks the devices and the network for fresh state.
        std::function<void()> refresh;
        // Calls back on the receiver whenever either model publishes.
        std::function<void(QObject* receiver, std::function<void()> changed)> watch;
    };

    explicit ConnectivityRows(Source source, QWidget* parent = nullptr);

    SimpleRow* airPodsRow() const { return m_airPods; }
    SimpleRow* wifiRow() const { return m_wifi; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void update();

    Source m_source;
    SimpleRow* m_airPods = nullptr;
    SimpleRow* m_wifi = nullptr;
};
