/*
 * Keeps the Clipboard pane's live rows in step with the feed: the item count, the pinned count and
 * the ignored applications. The two count rows only replace their value text when the feed
 * changes, while the ignored list is torn down and built again. "Remove" does not touch the rows
 * itself; it hands the feed a shorter list, and the rows follow when the feed emits changed().
 */
#include "settings/ClipboardRows.h"

#include "platform/files/Defaults.h"
#include "settings/RowHeader.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsLook.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QVBoxLayout>

namespace {
// The limit is text and is shown as stored, with no check that it is a number.
QString limitText() { return Defaults::shared().stringOr("clipboard.limit", QStringLiteral("40")); }
} // namespace

QString ClipboardCountRow::valueText(int count, const QString& limit) {
    return QString::number(count) + QStringLiteral(" of ") + limit;
}

ClipboardCountRow::ClipboardCountRow(ClipboardFeed& feed, QWidget* parent)
    : SimpleRow("tray.full.fill", NamedColor::Gray, "Stored Items", QString(), valueText(feed.count(), limitText()),
                parent) {
    // Two signals need this text, as either number can change alone. The Defaults connection reads
    // the feed too, so the feed must outlive the row.
    const auto follow = [this, &feed] { value()->setText(valueText(feed.count(), limitText())); };
    connect(&feed, &ClipboardFeed::changed, this, follow);
    connect(&Defaults::shared(), &Defaults::changed, this, [follow](const QString& key) {
        if (key == QLatin1String("clipboard.limit")) follow();
    });
}

QString ClipboardListsRow::valueText(int pinned) {
    return pinned == 0 ? QStringLiteral("Empty") : QString::number(pinned) + QStringLiteral(" items");
}

ClipboardListsRow::ClipboardListsRow(ClipboardFeed& feed, QWidget* parent)
    : SimpleRow("pin.fill", NamedColor::Orange, "Pinned", QString(), valueText(feed.pinned()), parent) {
    connect(&feed, &ClipboardFeed::changed, this, [this, &feed] { value()->setText(valueText(feed.pinned())); });
}

ClipboardIgnoredRows::ClipboardIgnoredRows(ClipboardFeed& feed, QWidget* parent) : QWidget(parent), m_feed(feed) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    connect(&feed, &ClipboardFeed::changed, this, &ClipboardIgnoredRows::rebuild);
    rebuild();
}

void ClipboardIgnoredRows::rebuild() {
    // The old rows go once the click that changed the list is over.
    while (QLayoutItem* item = layout()->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Taken out of the layout, the widget would stay visible at its old place until it is
            // deleted, so it is hidden now.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget; both have to be
        // released.
        delete item;
    }
    // These pointers belong to buttons about to be deleted, so callers of removeButtons() must not
    // keep them across a change.
    m_remove.clear();
    m_titles.clear();
    for (const QString& id : m_feed.ignoredApps()) {
        auto* holder = new QWidget(this);
        auto* inset = new QVBoxLayout(holder);
        inset->setContentsMargins(SettingsLook::rowPadding());
        auto* remove = new IslandButton(QStringLiteral("Remove"), holder);
        remove->setLabelColor(Look::named(NamedColor::Red));
        connect(remove, &QAbstractButton::clicked, this, [this, id] {
            // The list is read again at the click, so the other applications in it are the current
            // ones.
            QStringList apps = m_feed.ignoredApps();
            apps.removeAll(id);
            m_feed.setIgnoredApps(apps);
        });
        const QString name = m_feed.appName(id);
        const Row row = makeRow("hand.raised.fill", NamedColor::Red, name, id, QString(), RowKind::info());
        inset->addWidget(new RowHeader(row, false, remove, holder));
        layout()->addWidget(holder);
        // The divider goes into the same layout as the holder, so the loop above clears it too.
        layout()->addWidget(new SettingsDivider(Qt::Horizontal, 52, this));
        m_remove << remove;
        m_titles << name;
    }
}
