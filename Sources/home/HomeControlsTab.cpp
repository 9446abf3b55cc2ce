/*
 * Switches one scroll body between two views of the same picks: scene tiles, or rows that tick
 * Shortcuts on and off. A click on a row just writes through HomeControls::toggle; the change
 * signal of Defaults then leads back to `rebuild`, which throws the body's content away and builds
 * it anew. The runner's namesChanged and the Edit button end in the same `rebuild`, so stored
 * picks, listed names and `m_editing` are read together in one place.
 */
#include "home/HomeControlsTab.h"

#include "home/HomeControls.h"
#include "home/HomeTile.h"
#include "home/TileGrid.h"
#include "platform/files/Defaults.h"
#include "ui/ClearLayout.h"
#include "ui/IslandButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Symbols.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kRowPadding = 10;
constexpr int kRowGap = 10;
constexpr int kTickSize = 14;
constexpr int kSymbolFrame = 18;
constexpr int kFont = 12;
} // namespace

ScenePickRow::ScenePickRow(const QString& name, bool picked, bool missing, QWidget* parent)
    : StyledButton(parent), m_name(name), m_picked(picked), m_missing(missing) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (missing) setToolTip(QStringLiteral("This Shortcut is no longer in the Shortcuts folder"));
}

QSize ScenePickRow::sizeHint() const {
    const QFontMetrics fm(Look::font(kFont));
    // The fixed parts take 10 + 14 + 10 + 18 + 10 + 10 = 72 px, to which the name's full width is
    // added. `paintEvent` walks the same constants, so a change here has to be made there too.
    return {kRowPadding * 2 + kTickSize + kRowGap + kSymbolFrame + kRowGap + fm.horizontalAdvance(m_name), kHeight};
}

// Leaves out the name and the gap before it, 62 px in all, because the painted name can be elided.
QSize ScenePickRow::minimumSizeHint() const { return {kRowPadding * 2 + kTickSize + kRowGap + kSymbolFrame, kHeight}; }

void ScenePickRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hovering() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(isDown() ? 0.10 : 0.05));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // A missing Shortcut is drawn at half strength all through.
    p.setOpacity(m_missing ? 0.45 : 1.0);
    double x = kRowPadding;
    const double h = height();
    Symbols::draw(p, m_picked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                  QRectF(x, 0, kTickSize, h), kTickSize,
                  m_picked ? Look::named(NamedColor::Orange) : Look::secondaryText());
    x += kTickSize + kRowGap;
    const SceneLook look = HomeControls::look(m_name);
    Symbols::draw(p, look.icon, QRectF(x, 0, kSymbolFrame, h), 14, Look::named(look.color));
    x += kSymbolFrame + kRowGap;
    const QFont font = Look::font(kFont);
    p.setFont(font);
    p.setPen(m_missing ? Look::secondaryText() : Look::primaryText());
    // x is now 62, so with the right padding a row 172 px wide leaves 100 px for the name before
    // it is cut.
    const QRectF text(x, 0, width() - x - kRowPadding, h);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(m_name, Qt::ElideRight, int(text.width())));
}

HomeControlsTab::HomeControlsTab(QWidget* parent) : HomeControlsTab(SceneRunner::shared(), parent) {}

HomeControlsTab::HomeControlsTab(SceneRunner& runner, QWidget* parent) : QWidget(parent), m_runner(runner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_title = new TextLine(QString(), 13, QFont::DemiBold, Look::primaryText(), this);
    header->addWidget(m_title, 1);
    m_edit = new IslandButton(QStringLiteral("Edit"), Look::white(0.13), this);
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        m_editing = !m_editing;
        rebuild();
    });
    header->addWidget(m_edit);
    layout->addLayout(header);

    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(4);
    layout->addWidget(islandScrollArea(m_body, this), 1);

    connect(&m_runner, &SceneRunner::namesChanged, this, &HomeControlsTab::rebuild);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(HomeControls::kKey)) rebuild();
    });
    rebuild();
}

bool HomeControlsTab::picking() const { return m_editing || HomeControls::chosen().isEmpty(); }

QString HomeControlsTab::title() const { return m_title->text(); }

QList<HomeTile*> HomeControlsTab::tiles() const {
    return m_grid ? m_grid->findChildren<HomeTile*>(Qt::FindDirectChildrenOnly) : QList<HomeTile*>();
}

void HomeControlsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // New names arrive through namesChanged, which rebuilds; until then the body shows what the
    // runner listed before.
    m_runner.load();
}

void HomeControlsTab::rebuild() {
    const QStringList chosen = HomeControls::chosen();
    // The same test as `picking()`, on the list already read; the two must agree. With editing
    // off, ticking the first Shortcut makes the list non-empty and so switches straight to the
    // tiles.
    const bool picking = m_editing || chosen.isEmpty();
    m_title->setText(picking ? QStringLiteral("Pick the Shortcuts that run your Home scenes") : QStringLiteral("Home"));
    m_edit->setVisible(!chosen.isEmpty());
    m_edit->setText(m_editing ? QStringLiteral("Done") : QStringLiteral("Edit"));

    // Deleted later: the click that changed the picks may still be on its way out of a row.
    clearLayout(m_bodyLayout);
    // These pointers refer to widgets just cleared from the layout, and the accessors hand them
    // out, so they are reset before new content is built.
    m_rows.clear();
    m_empty = nullptr;
    m_grid = nullptr;

    if (picking) {
        const QStringList names = m_runner.names();
        if (names.isEmpty()) {
            m_empty = new TextBlock(
                QStringLiteral("No shortcut scripts yet — add an executable file to Lumbra's Shortcuts folder."), 12,
                QFont::Normal, Look::secondaryText(), m_body);
            m_bodyLayout->addWidget(m_empty);
        }
        auto addRow = [this](const QString& name, bool picked, bool missing) {
            auto* row = new ScenePickRow(name, picked, missing, m_body);
            // The name is captured by value because the toggle leads to a rebuild that discards
            // this row.
            connect(row, &QAbstractButton::clicked, this, [name] { HomeControls::toggle(name); });
            m_bodyLayout->addWidget(row);
            m_rows << row;
        };
        // Listed names come first in the runner's order, then the leftovers in pick order: with A
        // and B listed and B and C picked, the rows are A unticked, B ticked, C ticked and dimmed.
        for (const QString& name : names) addRow(name, chosen.contains(name), false);
        // Picked names the folder no longer has, so a stale pick can be taken back.
        for (const QString& name : chosen)
            if (!names.contains(name)) addRow(name, true, true);
    } else {
        m_grid = new TileGrid(kMinColumn, 0, 10, m_body);
        for (const QString& name : chosen) m_grid->add(new HomeTile(name, false, m_runner, m_grid));
        m_bodyLayout->addWidget(m_grid);
    }
    // Takes up the spare height so that the rows or tiles stay at the top.
    m_bodyLayout->addStretch(1);
}
