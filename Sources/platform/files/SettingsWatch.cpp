/*
 * Filters the store's change signal by key; the connection holds its own copies of the keys and
 * callback.
 */
#include "platform/files/SettingsWatch.h"

QMetaObject::Connection watchSettings(QObject* receiver, const QSet<QString>& keys, std::function<void()> react,
                                      Defaults& store) {
    return QObject::connect(&store, &Defaults::changed, receiver, [keys, react = std::move(react)](const QString& key) {
        if (keys.contains(key)) react();
    });
}
