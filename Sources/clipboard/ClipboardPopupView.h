#pragma once

#include <QWidget>
#include <functional>

// The clipboard history as the menu-bar popup shows it: the clipboard tab on a dark rounded card.
class ClipboardPopupView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 500;
    explicit ClipboardPopupView(std::function<void()> done, QWidget* parent = nullptr);

signals:
    void hidden();

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;
};
