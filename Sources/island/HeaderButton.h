#pragma once

#include "island/HeaderIcon.h"
#include "platform/base/Clock.h"
#include "ui/StyledButton.h"

#include <QPoint>
#include <functional>

class HoverCard;

// A header button: the icon face, a click that taps and runs `action`, an optional long press, and
// its help text as a hover label after 0.45 s (per "header.hoverLabels").
class HeaderButton : public StyledButton {
    Q_OBJECT
public:
    // When the hover label may show: on labeled buttons unless the mode is "None", only with
    // "All Buttons" (the keep-awake button and More Actions), or never.
    enum class Label { Labeled, AllButtonsOnly, Never };

    HeaderButton(const QString& icon, bool on, const QColor& tint, const QString& help, std::function<void()> longPress,
                 bool labeled, std::function<void()> action, QWidget* parent = nullptr);

    static constexpr double kLabelDelay = 0.45;
    static constexpr double kLongPressSeconds = 0.5;
    static constexpr int kLongPressSlop = 10;

    // Whether a label of that rule shows in the hover-label mode; any unknown mode is "Some Buttons".
    static bool labelShown(Label rule, const QString& mode);

    HeaderIcon face() const { return m_face; }
    void setFace(const HeaderIcon& face);
    QString help() const { return m_help; }
    void setHelp(const QString& help);
    void setLabelRule(Label rule);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setLongPress(std::function<void()> longPress) { m_longPress = std::move(longPress); }
    // Off for menus, whose entries play no haptic either.
    void setTapsOnClick(bool taps) { m_taps = taps; }
    HoverCard* label() const { return m_label; }

    QSize sizeHint() const override { return {HeaderIcon::kWidth, HeaderIcon::kHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void syncLabel();
    void recognizeLongPress();
    void cancelLongPress();

    HeaderIcon m_face;
    QString m_help;
    std::function<void()> m_longPress;
    std::function<void()> m_action;
    Label m_rule;
    bool m_taps = true;
    HoverCard* m_label;
    DelayedWorkHandle m_pressWork;
    QPoint m_pressAt;
    bool m_longPressed = false;
};
