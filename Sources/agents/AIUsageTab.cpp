/*
 * Builds the usage tab once as a fixed frame and fills it anew whenever its data changes. The
 * constructor lays out the status line, the section row and a closing stretch; rebuild then
 * refills the status line and replaces the whole body below the section row. Changes of the meter,
 * of the limits and of the stored section all lead to rebuild, so a click only has to change the
 * source. The timer runs between showEvent and hideEvent and merely asks the sources for new
 * figures, never drawing anything itself.
 */
#include "agents/AIUsageTab.h"

#include "agents/AIUsage.h"
#include "agents/ClaudeLimits.h"
#include "agents/UsageFigures.h"
#include "agents/UsageViews.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Pasteboard.h"
#include "ui/ClearLayout.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Held in a function so that it exists before its first use, whichever comes first, and is shared
// by every tab.
std::function<void()>& openSettingsHandler() {
    static std::function<void()> open;
    return open;
}

const QString kFootnote = QStringLiteral("Local Claude Code and Codex logs. USD costs use published API rates; "
                                         "subscription charges and usage on other devices are separate.");

// The summary and the Claude card both take their limits from here, so the two show the same four
// values.
UsageFigures::Limits limitsOf(const ClaudeLimits& limits) {
    return {limits.session(), limits.weekly(), limits.weeklyOpus(), limits.status()};
}

} // namespace

AIUsageTab::AIUsageTab(QWidget* parent)
    : AIUsageTab(AIUsage::shared(), ClaudeLimits::shared(), Defaults::shared(), parent) {}

AIUsageTab::AIUsageTab(AIUsage& ai, ClaudeLimits& limits, Defaults& defaults, QWidget* parent)
    : QWidget(parent), m_ai(ai), m_limits(limits), m_defaults(defaults) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    // Holds the status line, the section row, the body and a stretch, in that order; rebuild
    // relies on the stretch being last.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    QScrollArea* scroll = islandScrollArea(content, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    m_status = new QWidget(content);
    m_status->setFixedHeight(24);
    // rebuild casts this widget's layout back to QHBoxLayout without a check, so the type must
    // stay the same.
    auto* statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(10);
    m_column->addWidget(m_status);

    auto* sectionRow = new QHBoxLayout;
    sectionRow->setSpacing(8);
    const std::pair<const char*, const char*> sections[] = {
        {UsageFigures::kOverview, "square.grid.2x2"}, {UsageFigures::kClaude, ""}, {UsageFigures::kCodex, "hexagon"}};
    for (const auto& [title, symbol] : sections) {
        auto* button = new UsageViews::SectionButton(QString::fromLatin1(title), QString::fromLatin1(symbol), content);
        // The button's title is also the value stored as the section, so renaming a button changes
        // what is kept in the defaults.
        connect(button, &QAbstractButton::clicked, this, [this, button] { setSection(button->title()); });
        m_sections << button;
        sectionRow->addWidget(button);
    }
    sectionRow->addStretch(1);
    m_settings =
        new UsageViews::CircleButton(QStringLiteral("plus"), Qt::white, QStringLiteral("AI Usage settings"), content);
    // The handler is looked up at the click, not here, so it may be set after the tab is built;
    // with none set the button does nothing.
    connect(m_settings, &QAbstractButton::clicked, this, [] {
        if (openSettingsHandler()) openSettingsHandler()();
    });
    m_refresh =
        new UsageViews::CircleButton(QStringLiteral("arrow.clockwise"), Qt::white, QStringLiteral("Refresh"), content);
    connect(m_refresh, &QAbstractButton::clicked, this, &AIUsageTab::refreshNow);
    m_copy = new UsageViews::CircleButton(QStringLiteral("square.and.arrow.up"), Look::named(NamedColor::Blue),
                                          QStringLiteral("Copy a summary"), content);
    connect(m_copy, &QAbstractButton::clicked, this, &AIUsageTab::copySummary);
    for (QWidget* w :
         {static_cast<QWidget*>(m_settings), static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_copy)})
        sectionRow->addWidget(w);
    m_column->addLayout(sectionRow);
    // Must stay the last item. With the status line at 0 and the section row at 1 the stretch sits
    // at 2, so the count is 3 and rebuild inserts the body at 3 - 1 = 2, pushing the stretch to 3.
    m_column->addStretch(1);

    // Only the interval is set here; the timer first starts when the tab is shown.
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &AIUsageTab::tick);
    connect(&m_ai, &AIUsage::changed, this, &AIUsageTab::rebuild);
    connect(&m_limits, &ClaudeLimits::changed, this, &AIUsageTab::rebuild);
    // The store tells of every key that changes, and the other keys have no part in this tab.
    connect(&m_defaults, &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kSectionKey)) rebuild();
    });
    // Run once by hand so that the parts and status texts can be read before any source reports a
    // change.
    rebuild();
}

