#pragma once

#include "notifications/BannerMirror.h"

#include <QWidget>

class IslandButton;
class NotchModel;
class QLineEdit;
class QVBoxLayout;

// The full banner island of one mirrored notification: its icon, application, time, title and
// body, then a reply field and Send for a Messages banner, Open for any other, and Dismiss. The
// keyboard is taken only when the user clicks into the reply field, never when a banner comes up.
class BannerView : public QWidget {
    Q_OBJECT
public:
    explicit BannerView(const BannerMirror::Banner& banner, QWidget* parent = nullptr);
    BannerView(const BannerMirror::Banner& banner, BannerMirror& mirror, NotchModel& island, QWidget* parent = nullptr);
    const BannerMirror::Banner& banner() const { return m_banner; }

    // Brings the banner's application forward when one of that name runs.
    void open();
    // Sends the trimmed reply to the banner's title and closes the banner; an empty reply does
    // nothing.
    void send();

    // The parts, for tests: the reply field and Send exist only for a message, Open only for others.
    QWidget* header() const { return m_header; }
    QLineEdit* replyField() const { return m_field; }
    IslandButton* sendButton() const { return m_send; }
    IslandButton* openButton() const { return m_open; }
    IslandButton* dismissButton() const { return m_dismiss; }

    static constexpr int kSide = 22;
    static constexpr int kBelowNotch = 8;
    static constexpr int kBottom = 14;

protected:
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBelowNotch();

    BannerMirror::Banner m_banner;
    BannerMirror& m_mirror;
    NotchModel& m_island;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_header = nullptr;
    QLineEdit* m_field = nullptr;
    IslandButton* m_send = nullptr;
    IslandButton* m_open = nullptr;
    IslandButton* m_dismiss = nullptr;
};
