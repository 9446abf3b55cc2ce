#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

// The settings window's own colours and measures, over the island's look table.
namespace SettingsLook {

// Behind the detail area, and behind the sidebar.
QColor windowBackground();
QColor sidebarBackground();
// Hairlines between rows, under fold headers and beside the sidebar.
QColor separator();
// The dark palette the whole window is drawn with, whatever the desktop's colour scheme.
QPalette palette();

// One line of plain text in a pixel size, weight and colour (wrapping text is a TextBlock). It takes
// no clicks, so rows and buttons around it do.
QLabel* label(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent = nullptr);

// The insets of every settings row.
constexpr int kRowHorizontal = 12;
constexpr int kRowVertical = 9;
inline QMargins rowPadding() { return {kRowHorizontal, kRowVertical, kRowHorizontal, kRowVertical}; }

// Row dividers start this far in when the row below has an icon, and this far when it has none.
constexpr int kDividerWithIcon = 52;
constexpr int kDividerWithoutIcon = 12;

} // namespace SettingsLook
