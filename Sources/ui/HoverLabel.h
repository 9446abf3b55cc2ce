#pragma once

#include <QLabel>

// The one-line text of a hover card: 11 px semibold, never wrapped.
class HoverLabel : public QLabel {
    Q_OBJECT
public:
    explicit HoverLabel(const QString& text, QWidget* parent = nullptr);

    static constexpr int kFontSize = 11;
};
