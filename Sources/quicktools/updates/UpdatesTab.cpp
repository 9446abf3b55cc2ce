/*
 * Builds the updates tab: a header with the status and two buttons over a scrolling column of
 * rows. Data reaches the screen by one path, the tab's refresh, which rereads the shared update
 * object on each `changed` and builds the rows anew. Clicks go the other way: a row emits its
 * item, and the tab hands it to the update object. Rows are never altered after construction, so a
 * new state means a new row.
 */
#include "quicktools/updates/UpdatesTab.h"

#include "core/Links.h"
#include "ui/IslandButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Spinner.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

UpdateRow::UpdateRow(const Updates::Item& item, bool upgrading, QWidget* parent)
    : QWidget(parent), m_item(item), m_upgrading(upgrading) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new SymbolView(item.cask ? QStringLiteral("app.fill") : QStringLiteral("terminal.fill"), 14,
                                  Look::secondaryText(), QSize(16, 16), this),
                   0, Qt::AlignVCenter);
    auto* name = new TextLine(item.id, 12, QFont::Medium, Look::primaryText(), this);
    row->addWidget(name, 0, Qt::AlignVCenter);
    auto* versions = new TextLine(versionsText(), 11, QFont::Normal, Look::secondaryText(), this);
    row->addWidget(versions, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // A row has either the spinner or the button. While upgrading, `m_button` stays null, so
    // callers of `updateButton()` must allow for that.
    if (upgrading) {
        row->addWidget(new Spinner(this), 0, Qt::AlignVCenter);
    } else {
        m_button = new IslandButton(QStringLiteral("Update"), this);
        row->addWidget(m_button, 0, Qt::AlignVCenter);
        connect(m_button, &QAbstractButton::clicked, this, [this] { emit updateRequested(m_item); });
    }
}

QString UpdateRow::versionsText() const { return m_item.current + QStringLiteral(" \u2192 ") + m_item.latest; }

void UpdateRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, Look::white(0.06));
}

UpdatesTab::UpdatesTab(QWidget* parent) : UpdatesTab(Updates::shared(), parent) {}

UpdatesTab::UpdatesTab(Updates& updates, QWidget* parent) : QWidget(parent), m_updates(updates) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_status = new TextLine(QString(), 13, QFont::DemiBold, Look::primaryText(), this);
    header->addWidget(m_status, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_store = new IslandButton(QStringLiteral("App Store"), this);
    m_check = new IslandButton(QStringLiteral("Check"), this);
    header->addWidget(m_store, 0, Qt::AlignVCenter);
    header->addWidget(m_check, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    auto* content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(6);
    // This stretch stays the last entry of the column and pushes the rows to the top; refresh
    // inserts before it.
    m_list->addStretch(1);
    layout->addWidget(islandScrollArea(content, this), 1);

    connect(m_store, &QAbstractButton::clicked, this, [] { Links::open(QString::fromLatin1(kStoreLink)); });
    connect(m_check, &QAbstractButton::clicked, this, [this] { m_updates.check(); });
    connect(&m_updates, &Updates::changed, this, &UpdatesTab::refresh);
    refresh();
}

QString UpdatesTab::statusText() const { return m_status->text(); }

void UpdatesTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs on every show event, but the staleness limit in the update object keeps repeated shows
    // from starting repeated checks.
    m_updates.checkIfStale();
}

void UpdatesTab::refresh() {
    m_status->setText(m_updates.status());
    m_check->setEnabled(m_updates.hasManager() && !m_updates.checking());
    // A row may be inside its own button's click: it goes once that has returned.
    for (UpdateRow* row : m_rows) {
        // Deletion waits for the event loop, so the old row is hidden and taken out of the layout
        // now; otherwise it would still be visible beside its replacement.
        row->hide();
        m_list->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    const QList<Updates::Item> items = m_updates.items();
    for (int i = 0; i < items.size(); ++i) {
        auto* row = new UpdateRow(items[i], m_updates.isUpgrading(items[i]));
        // The row is created without a parent and gets one here from the layout. Indexes 0 to n-1
        // keep the list's order and leave the stretch at the end.
        m_list->insertWidget(i, row);
        connect(row, &UpdateRow::updateRequested, this, [this](const Updates::Item& item) { m_updates.upgrade(item); });
        m_rows << row;
    }
}
