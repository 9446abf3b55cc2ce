/*
 * Shows the mirror's history as painted rows under a count and a Clear button, or a placeholder
 * when there is none. Rows are not updated in place: a change of the history or of the mirror
 * setting runs rebuild(), which drops the old rows and makes new ones from the mirror's list.
 * Clicks go the other way, as calls on the mirror. The list and the placeholder are never meant to
 * show together, and rebuild() is the one place that switches between them.
 */
#include "notifications/NotificationsTab.h"

#include "platform/base/Clock.h"
#include "platform/base/DayFormat.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/IslandButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/Symbols.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One banner of the history: icon, title, how long ago, two lines of body.
class BannerRow : public QWidget {
public:
    BannerRow(const BannerMirror::Banner& banner, BannerMirror& mirror, QWidget* parent)
        : QWidget(parent), m_banner(banner), m_mirror(mirror), m_icon(banner.icon()) {
        setCursor(Qt::PointingHandCursor);
        // The fixed vertical policy keeps a row from growing; spare height goes to the stretch
        // that rebuild() adds after the last row.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Only a starting size, with the body measured at a guessed width of 360; the height for the
    // real width comes from heightForWidth().
    QSize sizeHint() const override {
        return {400, int(kPad * 2 + titleHeight() + 1 + bodyLines(360) * bodySpacing())};
    }
    // Makes the layout ask for a height to match the width, since a narrower row can wrap its body
    // from one line to two.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        // This has to equal the text width paintEvent() uses, or the row is measured with other
        // line breaks than it is drawn with. At 400 wide both come to 400 - 20 - 28 - 10 = 342.
        const double text = w - 2 * kPad - kIcon - 10;
        // The taller of icon and text decides. With a title 15 high and two body lines of 14.5,
        // the text is 45 and the row 65; with no body lines the text is 16, so the icon's 28 rules
        // and the row is 48. Rounding up keeps the last line from being cut.
        return int(std::ceil(std::max(kIcon, titleHeight() + 1 + bodyLines(text) * bodySpacing()) + 2 * kPad));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(0.06));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        const QRectF iconRect(kPad, kPad, kIcon, kIcon);
        if (!m_icon.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(iconRect, m_icon);
        } else {
            Symbols::draw(p, QStringLiteral("bell.fill"), iconRect.adjusted(6, 6, -6, -6), 16, Qt::white);
        }
        const double x = kPad + kIcon + 10;
        const double w = width() - x - kPad;
        const QFont title = Look::font(12, QFont::DemiBold);
        const QFont when = Look::font(10);
        // The age is worked out at each paint, so it moves on with a repaint and not by a timer of
        // the row.
        const QString ago = DayFormat::relative(m_banner.date, Clock::current().now());
        // Measured before the title is drawn, because the title is elided to the width left beside
        // it, less a gap of 6.
        const double agoWidth = QFontMetricsF(when).horizontalAdvance(ago);
        p.setFont(when);
        p.setPen(Look::secondaryText());
        p.drawText(QRectF(x + w - agoWidth, kPad, agoWidth, titleHeight()), Qt::AlignRight | Qt::AlignVCenter, ago);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(x, kPad, w - agoWidth - 6, titleHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(title).elidedText(m_banner.title, Qt::ElideRight, w - agoWidth - 6));
        p.setFont(bodyFont());
        p.setPen(Look::secondaryText());
        double y = kPad + titleHeight() + 1;
        for (const QString& line : lines(w)) {
            p.drawText(QRectF(x, y, w, bodySpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += bodySpacing();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // show() takes its own copy of the banner, so it does not depend on this row staying
        // alive.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_mirror.show(m_banner);
    }

private:
    static constexpr double kPad = 10;
    static constexpr double kIcon = 28;
    static QFont bodyFont() { return Look::font(12); }
    static double titleHeight() { return QFontMetricsF(Look::font(12, QFont::DemiBold)).height(); }
    static double bodySpacing() { return QFontMetricsF(bodyFont()).lineSpacing(); }
    int bodyLines(double width) const { return int(lines(width).size()); }
    // Measuring and painting both go through here, so they agree on the number of lines, two at
    // most.
    QStringList lines(double width) const { return TextBlock::clamped(m_banner.body, bodyFont(), width, 2); }

    BannerMirror::Banner m_banner;
    BannerMirror& m_mirror;
    QImage m_icon;
};

} // namespace

NotificationsTab::NotificationsTab(QWidget* parent) : NotificationsTab(BannerMirror::shared(), parent) {}

NotificationsTab::NotificationsTab(BannerMirror& mirror, QWidget* parent) : QWidget(parent), m_mirror(mirror) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    // Header and scroll area share this one widget so that rebuild() can hide or show them
    // together.
    m_list = new QWidget(this);
    auto* listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    auto* header = new QHBoxLayout;
    m_count = new TextLine(QString(), 12, QFont::DemiBold, Look::secondaryText(), m_list);
    header->addWidget(m_count);
    header->addStretch(1);
    m_clear = new IslandButton(QStringLiteral("Clear"), Look::white(0.13), m_list);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_mirror.clearHistory(); });
    header->addWidget(m_clear);
    listColumn->addLayout(header);
    auto* rows = new QWidget;
    m_rowsBox = new QVBoxLayout(rows);
    m_rowsBox->setContentsMargins(0, 0, 0, 0);
    m_rowsBox->setSpacing(6);
    m_scroll = islandScrollArea(rows, m_list);
    listColumn->addWidget(m_scroll, 1);
    m_column->addWidget(m_list, 1);

    connect(&m_mirror, &BannerMirror::historyChanged, this, &NotificationsTab::rebuild);
    // The setting does not change the rows; it decides which text the placeholder shows when the
    // history is empty.
    watchSettings(this, {QStringLiteral("notifications.mirror")}, [this] { rebuild(); });
    // The first fill comes last because rebuild() uses the list, the count and the rows' box
    // without checking them.
    rebuild();
}

