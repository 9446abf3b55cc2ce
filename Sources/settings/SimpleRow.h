#pragma once

#include "core/NamedColor.h"

#include <QWidget>

class RowHeader;
class TextBlock;

// A read-only status line of a live row: the row header with a value text at its right end.
class SimpleRow : public QWidget {
    Q_OBJECT
public:
    SimpleRow(const QString& icon, NamedColor color, const QString& title, const QString& subtitle,
              const QString& value, QWidget* parent = nullptr);

    RowHeader* header() const { return m_header; }
    TextBlock* value() const { return m_value; }

private:
    RowHeader* m_header = nullptr;
    TextBlock* m_value = nullptr;
};
