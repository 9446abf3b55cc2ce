#pragma once

#include "core/NotchModel.h"
#include "ui/SymbolButton.h"

#include <QWidget>

#include <functional>

class Bars;
class CollapsedView;
class Scrubber;

// The plain icon button of both peeks: a tap, then the action.
class PeekButton : public SymbolButton {
    Q_OBJECT
public:
    PeekButton(const QString& icon, const QString& help, int size, std::function<void()> action,
               QWidget* parent = nullptr);
};

// The music peek's transport row, spread over the width: favourite or bookmark, previous, play,
// next, output.
class PeekControls : public QWidget {
    Q_OBJECT
public:
    explicit PeekControls(QWidget* parent = nullptr);
    QList<SymbolButton*> buttons() const { return m_buttons; }

private:
    void refresh();
    QList<SymbolButton*> m_buttons;
};

// The hover peek of the closed island: a small player for music, or the pill with pause, add a
// minute and stop for a timer.
class PeekView : public QWidget {
    Q_OBJECT
public:
    PeekView(Activity::Kind kind, QWidget* parent = nullptr);
    Activity::Kind kind() const { return m_kind; }

    // Music: the player's rectangle and the artwork square inside it.
    QRectF playerRect() const;
    QRectF artworkRect() const;
    double artworkRadius() const;
    QString titleText() const;
    QColor tint() const;
    bool glows() const;
    QList<SymbolButton*> buttons() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutMusic();
    void layoutTimer();
    void refresh();
    double top() const;

    Activity::Kind m_kind;
    NotchModel& m_model;
    CollapsedView* m_pill = nullptr;
    QList<SymbolButton*> m_timerButtons;
    Bars* m_bars = nullptr;
    Scrubber* m_scrubber = nullptr;
    PeekControls* m_controls = nullptr;
    QImage m_shadow;
    QString m_shadowKey;
};
