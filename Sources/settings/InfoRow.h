#pragma once

#include "settings/SettingsData.h"

#include <QWidget>

class TextBlock;

// A read-only note line: the row's symbol in blue in an 18 px column, then its title in the
// secondary colour, wrapping; no subtitle and no tile. Brings the row insets.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    explicit InfoRow(const Row& row, QWidget* parent = nullptr);

    TextBlock* text() const { return m_text; }

private:
    TextBlock* m_text;
};
