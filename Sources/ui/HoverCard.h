#pragma once

#include "platform/base/Clock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class QVariantAnimation;

// A small dark card that hangs below an anchor widget once the pointer has rested on the anchor for
// `delay`, stays while the pointer is over the anchor or the card, and goes 0.15 s after it has left
// both. The card's content is built afresh each time it shows. `enabled` only decides whether the
// card is drawn; the hover state runs the same either way. Lives as long as its anchor.
class HoverCard : public QObject {
    Q_OBJECT
public:
    // Builds the content widget inside the given frame; nullptr shows no card.
    using Content = std::function<QWidget*(QWidget* parent)>;

    HoverCard(QWidget* anchor, double delay, Content content, bool enabled = true);
    ~HoverCard() override;

    static constexpr double kHideDelay = 0.15;
    static constexpr double kFadeSeconds = 0.12;
    // The card's top-right corner sits this far below the anchor's top-right corner.
    static constexpr int kDrop = 36;

    double delay() const { return m_delay; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setContent(Content content) { m_content = std::move(content); }

    bool overAnchor() const { return m_overAnchor; }
    bool overCard() const { return m_overCard; }
    bool shown() const { return m_shown; }
    // A show or hide is scheduled.
    bool pending() const { return m_work && !m_work->cancelled() && !m_work->done(); }
    // The card frame while it is drawn (also while it fades out); nullptr otherwise.
    QWidget* card() const { return m_card; }

    // Hides the card now (the anchor's click has opened what the card summarises); it shows again
    // only after the pointer has left the anchor and the card and come back.
    void dismiss();
    bool dismissed() const { return m_dismissed; }

    // The pointer moved onto or off the anchor or the card; the event filters call these.
    void setOverAnchor(bool over);
    void setOverCard(bool over);

    // Card contents other parts of the program supply, by id ("stats", "volume").
    static void registerContent(const QString& id, Content content);
    static Content content(const QString& id);

signals:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void setShown(bool shown);
    void syncCard();
    void placeCard();
    void dropCard();

    QPointer<QWidget> m_anchor;
    double m_delay;
    Content m_content;
    bool m_enabled;
    bool m_overAnchor = false;
    bool m_overCard = false;
    bool m_shown = false;
    bool m_dismissed = false;
    DelayedWorkHandle m_work;
    QPointer<QWidget> m_card;
    QPointer<QVariantAnimation> m_fade;
};
