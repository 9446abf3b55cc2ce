#pragma once

#include <QColor>
#include <QSlider>

// A horizontal slider over a range of real numbers, drawn for the island: a thin capsule track,
// filled in the tint up to the knob, and a white knob. A press anywhere on the track jumps there
// and drags from there; the wheel is left to what holds the slider (a list scrolls on). `moved`
// reports the user's changes only, never setValue's.
class IslandSlider : public QSlider {
    Q_OBJECT
public:
    enum class Size { Regular, Small };

    IslandSlider(double minimum, double maximum, QWidget* parent = nullptr);

    double value() const;
    // Shows a value from the model; says nothing through `moved`.
    void setValue(double value);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    void setControlSize(Size size);

    // The value a press at x (in the slider's coordinates) picks, and where the knob's centre
    // sits for a value.
    double valueAt(double x) const;
    double position(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kSteps = 1000;

signals:
    void moved(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double knob() const;
    int step(double value) const;

    double m_minimum, m_maximum;
    QColor m_tint;
    Size m_size = Size::Regular;
    bool m_showing = false;
};
