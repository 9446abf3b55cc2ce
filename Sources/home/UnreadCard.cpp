/*
 * Shows unread counts as rows that are rebuilt from each new listing. Showing the card starts the
 * refresh loop and hiding it stops the loop. The loop runs the lister on a worker and hands its
 * result to present() on the main thread, where the widgets may be touched. A click passes the
 * row's badge to the opener, which by default finds or launches the application on a pool thread.
 */
#include "home/UnreadCard.h"

#include "platform/apps/RunningApps.h"
#include "platform/session/LauncherBadges.h"
#include "ui/ClearLayout.h"
#include "ui/IslandRowButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

// The count on a red capsule.
class CountCapsule : public QWidget {
public:
    explicit CountCapsule(const QString& text, QWidget* parent) : QWidget(parent) {
        m_line = new TextLine(text, 11, QFont::Bold, Look::white(), this);
        m_line->setTabular(true);
        m_line->move(7, 2);
        m_line->resize(m_line->sizeHint());
        // Leaves 7 px beside and 2 px above and below the text: a 10 by 14 line gives a 24 by 18
        // capsule.
        setFixedSize(m_line->sizeHint() + QSize(14, 4));
        // Lets a click on the count reach the row button under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    TextLine* line() const { return m_line; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::named(NamedColor::Red));
        const double r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    TextLine* m_line;
};

// An absolute path is loaded as a file and any other name is looked up in the icon theme. An empty
// name gives a null icon, for which present() leaves the label blank.
QIcon iconFor(const QString& name) {
    if (name.isEmpty()) return {};
    return QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name);
}

} // namespace

UnreadCard::UnreadCard(Lister list, Opener open, QWidget* parent)
    : Card(QStringLiteral("Unread"), QStringLiteral("envelope.badge"), {}, Content::Top, parent),
      m_open(std::move(open)) {
    m_caughtUp = new TextLine(QString::fromLatin1(kCaughtUp), 12, QFont::Medium, Look::secondaryText(), this);
    m_noBus = new TextLine(QString::fromLatin1(kNoBus), 11, QFont::Normal, Look::secondaryText(), this);
    // Neither message is known to be true before the first listing arrives, so both start hidden.
    m_caughtUp->hide();
    m_noBus->hide();
    content()->addWidget(m_caughtUp);
    content()->addWidget(m_noBus);
    m_rows = new QWidget(this);
    m_list = new QVBoxLayout(m_rows);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    content()->addWidget(m_rows);
    // The loop is the card's child and checks that it still exists before it applies a result, so
    // a listing that ends after the card is gone never reaches present().
    m_loop = new RefreshLoop<UnreadBadges>(
        kIntervalMs, std::move(list), [this](const UnreadBadges& badges) { present(badges); }, this);
}

// openBadge() blocks, so the click only queues it, with its own copy of the badge.
UnreadCard::UnreadCard(QWidget* parent)
    : UnreadCard([] { return listFrom(LauncherBadges::shared()); },
                 [](const UnreadBadge& badge) { QThreadPool::globalInstance()->start([badge] { openBadge(badge); }); },
                 parent) {}

UnreadBadges UnreadCard::listFrom(const LauncherBadges& monitor) {
    UnreadBadges out;
    out.listening = monitor.listening();
    for (const LauncherBadges::Badge& b : monitor.badges()) {
        UnreadBadge badge;
        badge.desktopID = b.desktopID;
        badge.count = b.count;
        badge.entry = DesktopEntries::find(b.desktopID);
        // An entry with an empty name counts like a missing one: the row then shows the desktop
        // id.
        badge.name = badge.entry && !badge.entry->name.isEmpty() ? badge.entry->name : b.desktopID;
        if (badge.entry) badge.icon = badge.entry->icon;
        out.badges << badge;
    }
    return out;
}

void UnreadCard::openBadge(const UnreadBadge& badge) {
    // A running application may be known by the desktop id or by the entry's window class, so both
    // are compared, ignoring case. The first match is raised and ends the search.
    const QStringList ids{badge.desktopID, badge.entry ? badge.entry->startupWMClass : QString()};
    for (const RunningApps::App& app : RunningApps::list()) {
        if (app.bundleID && ids.contains(*app.bundleID, Qt::CaseInsensitive)) {
            RunningApps::activate(app);
            return;
        }
    }
    // Reached when no running application matched. Without a desktop entry there is nothing to
    // launch, and the click has no effect.
    if (badge.entry) DesktopEntries::launch(*badge.entry);
}

QList<TextLine*> UnreadCard::names() const {
    QList<TextLine*> out;
    // Finds the line by the object name that present() gives it, so the two strings must stay the
    // same.
    for (QWidget* r : rows()) out << r->findChild<TextLine*>(QStringLiteral("name"));
    return out;
}

QList<TextLine*> UnreadCard::counts() const {
    QList<TextLine*> out;
    for (QWidget* r : rows()) out << r->findChild<TextLine*>(QStringLiteral("count"));
    return out;
}

void UnreadCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    m_loop->start();
}

void UnreadCard::hideEvent(QHideEvent* event) {
    Card::hideEvent(event);
    m_loop->stop();
}

void UnreadCard::present(const UnreadBadges& badges) {
    // At most one message shows: not listening hides "All caught up" even when the list is empty,
    // since no badges then proves nothing.
    m_noBus->setVisible(!badges.listening);
    m_caughtUp->setVisible(badges.listening && badges.badges.isEmpty());
    clearLayout(m_list);
    // Emptied together with the layout, so that rows(), names() and counts() deal with the new
    // rows alone.
    m_rowList.clear();
    // Six badges give rows for the first four, two badges give two rows.
    for (const UnreadBadge& badge : badges.badges.mid(0, kShown)) {
        auto* row = new IslandRowButton(m_rows);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 3, 4, 3);
        layout->setSpacing(8);
        auto* icon = new QLabel(row);
        icon->setFixedSize(18, 18);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QIcon picture = iconFor(badge.icon);
        if (!picture.isNull()) icon->setPixmap(picture.pixmap(18, 18));
        layout->addWidget(icon);
        auto* name = new TextLine(badge.name, 12, QFont::Normal, Look::primaryText(), row);
        name->setObjectName(QStringLiteral("name"));
        layout->addWidget(name, 1);
        auto* count = new CountCapsule(QString::number(badge.count), row);
        count->line()->setObjectName(QStringLiteral("count"));
        layout->addWidget(count);
        // The badge is copied into the handler because the listing it comes from doesn't live as
        // long as the row.
        connect(row, &QAbstractButton::clicked, this, [this, badge] { m_open(badge); });
        m_list->addWidget(row);
        m_rowList << row;
    }
}
