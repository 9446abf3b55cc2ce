/*
 * Stacks the pill row over three buttons that act on the shared countdown. The order of the
 * buttons matters, because refresh turns the first one into pause or resume by its index. Changes
 * of the running state and of the model both lead to refresh, which also lays the peek out again,
 * as the pill's height comes from the model.
 */
#include "timer/TimerPeek.h"

#include "core/NotchModel.h"
#include "timer/Countdown.h"
#include "ui/PeekButton.h"

#include <algorithm>

namespace {

constexpr double kGap = 10;

} // namespace

TimerPeek::TimerPeek(NotchModel& model, const std::function<QWidget*(QWidget* parent)>& pillRow, QWidget* parent)
    : QWidget(parent), m_model(model) {
    m_pill = pillRow(this);
    Countdown* t = &Countdown::shared();
    m_buttons = {new PeekButton(
                     "pause.fill", tr("Pause"), 13, [t] { t->toggle(); }, this),
                 new PeekButton(
                     "goforward.60", tr("Add a minute"), 13, [t] { t->addMinute(); }, this),
                 new PeekButton(
                     "stop.fill", tr("Stop"), 13, [t] { t->stop(); }, this)};
    connect(t, &Countdown::runningChanged, this, &TimerPeek::refresh);
    connect(&m_model, &NotchModel::changed, this, &TimerPeek::refresh);
    refresh();
}

void TimerPeek::refresh() {
    const bool running = Countdown::shared().running();
    m_buttons[0]->setSymbol(running ? "pause.fill" : "play.fill");
    m_buttons[0]->setToolTip(running ? tr("Pause") : tr("Resume"));
    m_buttons[0]->setAccessibleName(m_buttons[0]->toolTip());
    layout();
    update();
}

void TimerPeek::resizeEvent(QResizeEvent*) { layout(); }

void TimerPeek::layout() {
    const double pill = m_model.pillHeight();
    m_pill->setGeometry(0, 0, width(), int(pill));
    const QSize b = m_buttons[0]->sizeHint();
    // Three buttons of the first one's size and two gaps, centred: 30 wide each, they take 110.
    const double row = 3 * b.width() + 2 * kGap;
    double x = (width() - row) / 2;
    // Eight pixels above the bottom, but in a short peek no higher than the pill's lower edge.
    const double y = std::max(pill, height() - 8.0 - b.height());
    for (auto* button : m_buttons) {
        button->move(int(x), int(y));
        x += b.width() + kGap;
    }
}
