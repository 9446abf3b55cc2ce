#pragma once

#include "platform/files/Defaults.h"

#include <QLabel>

// "On" in green or "Off" in the secondary colour, after a Bool setting (false while it holds
// nothing and no default is registered); follows every change of it.
class StatusText : public QLabel {
    Q_OBJECT
public:
    explicit StatusText(const QString& key, QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    QString key() const { return m_key; }
    bool isOn() const { return m_store.boolValue(m_key); }
    QColor color() const;

private:
    void refresh();
    QString m_key;
    Defaults& m_store;
};
