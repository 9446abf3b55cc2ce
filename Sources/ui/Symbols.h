#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// The symbol names the program draws ("house.fill", "timer") and the Material Icons glyph that
// stands for each. Symbols are drawn with the icon font, one character per symbol; a name that is
// not in the table draws nothing.
namespace Symbols {

struct Entry {
    const char* symbol;   // the name code uses
    const char* material; // the Material Icons name of the glyph
    char32_t codepoint;   // its place in the icon font
};

// Every entry, sorted by symbol name.
const QList<Entry>& table();
const Entry* find(const QString& symbol);
bool contains(const QString& symbol);

// The icon font at a pixel size; the font file is loaded on first use.
QFont font(int pixelSize);
// Whether the icon font could be loaded (symbols draw nothing without it).
bool fontAvailable();
// The one character of the icon font for the symbol; empty for an unknown name.
QString glyph(const QString& symbol);
// Draws the symbol centred in rect.
void draw(QPainter& painter, const QString& symbol, const QRectF& rect, int pixelSize, const QColor& color);

} // namespace Symbols
