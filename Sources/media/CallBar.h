#pragma once

#include "media/Calls.h"

#include <QIcon>
#include <QTimer>
#include <QWidget>

class AudioDevices;
class IslandButton;
class QHBoxLayout;

// The bar of the call in progress, between the header and the body of the open panel: the call's
// application and how long the call has run, a microphone toggle and a button that brings the
// call's application to the front.
class CallBar : public QWidget {
    Q_OBJECT
public:
    explicit CallBar(const Calls::Call& call, QWidget* parent = nullptr);
    CallBar(const Calls::Call& call, AudioDevices& audio, Calls& calls, QWidget* parent = nullptr);

    const Calls::Call& call() const { return m_call; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What it shows.
    QString title() const;
    QString elapsed() const;
    IslandButton* micButton() const { return m_mic; }
    IslandButton* showButton() const { return m_show; }
    bool ticking() const { return m_tick.isActive(); }

    static constexpr int kHeight = 40;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncMic();
    QRect iconRect() const;
    QRect textRect() const;

    Calls::Call m_call;
    AudioDevices& m_audio;
    QIcon m_icon;
    QHBoxLayout* m_layout;
    IslandButton* m_mic;
    IslandButton* m_show;
    QTimer m_tick;
};
