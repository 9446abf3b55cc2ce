#include "lockscreen/LockPreview.h"

#include "lockscreen/LockCards.h"
#include "platform/x11/OverlayWindow.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include <cmath>

LockPreview::LockPreview(const QRect& screen, const QRectF& band, const QDateTime& now, LockFeed feed)
    : KeyPanel(OverlayWindow::kFlags), m_date(new TextLine({}, 20, QFont::DemiBold, Qt::white, this)),
      m_time(new TextLine({}, 150, QFont::Bold, Qt::white, this)), m_cards(new LockCards(std::move(feed), this)),
      m_close(new IslandButton(QStringLiteral("Close"), Look::white(0.13), this)) {
    setObjectName(QStringLiteral("LockPreview"));
    setWindowTitle(QStringLiteral("Lock Screen Preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    OverlayWindow::prepare(this);
    setGeometry(screen);
    const QDateTime local = now.toLocalTime();
    m_date->setFont(Look::font(20, QFont::DemiBold));
    m_date->setText(QLocale().toString(local.date(), QLocale::LongFormat));
    m_date->setAlignment(Qt::AlignHCenter);
    m_time->setFont(Look::font(150, QFont::Bold, Look::Design::Rounded));
    m_time->setText(LockCards::hourMinute(local));
    m_time->setAlignment(Qt::AlignHCenter);
    const int top = int(std::lround(screen.height() * 0.07));
    const int dateHeight = m_date->sizeHint().height();
    m_date->setGeometry(0, top, screen.width(), dateHeight);
    m_time->setGeometry(0, top + dateHeight, screen.width(), m_time->sizeHint().height());
    // Where the band will stand on the lock screen.
    m_cards->setGeometry(0, int(std::lround(band.top() - screen.top())), screen.width(), 150);
    m_close->move(30, 30);
    m_close->resize(m_close->sizeHint());
    connect(m_close, &IslandButton::clicked, this, &QWidget::close);
}

QString LockPreview::dateText() const { return m_date->text(); }

QString LockPreview::timeText() const { return m_time->text(); }

void LockPreview::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Look::black(0.85)); }

void LockPreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return void(close());
    KeyPanel::keyPressEvent(event);
}
