#pragma once

#include "platform/files/Defaults.h"
#include "ui/StyledButton.h"

#include <QList>
#include <QWidget>

class TextBlock;

// "Mascot": the figure shown beside the Pomodoro countdown, with twelve round choices. A press
// stores the choice under "timer.mascot" at once; the choice that equals the stored text exactly
// wears an orange ring.
class MascotRow : public QWidget {
    Q_OBJECT
public:
    explicit MascotRow(QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    struct Choice {
        QString stored;
        QString shown;
    };
    static const QList<Choice>& choices();
    // The stored text, the T-rex when there is none.
    QString current() const;

    TextBlock* currentText() const { return m_current; }
    QList<StyledButton*> buttons() const { return m_buttons; }
    // Whether the choice's button wears the ring now.
    bool ringed(int index) const;

private:
    void refresh();

    Defaults& m_store;
    TextBlock* m_current;
    QList<StyledButton*> m_buttons;
};
