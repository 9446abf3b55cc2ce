#pragma once

#include "tools/PaletteModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class PaletteRows;

// The palette's content: the search field over the list of matching entries. It writes only the
// query; the keys that move, run or close are taken from the field before it sees them, and a
// choice is handed on, so whoever hosts the view closes it before the entry runs.
class PaletteView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 620, kHeight = 420, kRowHeight = 32, kRowGap = 2, kListInset = 6, kCorner = 16;

    explicit PaletteView(PaletteModel* model, QWidget* parent = nullptr);

    PaletteModel* model() const { return m_model; }
    QLineEdit* field() const { return m_field; }
    QScrollArea* list() const { return m_scroll; }
    QLabel* emptyText() const { return m_empty; }
    // Row i in the list's content coordinates, and the title as drawn there (elided to fit).
    QRect rowRect(int i) const;
    QString drawnTitle(int i) const;
    // Where the "return" mark of the selected row is drawn, in content coordinates.
    QRect returnRect() const;
    QWidget* rows() const;

signals:
    // An entry was chosen, by Return or Enter on the selection or by a click on its row.
    void chosen(const PaletteItem& item);
    // Escape was pressed.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void scrollToSelection();

    PaletteModel* m_model;
    QLineEdit* m_field;
    QScrollArea* m_scroll;
    PaletteRows* m_rows;
    QLabel* m_empty;
};
