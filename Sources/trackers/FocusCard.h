#pragma once

#include "ui/Card.h"

class FocusModes;
class TextLine;

// The home dashboard's Focus card: the listed mode that is on with "Notifications are being held",
// or "No Focus on" with "Everything comes through". Its action opens the Focus tab.
class FocusCard : public Card {
    Q_OBJECT
public:
    FocusCard(FocusModes& modes, std::function<void()> open, QWidget* parent = nullptr);

    // The line shown: the mode's name with its symbol, or "No Focus on".
    TextLine* headline() const;
    TextLine* detail() const { return m_detail; }

private:
    void sync();
    FocusModes& m_modes;
    TextLine* m_modeLine = nullptr;
    TextLine* m_noneLine = nullptr;
    TextLine* m_detail = nullptr;
};
