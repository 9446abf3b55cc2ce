/*
 * Builds the form that adds a search engine and the rows that show one of three engine lists. Both
 * hold the EngineSource by reference, so it has to outlive them. The form and the row buttons only
 * call add or remove on the source; no click edits the rows directly. The list is read again and
 * redrawn whenever the source emits changed.
 */
#include "settings/EngineRows.h"

#include "settings/RowHeader.h"
#include "settings/SettingsLook.h"
#include "settings/SimpleRow.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

EngineSource::List EngineSource::listFor(const QString& rowId) {
    if (rowId == QLatin1String("engines")) return List::Own;
    if (rowId == QLatin1String("exampleEngines")) return List::Examples;
    return List::BuiltIn;
}

// The text is tested untrimmed, so a single space counts as a name, and "%@" may stand anywhere in
// the address.
bool AddEngineRow::canAdd(const QString& name, const QString& url) {
    return !name.isEmpty() && url.contains(QLatin1String("%@"));
}

AddEngineRow::AddEngineRow(EngineSource& source, QWidget* parent) : QWidget(parent), m_source(source) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // Each call appends its field to the column, so the order of the three calls below is the
    // order on screen.
    auto field = [this, column](const QString& placeholder) {
        auto* f = new QLineEdit(this);
        f->setPlaceholderText(placeholder);
        f->setFont(Look::font(13));
        f->setPalette(SettingsLook::palette());
        column->addWidget(f);
        return f;
    };
    m_name = field(QStringLiteral("Name — shown on its button in the Quick Search tab"));
    m_url = field(QStringLiteral("Search URL — the results address with %@ for the query"));
    m_key = field(QStringLiteral("Shortcut — letters and numbers, no space (optional)"));
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    m_add = new IslandButton(QStringLiteral("Add Engine"), this);
    line->addWidget(m_add);
    column->addLayout(line);

    // The shortcut is optional, so only edits of the name and the address decide whether the
    // button is enabled.
    auto refresh = [this] { m_add->setEnabled(canAdd(m_name->text(), m_url->text())); };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    connect(m_url, &QLineEdit::textChanged, this, refresh);
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        if (!canAdd(m_name->text(), m_url->text())) return;
        // The entry is built before the fields empty. Clearing the name then fires refresh, which
        // disables the button until the next complete input.
        m_source.add({m_name->text(), m_url->text(), m_key->text()});
        m_name->clear();
        m_url->clear();
        m_key->clear();
    });
    // No textChanged has fired yet; without this call the button would start enabled over empty
    // fields.
    refresh();
}

EngineRows::EngineRows(const QString& rowId, EngineSource& source, QWidget* parent)
    : QWidget(parent), m_list(EngineSource::listFor(rowId)), m_source(source), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(&m_source, &EngineSource::changed, this, &EngineRows::rebuild);
    rebuild();
}

QList<QWidget*> EngineRows::rows() const {
    QList<QWidget*> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget* w = m_layout->itemAt(i)->widget()) out << w;
    return out;
}

// Compares nothing with the rows on screen: all of them are dropped and built again from the
// source, so a row holds no state worth keeping.
void EngineRows::rebuild() {
    // The old rows go once the click that changed the list is over.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, so hide() takes the old row off the screen
            // at once. Deleting it here could destroy a button whose click is still being handled.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, and the item does not own its widget,
        // so the two are freed separately.
        delete item;
    }
    const QList<EngineSource::Entry> engines = m_source.list(m_list);
    if (engines.isEmpty())
        m_layout->addWidget(new SimpleRow(QStringLiteral("magnifyingglass"), NamedColor::Blue,
                                          QStringLiteral("No engines yet"), QString(), QString(), this));
    const bool builtIn = m_list == EngineSource::List::BuiltIn;
    // Filled for the examples only. The match is by name alone: an example named like one of the
    // user's engines shows "Added" even when their addresses differ.
    QSet<QString> own;
    if (m_list == EngineSource::List::Examples)
        for (const EngineSource::Entry& e : m_source.list(EngineSource::List::Own)) own.insert(e.name);
    for (const EngineSource::Entry& engine : engines) {
        auto* holder = new QWidget(this);
        auto* inset = new QVBoxLayout(holder);
        inset->setContentsMargins(SettingsLook::rowPadding());
        QWidget* trailing = nullptr;
        if (m_list == EngineSource::List::Own) {
            auto* del = new IslandButton(QStringLiteral("Delete"), holder);
            del->setLabelColor(Look::named(NamedColor::Red));
            // The lambda copies the entry, because the list it comes from is gone by the time of a
            // click.
            connect(del, &QAbstractButton::clicked, this, [this, engine] { m_source.remove(engine); });
            trailing = del;
        } else if (m_list == EngineSource::List::Examples && own.contains(engine.name)) {
            // "Use" would add nothing: the user's list has an engine of that name already.
            trailing = new TextBlock(QStringLiteral("Added"), 12, QFont::Normal, Look::secondaryText(), holder);
        } else if (m_list == EngineSource::List::Examples) {
            auto* use = new IslandButton(QStringLiteral("Use"), holder);
            connect(use, &QAbstractButton::clicked, this, [this, engine] { m_source.add(engine); });
            trailing = use;
        } else {
            trailing = new TextBlock(engine.key, 12, QFont::Normal, Look::secondaryText(), holder);
        }
        const Row row =
            makeRow(builtIn ? QStringLiteral("magnifyingglass") : QStringLiteral("plus.circle"), NamedColor::Blue,
                    engine.name, builtIn ? QString() : engine.url, QString(), RowKind::info());
        inset->addWidget(new RowHeader(row, false, trailing, holder));
        m_layout->addWidget(holder);
    }
}