QString NotificationsTab::countText(int count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" notification") : QStringLiteral(" notifications"));
}

// isHidden() tells whether the list itself was hidden, so the text is also right while the tab is
// not on screen, where isVisible() would be false.
QString NotificationsTab::headerText() const { return m_list->isHidden() ? QString() : m_count->text(); }

void NotificationsTab::rebuild() {
    // A reference into the mirror, not a copy, so nothing below may change the history while the
    // rows are being made.
    const QList<BannerMirror::Banner>& history = m_mirror.history();
    // Deletion waits for the event loop, so a rebuild reached from a row's own mouse handler would
    // not destroy that row under it.
    for (QWidget* row : m_rows) row->deleteLater();
    // The pointers go along with the rows they name. The loop that follows also removes the
    // stretch of the last rebuild, which would otherwise pile up; deleting a layout item does not
    // delete its widget.
    m_rows.clear();
    while (QLayoutItem* item = m_rowsBox->takeAt(0)) delete item;
    if (m_placeholder) {
        m_placeholder->deleteLater();
        // Cleared so that the next rebuild does not delete it again and placeholder() reports none
        // while rows show.
        m_placeholder = nullptr;
    }
    if (history.isEmpty()) {
        m_list->hide();
        const bool on = Defaults::shared().boolValue("notifications.mirror");
        m_placeholder = new Placeholder(QStringLiteral("bell.badge"),
                                        on ? QStringLiteral("Banners from your apps collect here as they arrive.")
                                           : QStringLiteral("Turn on Mirror App Notifications in Settings › Calls & "
                                                            "Messages."),
                                        this);
        m_column->addWidget(m_placeholder, 1);
        return;
    }
    m_count->setText(countText(int(history.size())));
    for (const BannerMirror::Banner& banner : history) {
        // The parent is the widget inside the scroll area that the rows' box lays out.
        auto* row = new BannerRow(banner, m_mirror, m_rowsBox->parentWidget());
        m_rowsBox->addWidget(row);
        m_rows.append(row);
    }
    // Takes the height left below the last row, so that a short history stays at the top.
    m_rowsBox->addStretch(1);
    m_list->show();
}
