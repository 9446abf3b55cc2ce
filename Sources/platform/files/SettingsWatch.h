#pragma once

#include "platform/files/Defaults.h"

#include <QMetaObject>
#include <QSet>
#include <QString>
#include <functional>

// Runs `react` in the receiver's context whenever one of the keys changes in the store; ends with
// the receiver. Views bind their settings with it.
QMetaObject::Connection watchSettings(QObject* receiver, const QSet<QString>& keys, std::function<void()> react,
                                      Defaults& store = Defaults::shared());