QColor AIUsageTab::teal() { return UsageFigures::teal(); }
QColor AIUsageTab::green() { return UsageFigures::green(); }
QColor AIUsageTab::modelColor(const QString& model) { return UsageFigures::modelColor(model); }
QString AIUsageTab::dayLabel(const QDateTime& date) { return UsageFigures::dayLabel(date, Clock::current().now()); }

void AIUsageTab::setOpenSettings(std::function<void()> open) { openSettingsHandler() = std::move(open); }

// Read from the store on each call and not kept in a member, so there is no second copy to fall
// out of step.
QString AIUsageTab::section() const {
    return m_defaults.stringOr(QLatin1String(kSectionKey), QLatin1String(UsageFigures::kOverview));
}

// Does not rebuild itself: the store's change signal does that. Picking the section already shown
// stops here and writes nothing.
void AIUsageTab::setSection(const QString& section) {
    if (section == this->section()) return;
    m_defaults.set(QLatin1String(kSectionKey), section);
}

void AIUsageTab::copySummary() {
    Pasteboard::copyText(
        UsageFigures::summary(limitsOf(m_limits), m_ai.claudeToday(), m_ai.claudeDays(), m_ai.codexDays()));
    NotchModel::shared().flash(HUD::message(QStringLiteral("doc.on.doc.fill"), QStringLiteral("Usage summary copied")),
                               1.5);
}

// The limits' fetched mark has to be dropped before they are asked again, and the bound of 0
// accepts no older figures.
void AIUsageTab::refreshNow() {
    m_ai.refresh(true);
    m_limits.forgetFetched();
    m_limits.refreshIfStale(0);
}

// The bounds passed to the limits differ by caller: 0 for the button, 60 for a tick and 120 on
// showing, so opening the tab again and again is the least eager of the three.
void AIUsageTab::tick() {
    m_ai.refresh(false);
    m_limits.refreshIfStale(60);
}

// Starting a running timer restarts it, so the first tick comes a full interval after the latest
// show, and the calls below cover the time until then.
void AIUsageTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_tick.start();
    m_ai.refresh(false);
    m_limits.refreshIfStale(120);
}

void AIUsageTab::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_tick.stop();
}

// The search goes by object name through all levels of the current body, so the names set in
// rebuild must match those asked for. A replaced body that still awaits deletion is not searched.
QWidget* AIUsageTab::part(const QString& name) const {
    if (!m_body) return nullptr;
    return m_body->findChild<QWidget*>(name);
}

// Lists the names in this fixed order and leaves out what the section does not show, such as the
// forecast when Claude is hidden.
QStringList AIUsageTab::parts() const {
    QStringList out;
    if (!m_body) return out;
    for (const char* name : {"claudeCard", "codexCard", "apiRow", "forecast", "perDay", "streak", "footnote"})
        if (part(QLatin1String(name))) out << QLatin1String(name);
    return out;
}

// The search covers nested widgets too, so the chip's text is found even when it sits inside the
// chip's own frame.
QStringList AIUsageTab::statusTexts() const {
    QStringList out;
    for (TextLine* line : m_status->findChildren<TextLine*>()) out << line->text();
    return out;
}

