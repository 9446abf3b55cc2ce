#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The face of a header button: a 12 px semibold symbol centred in 30 × 28, on a white capsule at 0.2
// while lit. Shared by the header buttons, the keep-awake button and More Actions.
struct HeaderIcon {
    QString icon;
    bool on = false;
    QColor tint = Qt::white;

    static constexpr int kWidth = 30;
    static constexpr int kHeight = 28;
    static constexpr int kSymbolSize = 14; // the icon font's glyphs run smaller than the text size

    void paint(QPainter& painter, const QRectF& rect) const;
};
