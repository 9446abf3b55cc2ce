#pragma once

#include "ui/StyledButton.h"

#include <functional>
#include <optional>

class NotchModel;

// The header's battery capsule: the charge symbol and percentage; a click shows or hides the battery
// page.
class BatteryCapsule : public StyledButton {
    Q_OBJECT
public:
    struct Face {
        QString symbol; // the battery model's symbol for the charge
        bool plugged = false;
        int percent = 0;
    };
    // Where the capsule reads the battery; none shows a dash. Set by whoever owns the battery model.
    static std::function<std::optional<Face>()>& source();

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
