#pragma once

#include "lockscreen/LockFeed.h"
#include "platform/x11/KeyPanel.h"

#include <QDateTime>

class IslandButton;
class LockCards;
class TextLine;

// The lock-screen layout over the whole main screen: today's date and the big time as the moment
// it opened, the cards where the band will stand, and "Close" (Escape closes too).
class LockPreview : public KeyPanel {
    Q_OBJECT
public:
    // `screen` is the main screen's frame, `band` the band's frame on it (both global, y downwards).
    LockPreview(const QRect& screen, const QRectF& band, const QDateTime& now, LockFeed feed);

    LockCards* cards() const { return m_cards; }
    IslandButton* closeButton() const { return m_close; }
    QString dateText() const;
    QString timeText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TextLine* m_date;
    TextLine* m_time;
    LockCards* m_cards;
    IslandButton* m_close;
};
