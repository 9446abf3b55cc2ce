/*
 * Hands DynamicRows one widget factory for each of three row names. Each factory fills a Source
 * with small functions that read or refresh the shared models, then passes it to a new row widget,
 * so the widget is lent its data instead of being tied to the models here. The models are looked
 * up when such a function is called, not at registration.
 */
#include "app/NetworkRowRegistrations.h"

#include "monitors/Devices.h"
#include "monitors/Net.h"
#include "monitors/Spaces.h"
#include "settings/ConnectivityRows.h"
#include "settings/DynamicRows.h"
#include "settings/NetworkTotalsRows.h"
#include "settings/SpacesRows.h"

void registerNetworkRows() {
    DynamicRows::add(QStringLiteral("connectivityStatus"), [](QWidget* parent) {
        ConnectivityRows::Source source;
        source.airPods = [] { return Devices::shared().airPods(); };
        source.ssid = [] { return Net::shared().ssid(); };
        source.refresh = [] {
            Devices::shared().refresh();
            Net::shared().poll();
        };
        // The receiver is the context of both connections, so Qt drops them when it is destroyed
        // and changed is not called afterwards.
        source.watch = [](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&Devices::shared(), &Devices::changed, receiver, changed);
            QObject::connect(&Net::shared(), &Net::changed, receiver, changed);
        };
        return new ConnectivityRows(source, parent);
    });
    DynamicRows::add(QStringLiteral("networkTotals"), [](QWidget* parent) {
        NetworkTotalsRows::Source source;
        source.totals = [](const QString& period) {
            // The totals are copied into the row's own type, down before up.
            const Net::Totals t = Net::shared().totals(period);
            return NetworkTotalsRows::Totals{t.down, t.up};
        };
        source.watch = [](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&Net::shared(), &Net::changed, receiver, changed);
        };
        return new NetworkTotalsRows(source, parent);
    });
    DynamicRows::add(QStringLiteral("currentSpace"), [](QWidget* parent) {
        SpacesRows::Source source;
        source.currentName = [] { return Spaces::currentName(); };
        source.count = [] { return int(Spaces::spaces().size()); };
        return new SpacesRows(source, parent);
    });
}
