#pragma once

#include "ui/StyledButton.h"

class NotchModel;

// The header's battery capsule: the charge symbol and percentage; a click shows or hides the battery
// page.
class BatteryCapsule : public StyledButton {
    Q_OBJECT
public:
    explicit BatteryCapsule(NotchModel& model, QWidget* parent = nullptr);

    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 32;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    NotchModel& m_model;
};
