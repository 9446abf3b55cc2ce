#pragma once

#include "tools/MarkupModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class IslandButton;

// The editor: a toolbar of tools, colours, Undo, Copy and Save over the picture with its marks,
// drawn by dragging on it.
class MarkupView : public QWidget {
    Q_OBJECT
public:
    MarkupView(MarkupModel& model, std::function<void()> close, QWidget* parent = nullptr);
    // The same, keeping the document alive as long as the view.
    MarkupView(std::unique_ptr<MarkupModel> model, std::function<void()> close, QWidget* parent = nullptr);

    // The colour choices, in the toolbar's order.
    static const QList<QColor>& swatches();

    MarkupModel& model() const { return m_model; }
    MarkupCanvas* canvas() const { return m_canvas; }
    QAbstractButton* toolButton(MarkupTool tool) const;
    QList<QAbstractButton*> swatchButtons() const { return m_swatches; }
    QAbstractButton* undoButton() const { return m_undo; }
    IslandButton* copyButton() const { return m_copy; }
    IslandButton* saveButton() const { return m_save; }

private:
    void refresh();
    void place();

    std::unique_ptr<MarkupModel> m_owned;
    MarkupModel& m_model;
    std::function<void()> m_close;
    QWidget* m_area = nullptr;
    MarkupCanvas* m_canvas = nullptr;
    QList<QAbstractButton*> m_tools;
    QList<QAbstractButton*> m_swatches;
    QAbstractButton* m_undo = nullptr;
    IslandButton* m_copy = nullptr;
    IslandButton* m_save = nullptr;
    bool m_placed = false; // the canvas exists
};
