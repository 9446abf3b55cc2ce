#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The entry points of the barcode module (ZBar), loaded on first use through EngineModule.
struct BarcodesTable {
    static constexpr int kVersion = 1;
    QList<QByteArray> (*read)(const QImage& image);
};
