#pragma once

#include <QWidget>

// A borderless floating panel that may take the keyboard: the base of every panel that receives
// keys or text. Its creator chooses level and behaviour with further flags.
class KeyPanel : public QWidget {
    Q_OBJECT
public:
    explicit KeyPanel(Qt::WindowFlags extra = {}, QWidget* parent = nullptr);

    static constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint;

    // Above other windows, on every desktop and out of the taskbar, from the next time it is shown.
    void setFloating(bool floating);
    bool floating() const { return m_floating; }
    // Raises the panel and gives it the keyboard.
    void bringForward();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_floating = false;
};
