/*
 * Reads the card ids from the settings and hands them to a HomeGrid, which gets each card from
 * HomeCard::make. A change of the list or of the column count runs the same `refresh` as the
 * constructor does.
 */
#include "home/HomeTab.h"

#include "home/HomeCard.h"
#include "platform/files/SettingsWatch.h"
#include "ui/HomeGrid.h"

#include <QVBoxLayout>

HomeTab::HomeTab(QWidget* parent)
    : QWidget(parent),
      m_grid(new HomeGrid(
          kSpacing, [](const QString& id, QSizeF, QWidget* parent) { return HomeCard::make(id, parent); }, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->setKeepsCells(true);
    watchSettings(this, {QStringLiteral("home.cards"), QStringLiteral("home.columns")}, [this] { refresh(); });
    refresh();
}

QStringList HomeTab::ids(const Defaults& store) {
    return HomeCard::parse(store.stringOr(QStringLiteral("home.cards"), QString::fromLatin1(kDefault)));
}

void HomeTab::refresh() { m_grid->setIDs(ids(Defaults::shared())); }
