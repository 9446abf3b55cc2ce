/*
 * Shows a call as a bar with icon, name, running time and two buttons. The layout places only the
 * buttons; paintEvent() draws the rest into the room they leave, which textRect() measures from
 * the microphone button's left edge. The microphone button follows the audio model's state, and a
 * timer repaints the running time once a second while the bar is shown.
 */
#include "media/CallBar.h"

#include "core/ClockText.h"
#include "media/AudioDevices.h"
#include "platform/base/Clock.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPadding = 12;
constexpr int kSpacing = 10;
constexpr int kIconSize = 24;
constexpr int kPhoneGlyph = 16;
constexpr double kCorner = 12;
constexpr double kBackgroundOpacity = 0.12;
constexpr int kTitleFont = 12;
constexpr int kTimeFont = 11;
constexpr double kLineSpacing = 1;
} // namespace

CallBar::CallBar(const Calls::Call& call, QWidget* parent)
    : CallBar(call, AudioDevices::shared(), Calls::shared(), parent) {}

CallBar::CallBar(const Calls::Call& call, AudioDevices& audio, Calls& calls, QWidget* parent)
    : QWidget(parent), m_call(call), m_audio(audio), m_icon(Calls::icon(call.appID)), m_layout(new QHBoxLayout(this)),
      m_mic(new IslandButton(QString(), this)), m_show(new IslandButton(QStringLiteral("Show"), this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setAccessibleName(title());

    m_layout->setContentsMargins(kPadding, 0, kPadding, 0);
    m_layout->setSpacing(kSpacing);
    // Keeps the icon's place free; iconRect() starts at the same kPadding.
    m_layout->addSpacing(kIconSize);
    m_layout->addStretch(1); // the name and the running time are drawn here
    m_layout->addWidget(m_mic, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_show, 0, Qt::AlignVCenter);

    // The click only asks the model. The button changes when micMutedChanged arrives, so a mute
    // that fails leaves it showing the real state.
    connect(m_mic, &QAbstractButton::clicked, &m_audio, &AudioDevices::toggleMic);
    connect(m_show, &QAbstractButton::clicked, &calls, &Calls::showApp);
    connect(&m_audio, &AudioDevices::micMutedChanged, this, &CallBar::syncMic);
    syncMic();

    m_tick.setInterval(1000);
    // Only the text changes with time, so the icon and buttons are left out of the repaint.
    connect(&m_tick, &QTimer::timeout, this, [this] { update(textRect()); });
}

QString CallBar::title() const { return m_call.name + QStringLiteral(" call"); }

// Worked out from the call's start each time instead of counting ticks, so late ticks or a hidden
// bar cause no drift. 90500 ms gives 90.5 s.
QString CallBar::elapsed() const { return clockText(m_call.since.msecsTo(now()) / 1000.0); }

// The text names what a click will do, while symbol and color show the present state: a muted
// microphone has a red, slashed symbol beside "Unmute".
void CallBar::syncMic() {
    const bool muted = m_audio.micMuted();
    m_mic->setText(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
    m_mic->setSymbol(muted ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"));
    m_mic->setLabelColor(Look::named(muted ? NamedColor::Red : NamedColor::Gray));
    // "Mute" and "Unmute" differ in width; dropping the cached sizes makes the layout place the
    // buttons anew, and textRect() follows.
    m_layout->invalidate();
}

// The drawn name adds nothing to this width, so a long one is elided instead of widening the bar.
QSize CallBar::sizeHint() const { return {m_layout->sizeHint().width(), kHeight}; }

QSize CallBar::minimumSizeHint() const { return {m_layout->minimumSize().width(), kHeight}; }

QRect CallBar::iconRect() const { return {kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize}; }

QRect CallBar::textRect() const {
    // QRect::right() is the last pixel inside, hence the 1: 12 + 24 - 1 = 35, and the text starts
    // at 35 + 1 + 10 = 46.
    const int left = iconRect().right() + 1 + kSpacing;
    const int right = m_mic->geometry().left() - kSpacing;
    // In a very narrow bar the button can lie left of the text's start; the width then stays 0
    // instead of going negative.
    return {left, 0, std::max(0, right - left), height()};
}

void CallBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    const QColor green = Look::named(NamedColor::Green);
    p.fillPath(background, Look::withOpacity(green, kBackgroundOpacity));

    if (!m_icon.isNull())
        m_icon.paint(&p, iconRect());
    else
        Symbols::draw(p, QStringLiteral("phone.fill"), iconRect(), kPhoneGlyph, green);

    const QRectF text = textRect();
    const QFont titleFont = Look::sized(font(), kTitleFont, QFont::DemiBold);
    const QFont timeFont = Look::sized(font(), kTimeFont);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double timeHeight = QFontMetricsF(timeFont).height();
    // Centers both lines as one block: in a height of 48, lines of 15 and 13 with the gap of 1
    // start at 9.5.
    const double top = text.top() + (text.height() - titleHeight - kLineSpacing - timeHeight) / 2;
    p.setFont(titleFont);
    p.setPen(Look::primaryText());
    const QRectF titleRect(text.left(), top, text.width(), titleHeight);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(titleFont).elidedText(title(), Qt::ElideRight, titleRect.width()));
    p.setFont(timeFont);
    p.setPen(green);
    // Unlike QRect, QRectF::bottom() is top plus height, so no 1 is added here.
    Look::drawTabular(p, QRectF(text.left(), titleRect.bottom() + kLineSpacing, text.width(), timeHeight), elapsed(),
                      Qt::AlignLeft);
}

void CallBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_tick.start();
}

void CallBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_tick.stop();
}
