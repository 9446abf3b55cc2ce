#pragma once

#include "settings/SettingsData.h"

#include <QWidget>

class QLabel;

// A read-only note line: the row's symbol in blue in an 18 px column, then its title in the
// secondary colour, wrapping; no subtitle and no tile. Brings the row insets.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    explicit InfoRow(const Row& row, QWidget* parent = nullptr);

    QLabel* text() const { return m_text; }

private:
    QLabel* m_text;
};
