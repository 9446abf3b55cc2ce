/*
 * Builds the settings window's left column and keeps its lit entry in step with the shown pane and
 * the search. A click on an entry does not light it: it sets the pane in the shared SettingsState,
 * whose paneChanged leads back to refreshHighlight. Text typed or set in the field takes the other
 * path, through textChanged to refreshHighlight and then out as queryEdited. The entries are built
 * once, in the constructor, from sidebarGroups().
 */
#include "settings/Sidebar.h"

#include "core/AppQuit.h"
#include "settings/SettingsData.h"
#include "settings/SettingsLook.h"
#include "settings/SettingsState.h"
#include "settings/SidebarLabel.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/StyledButton.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A pane's entry, or the quit button: a label on a rounded background that is lit for the shown pane.
class SidebarEntry : public StyledButton {
public:
    // The label comes without a parent and is taken over here. It lets the mouse through, so the
    // button gets clicks on its whole area.
    SidebarEntry(SidebarLabel* label, QWidget* parent) : StyledButton(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        label->setParent(this);
        layout->addWidget(label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(SidebarLabel::kHeight);
    }
    bool lit() const { return m_lit; }
    void setLit(bool lit) {
        if (lit == m_lit) return;
        m_lit = lit;
        update();
    }
    // The hint is 128 by 32; the width is a starting point, as the Expanding policy lets the
    // layout stretch it.
    QSize sizeHint() const override { return {SidebarLabel::kHeight * 4, SidebarLabel::kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        // An unlit entry paints nothing of its own, so the column's background shows through and
        // no button frame appears.
        if (!m_lit) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        p.fillPath(shape, Look::withOpacity(Look::accent(), 0.28));
    }

private:
    bool m_lit = false;
};

// The rounded field behind the search text.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        p.fillPath(shape, Look::white(0.06));
    }
};

} // namespace

Sidebar::Sidebar(SettingsState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setFixedWidth(kWidth);
    // Without the automatic fill the Window colour set below would not be painted by this plain
    // widget.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SettingsLook::sidebarBackground());
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The search field.
    auto* box = new SearchBox(this);
    box->setFixedHeight(28);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(8, 0, 8, 0);
    boxLayout->setSpacing(6);
    boxLayout->addWidget(
        new SymbolView(QStringLiteral("magnifyingglass"), 13, Look::secondaryText(), QSize(14, 16), box), 0,
        Qt::AlignVCenter);
    m_field = new QLineEdit(box);
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Search settings"));
    m_field->setFont(Look::font(13));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    boxLayout->addWidget(m_field, 1, Qt::AlignVCenter);
    auto* boxRow = new QHBoxLayout;
    // Of the column's 214 px, the side margins of 12 leave 190 for the box.
    boxRow->setContentsMargins(12, 38, 12, 6);
    boxRow->addWidget(box);
    layout->addLayout(boxRow);
    // The highlight is refreshed before the signal goes out, so listeners find the entries already
    // matching the new text.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        refreshHighlight();
        emit queryEdited(text);
    });

    // The pane list.
    auto* content = new QWidget;
    auto* entries = new QVBoxLayout(content);
    entries->setContentsMargins(12, 0, 12, 8);
    entries->setSpacing(2);
    for (const SidebarGroup& group : sidebarGroups()) {
        if (!group.title.isEmpty()) {
            auto* heading = SettingsLook::label(group.title, 11, QFont::DemiBold, Look::secondaryText(), content);
            heading->setContentsMargins(8, 12, 0, 2);
            entries->addWidget(heading);
            m_headings << group.title;
        }
        for (const QString& id : group.ids) {
            const Pane* pane = paneByID(id);
            // Skipping here keeps m_entries and m_order on the same ids.
            if (!pane) continue;
            auto* entry =
                new SidebarEntry(new SidebarLabel(pane->icon, Look::named(pane->color), pane->title), content);
            entries->addWidget(entry);
            m_entries.insert(id, entry);
            // The hash has no order of its own, so the display order is kept beside it.
            m_order << id;
            connect(entry, &QAbstractButton::clicked, this, [this, id] { m_state.setPane(id); });
        }
    }
    // Takes the spare height when the list is short, which keeps the entries together at the top.
    entries->addStretch(1);
    m_list = islandScrollArea(content, this);
    layout->addWidget(m_list, 1);

    // Quit, under the list.
    m_quit = new SidebarEntry(
        new SidebarLabel(QStringLiteral("power"), Look::named(NamedColor::Gray), QStringLiteral("Quit Lumbra")), this);
    auto* quitRow = new QHBoxLayout;
    quitRow->setContentsMargins(12, 8, 12, 8);
    quitRow->addWidget(m_quit);
    layout->addLayout(quitRow);
    connect(m_quit, &QAbstractButton::clicked, this, [] { AppQuit::request(); });

    connect(&m_state, &SettingsState::paneChanged, this, [this] { refreshHighlight(); });
    // paneChanged reports later changes; the pane already chosen has to be lit here.
    refreshHighlight();
}

QString Sidebar::query() const { return m_field->text(); }

void Sidebar::setQuery(const QString& query) {
    // Setting equal text again would still move the cursor and drop the undo history, so it is
    // left alone.
    if (m_field->text() != query) m_field->setText(query);
    refreshHighlight();
}

bool Sidebar::highlighted(const QString& id) const {
    const auto* entry = static_cast<const SidebarEntry*>(m_entries.value(id));
    return entry && entry->lit();
}

// Goes over the whole hash, so the entry lit before goes dark in the same pass. With text in the
// field none is lit, and none either when the state's pane has no entry. The cast holds because
// the constructor puts nothing but SidebarEntry objects into m_entries.
void Sidebar::refreshHighlight() {
    const bool searching = !m_field->text().isEmpty();
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        static_cast<SidebarEntry*>(it.value())->setLit(!searching && it.key() == m_state.pane());
}
