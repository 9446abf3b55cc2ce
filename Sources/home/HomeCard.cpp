/*
 * Maps card ids to the functions that build their widgets. Makers are registered with provide(),
 * and make() looks one up when a card is needed, falling back to a plain card.
 */
#include "home/HomeCard.h"

#include "core/HomeCardCatalog.h"
#include "core/NotchModel.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHash>
#include <QVBoxLayout>

namespace {

QHash<QString, HomeCard::Maker>& makers() {
    static QHash<QString, HomeCard::Maker> table;
    return table;
}

const HomeCardEntry* entry(const QString& id) {
    for (const HomeCardEntry& e : homeCardCatalog())
        if (e.id == id) return &e;
    return nullptr;
}

} // namespace

// Empty parts are dropped but spaces are kept: "a,, b" gives "a" and " b".
QStringList HomeCard::parse(const QString& text) { return text.split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Lookups pass through this mapping but provide() does not, so a maker for "agents" must be
// registered as "aiUsage".
QString HomeCard::viewID(const QString& id) {
    if (id == QLatin1String("agents")) return QStringLiteral("aiUsage");
    if (id == QLatin1String("bluetooth") || id == QLatin1String("deviceBatteries")) return QStringLiteral("devices");
    return id;
}

void HomeCard::provide(const QString& id, Maker maker) { makers().insert(id, std::move(maker)); }

bool HomeCard::provided(const QString& id) { return makers().contains(viewID(id)); }

QWidget* HomeCard::make(const QString& id, QWidget* parent) {
    const auto it = makers().constFind(viewID(id));
    // An empty maker or a null result also ends in the fallback, which gets the unmapped id and so
    // its own catalogue title.
    if (it != makers().constEnd() && *it)
        if (QWidget* card = (*it)(parent)) return card;
    return new FallbackCard(id, parent);
}

std::function<void()> HomeCard::open(Tab tab) {
    return [tab] { NotchModel::shared().select(tab); };
}

FallbackCard::FallbackCard(const QString& id, QWidget* parent)
    : Card(entry(id) ? entry(id)->title : id, entry(id) ? entry(id)->icon : QStringLiteral("square"), {}, Content::Top,
           parent) {
    content()->addWidget(new TextLine(QString::fromLatin1(kText), 11, QFont::Normal, Look::secondaryText(), this));
}
