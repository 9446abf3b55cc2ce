#pragma once

#include <QWidget>

// The translate tab. Linux has no system translation service, so it says so; text handed over in
// "translate.incoming" is left stored, untouched.
class TranslateTab : public QWidget {
    Q_OBJECT
public:
    explicit TranslateTab(QWidget* parent = nullptr);

    static QString unavailableText();
};
