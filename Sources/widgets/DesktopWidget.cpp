/*
 * Builds the content view for a widget id and gives it the drag and context menu of its window.
 * Views come first from a table of makers shared by the whole program and then from the built-in
 * classes, so a maker has to be provided before the DesktopWidget for its id is constructed. A
 * drag goes to the window manager where possible and otherwise runs through m_grab across the
 * three mouse handlers. The menu's removal entry only writes a setting; it does not close the
 * window itself.
 */
#include "widgets/DesktopWidget.h"

#include "platform/files/Defaults.h"
#include "widgets/ClockWidgets.h"
#include "widgets/DesktopWidgets.h"
#include "widgets/PhotoWidget.h"
#include "widgets/WorldClockWidget.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The table is created on first use, so provide works no matter how early it is called.
QHash<QString, DesktopWidget::Maker>& makers() {
    static QHash<QString, DesktopWidget::Maker> m;
    return m;
}

} // namespace

DesktopWidget::DesktopWidget(const QString& id, QWidget* parent) : QWidget(parent), m_id(id) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = make(id, this);
    layout->addWidget(m_content);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    setPalette(p);
}

void DesktopWidget::provide(const QString& id, Maker maker) { makers().insert(id, std::move(maker)); }

QWidget* DesktopWidget::make(const QString& id, QWidget* parent) {
    const auto it = makers().constFind(id);
    // A provided maker wins even over the built-in clocks. An empty one is passed over, since
    // calling an empty std::function throws.
    if (it != makers().constEnd() && *it) return (*it)(parent);
    if (id == QLatin1String("clock")) return new ClockWidget(parent);
    if (id == QLatin1String("digitalClock")) return new DigitalClockWidget(parent);
    if (id == QLatin1String("worldClock")) return new WorldClockWidget(parent);
    // The photo view serves "photo" and ids outside the table. An id in the table that has no
    // maker, such as "weather", goes on to the plain widget below.
    const DesktopWidgets::Entry* e = DesktopWidgets::entry(id);
    if (!e || id == QLatin1String("photo")) return new PhotoWidget(parent);
    // The application registers every widget's view at launch; without it the window stays empty.
    return new QWidget(parent);
}

QMenu* DesktopWidget::menu(QWidget* parent) {
    auto* m = new QMenu(parent);
    if (m_id == QLatin1String("photo"))
        m->addAction(QStringLiteral("Choose Photo or Folder…"), m, [] { PhotoWidget::choose(); });
    // The id is copied into the action, so the handler does not reach back into this widget.
    m->addAction(QStringLiteral("Remove Widget"), m,
                 [id = m_id] { Defaults::shared().set(DesktopWidgets::settingKey(id), false); });
    return m;
}

void DesktopWidget::fillBackground(QPainter& painter, const QRectF& rect, const QBrush& brush) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, kCorner, kCorner);
    painter.restore();
}

QColor DesktopWidget::background() { return QColor::fromRgbF(0.1f, 0.1f, 0.1f); }

void DesktopWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    // The window manager moves the window; without one it follows the pointer here.
    m_grab.reset();
    QWindow* handle = window()->windowHandle();
    // The offset of the pointer within the window is kept only when no system move started.
    // Pressed at (500, 300) in a window at (400, 250) it is (100, 50), so moving the pointer to
    // (510, 300) puts the window at (410, 250).
    if (!handle || !handle->startSystemMove()) m_grab = e->globalPosition().toPoint() - window()->pos();
}

void DesktopWidget::mouseMoveEvent(QMouseEvent* e) {
    if (m_grab && (e->buttons() & Qt::LeftButton)) window()->move(e->globalPosition().toPoint() - *m_grab);
}

void DesktopWidget::mouseReleaseEvent(QMouseEvent* e) {
    m_grab.reset();
    QWidget::mouseReleaseEvent(e);
}

void DesktopWidget::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* m = menu(this);
    // popup returns at once, so the menu has to delete itself on closing; otherwise each
    // right-click would leave another child behind.
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->popup(e->globalPos());
}

QLabel* widgetLabel(const QFont& font, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

WidgetHeading::WidgetHeading(const QString& text, const QColor& color, QWidget* parent) : QLabel(parent) {
    setFont(Look::font(11, QFont::Bold));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    setHeading(text);
}

// Upper-casing happens here for the constructor and later changes alike, so text() returns the
// upper-case form and not the string passed in.
void WidgetHeading::setHeading(const QString& text) { setText(text.toUpper()); }
