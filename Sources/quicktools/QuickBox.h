#pragma once

#include <QColor>
#include <QWidget>

class QAbstractScrollArea;
class QHBoxLayout;
class QLineEdit;

// The rounded, faintly lit box the quick tools put their fields in; its row layout holds the
// content inside the inset.
class QuickBox : public QWidget {
    Q_OBJECT
public:
    QuickBox(double radius, int inset, const QColor& fill, QWidget* parent = nullptr);
    QHBoxLayout* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QColor m_fill;
    QHBoxLayout* m_row;
};

// A frameless text field or editor on a clear background, in white text with a faint prompt.
void styleQuickField(QLineEdit* field, const QFont& font);
void styleQuickEditor(QAbstractScrollArea* editor, const QFont& font);
