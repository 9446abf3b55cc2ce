#pragma once

#include "platform/files/Defaults.h"
#include "ui/StyledButton.h"

class QPainter;

// The switch of a toggle row, bound to a Bool setting: it shows the stored value (or the registered
// default; `fallback` only where nothing is registered), a click stores the other value, and a
// change made anywhere else shows at once.
class ToggleControl : public StyledButton {
    Q_OBJECT
public:
    ToggleControl(const QString& key, bool fallback, QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    QString key() const { return m_key; }
    bool isOn() const;

    QSize sizeHint() const override { return {kWidth, kHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The switch as drawn, for switches bound to something other than one setting.
    static void drawSwitch(QPainter& p, const QRectF& bounds, bool on, bool down, bool enabled);

    static constexpr int kWidth = 34;
    static constexpr int kHeight = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    QString m_key;
    bool m_fallback;
    Defaults& m_store;
};
