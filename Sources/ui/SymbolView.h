#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

// A symbol drawn in one colour, centred in a fixed frame; it takes no clicks, so a row around it
// gets them.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& symbol, int pixelSize, const QColor& color, QSize frame, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }
    // Turns the symbol about its centre, in degrees (clockwise positive).
    void setRotation(double degrees);
    double rotation() const { return m_rotation; }

    QSize sizeHint() const override { return m_frame; }
    QSize minimumSizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_pixelSize;
    QColor m_color;
    QSize m_frame;
    double m_rotation = 0;
};