// Reads everything afresh from the sources and keeps nothing of the former body, so it may run at
// any time and in any number. The time is taken once, so all parts agree on what today is.
void AIUsageTab::rebuild() {
    const QDateTime now = Clock::current().now();
    const QString section = this->section();
    const UsageFigures::Sections shown = UsageFigures::sections(section);
    for (UsageViews::SectionButton* b : m_sections) b->setSelected(b->title() == section);
    m_refresh->setDimmed(m_ai.scanning());

    // The status line.
    clearLayout(m_status->layout());
    auto* statusRow = static_cast<QHBoxLayout*>(m_status->layout());
    const UsageFigures::Status status = UsageFigures::status(m_ai.lastModel(), m_ai.agents(), m_ai.lastActive(), now);
    if (status.chip) {
        auto* chip = new TextLine(*status.chip, 13, QFont::DemiBold, teal(), m_status);
        statusRow->addWidget(UsageViews::chip(chip, teal(), 10, 24, m_status));
    }
    // Working takes the place of the time since the last activity, so at most one of the two
    // stands beside the chip.
    if (status.working) {
        const QColor green = Look::named(NamedColor::Green);
        auto* label = new QHBoxLayout;
        label->setSpacing(5);
        label->addWidget(new SymbolView(QStringLiteral("circle.fill"), 6, green, QSize(6, 6), m_status));
        label->addWidget(new TextLine(QStringLiteral("Working"), 13, QFont::DemiBold, green, m_status));
        statusRow->addLayout(label);
    } else if (status.ago) {
        statusRow->addWidget(new TextLine(*status.ago, 13, QFont::DemiBold, Look::secondaryText(), m_status));
    }
    statusRow->addStretch(1);

    // Everything below the section row.
    if (m_body) {
        // deleteLater waits for the event loop, so the old body is taken out of the layout and
        // hidden now; otherwise it could still be seen along with the new one.
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    auto* body = new QWidget(m_column->parentWidget());
    m_body = body;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    if (shown.claude) {
        auto* card = new UsageViews::LimitCard(
            UsageFigures::claudeCard(limitsOf(m_limits), m_ai.claudeToday(), section, now), QString(), teal(), body);
        card->setObjectName(QStringLiteral("claudeCard"));
        cards->addWidget(card, 1);
    }
    if (shown.codex) {
        auto* card = new UsageViews::LimitCard(UsageFigures::codexCard(m_ai.codexSession(), m_ai.codexWeekly(),
                                                                       m_ai.codexResets(), m_ai.codexToday(), now),
                                               QStringLiteral("hexagon"), Look::named(NamedColor::Blue), body);
        card->setObjectName(QStringLiteral("codexCard"));
        cards->addWidget(card, 1);
    }
    column->addLayout(cards);

    auto* api = new UsageViews::ApiRowView(UsageFigures::apiRow(m_ai.claudeDays(), m_ai.codexDays(), shown), body);
    api->setObjectName(QStringLiteral("apiRow"));
    column->addWidget(api);

    // Picks the one series behind both the daily chart and the streak. When both providers are
    // shown it is Claude's; Codex days appear only when Claude is hidden. This is a reference into
    // the meter's own list, used only within this call.
    const QList<AIUsage::Day>& days = shown.claude ? m_ai.claudeDays() : m_ai.codexDays();
    if (shown.claude) {
        auto* forecast = new UsageViews::ForecastView(UsageFigures::forecast(m_ai.claudeDays(), m_ai.models()), body);
        forecast->setObjectName(QStringLiteral("forecast"));
        column->addWidget(forecast);
    }
    auto* perDay = new UsageViews::PerDayView(UsageFigures::perDay(days, now),
                                              shown.claude ? QStringLiteral("Claude Code API estimate per day")
                                                           : QStringLiteral("Codex API estimate per day"),
                                              body);
    perDay->setObjectName(QStringLiteral("perDay"));
    column->addWidget(perDay);
    auto* streak = new UsageViews::StreakView(UsageFigures::streak(days, now), body);
    streak->setObjectName(QStringLiteral("streak"));
    column->addWidget(streak);

    auto* footnote = new QLabel(kFootnote, body);
    footnote->setObjectName(QStringLiteral("footnote"));
    footnote->setWordWrap(true);
    footnote->setAlignment(Qt::AlignCenter);
    footnote->setFont(Look::font(12, QFont::Medium));
    QPalette palette = footnote->palette();
    palette.setColor(QPalette::WindowText, Look::secondaryText());
    footnote->setPalette(palette);
    footnote->setContentsMargins(0, 4, 0, 4);
    column->addWidget(footnote);

    // Above the stretch that keeps the column at the top.
    m_column->insertWidget(m_column->count() - 1, body);
}
