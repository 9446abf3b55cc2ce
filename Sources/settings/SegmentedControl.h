#pragma once

#include "platform/files/Defaults.h"

#include <QStringList>
#include <QWidget>

// The segmented picker of a segmented row: one segment per option, the stored one lit; a click on
// a segment stores its text. A stored value that is no option lights none and is never rewritten.
// At its ideal width every segment is as wide as the widest text; stretched, they share the width.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    SegmentedControl(const QString& key, const QStringList& options, const QString& fallback, QWidget* parent = nullptr,
                     Defaults& store = Defaults::shared());

    QString key() const { return m_key; }
    QStringList options() const { return m_options; }
    QString value() const;
    // The lit segment, -1 for a value that is no option.
    int selectedIndex() const;
    QRect segmentRect(int index) const;
    void choose(int index);
    // Whether the control takes all the width it is given (stacked under its title).
    void setStretched(bool stretched);
    bool stretched() const { return m_stretched; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 22;
    static constexpr int kSegmentPadding = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont textFont() const;
    double widestText() const;
    int segmentAt(QPoint pos) const;

    QString m_key;
    QStringList m_options;
    QString m_fallback;
    Defaults& m_store;
    bool m_stretched = false;
    int m_pressed = -1;
};
