#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/base/Clock.h"

class Defaults;

// The modifier keys the hider looks at.
enum class HiderModifier { Shift = 1, Control = 2, Option = 4, Command = 8 };

// Where the hider's items live: a status bar whose items can be made wide enough to push the
// icons on their left off the screen.
class HiderStatusBar {
public:
    enum class Item { Arrow, Divider, Always };
    virtual ~HiderStatusBar() = default;
    // Whether items can be resized at all; without it the hider creates nothing.
    virtual bool resizableItems() const = 0;
    virtual void create(Item item, std::optional<double> length) = 0; // none: fits its content
    virtual void remove(Item item) = 0;
    virtual void setLength(Item item, double length) = 0;
    virtual void setArrow(const QString& symbol, const QString& description) = 0;
    // The arrow's frame on screen, when it has one.
    virtual std::optional<QRectF> arrowFrame() const = 0;
    // Pointer movement and modifier changes anywhere on the desktop; one of each at most.
    virtual void watchPointer(std::function<void(QPointF)> moved) = 0;
    virtual void unwatchPointer() = 0;
    virtual void watchModifiers(std::function<void(int modifiers)> changed) = 0;
    virtual void unwatchModifiers() = 0;
    // The modifiers held now, as HiderModifier bits.
    virtual int heldModifiers() const = 0;
    // Whether modifier changes of other programs may be read.
    virtual bool trusted() const = 0;
};

// Tucks status icons away behind a divider: an arrow, a divider and optionally an always-hidden
// divider, widened to hide what lies left of them. Linux trays cannot do this (their slots have a
// fixed size), so the shared hider's status bar says so and sync creates nothing.
class MenuBarHider : public QObject {
    Q_OBJECT
public:
    static MenuBarHider& shared();
    MenuBarHider(HiderStatusBar& bar, Defaults& defaults, QObject* parent = nullptr);

    // Creates or removes its items and monitors per the settings.
    void sync();
    // The arrow's action.
    void click();
    void setCollapsed(bool collapsed);
    void apply();
    void revealKey(int modifiers);
    // The hover rule for one pointer position.
    void pointerMoved(QPointF at);

    bool collapsed() const { return m_collapsed; }
    bool revealedAll() const { return m_revealedAll; }
    bool hasArrow() const { return m_arrow; }
    bool hasDivider() const { return m_divider; }
    bool hasAlways() const { return m_always; }
    bool hoverWatched() const { return m_hoverWatched; }
    bool keysWatched() const { return m_keysWatched; }

    static constexpr double kShown = 12;
    static constexpr double kHidden = 10000;

private:
    HiderStatusBar& m_bar;
    Defaults& m_defaults;
    bool m_arrow = false;
    bool m_divider = false;
    bool m_always = false;
    bool m_collapsed = false;
    bool m_revealedAll = false;
    bool m_hoverWatched = false;
    bool m_keysWatched = false;
    DelayedWorkHandle m_rehide;
};
