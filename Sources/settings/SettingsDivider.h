#pragma once

#include <QWidget>

// A one-pixel separator line. Horizontal ones start `inset` pixels from the leading edge and run to
// the trailing one; vertical ones take the full height.
class SettingsDivider : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDivider(Qt::Orientation orientation, int inset = 0, QWidget* parent = nullptr);

    int inset() const { return m_inset; }
    Qt::Orientation orientation() const { return m_orientation; }
    // Where the line is drawn, in the divider's own coordinates.
    QRect lineRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    int m_inset;
};
