#pragma once

#include "agents/AIUsage.h"
#include "agents/ClaudeLimits.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Every number and text the AI usage tab shows, worked out from the models' values alone, so the
// views only draw what these return.
namespace UsageFigures {

QColor teal();
QColor green();

// The three sections; any other stored text reads as the overview with no button lit.
inline constexpr const char* kOverview = "Overview";
inline constexpr const char* kClaude = "Claude";
inline constexpr const char* kCodex = "Codex";
struct Sections {
    bool claude = true;
    bool codex = true;
    bool operator==(const Sections&) const = default;
};
Sections sections(const QString& section);

// The limits as the tab reads them.
struct Limits {
    std::optional<ClaudeLimits::Window> session, weekly, weeklyOpus;
    std::optional<QString> status;
};

// Whole percent, halves away from zero: 61.5 is 62.
int percent(double value);
// "62%".
QString percentText(double value);
// "1 active day", "10 active days".
QString activeDaysText(int count);
// "1 day", "2 days".
QString daysText(int count);

// The sum of the last seven entries' cost (fewer when there are fewer), always over 7.
double pace(const QList<AIUsage::Day>& days);

// The lines "Copy a summary" puts on the clipboard, joined by line feeds.
QString summary(const Limits& limits, const AIUsage::Totals& claudeToday, const QList<AIUsage::Day>& claudeDays,
                const QList<AIUsage::Day>& codexDays);

// What the status line shows: the model chip, then "Working" or the time since the last activity.
struct Status {
    std::optional<QString> chip;
    bool working = false;
    std::optional<QString> ago; // only when not working
};
Status status(const std::optional<QString>& lastModel, const QList<AIUsage::Agent>& agents,
              const std::optional<QDateTime>& lastActive, const QDateTime& now);

// One provider card.
struct Card {
    QString title;
    QString value;        // "62%" or an em dash
    bool warning = false; // from 80 % on
    QString warningHelp;
    double bar = 0.008; // never less, so a sliver shows
    QColor color;
    QStringList lines;
    std::optional<QString> badge;
};
// The card colour: red from 90 %, orange from 80 %, else the provider's, by the unrounded percent.
QColor cardColor(std::optional<double> percent, const QColor& provider);
Card limitCard(const QString& title, std::optional<double> percent, const QColor& provider, QStringList lines,
               std::optional<QString> badge);
Card claudeCard(const Limits& limits, const AIUsage::Totals& today, const QString& section, const QDateTime& now);
Card codexCard(std::optional<double> session, std::optional<double> weekly, const std::optional<QDateTime>& resets,
               const AIUsage::Totals& today, const QDateTime& now);

// The API-cost row: the two day lists paired by position, counting the shown providers.
struct ApiRow {
    AIUsage::Totals today;
    AIUsage::Totals month;
    QString todayCost;   // "$1.20"
    QString todayTokens; // "1.5K tokens today"
    QString monthText;   // "Last 30 days: $12.50 · 245.9M tokens"
};
ApiRow apiRow(const QList<AIUsage::Day>& claudeDays, const QList<AIUsage::Day>& codexDays, Sections shown);

// The Claude forecast.
struct LegendItem {
    QColor color;
    QString text; // "Opus 4.5 62%"
};
struct Forecast {
    double pace = 0, projection = 0, today = 0, lastWeek = 0;
    QString projectionText, paceText, todayText;
    std::optional<int> change;
    QString badgeText, badgeSymbol; // "334%", "arrow.up.right"
    QColor badgeColor;
    QList<double> bars; // heights in a 30 px row; the last is today's
    QList<QColor> modelColors;
    QList<double> modelCosts;
    double modelTotal = 0.0001;
    QList<LegendItem> legend; // the first four models
};
Forecast forecast(const QList<AIUsage::Day>& claudeDays, const QList<AIUsage::ModelCost>& models);
// The split bar's segment widths in the given width, 2 px between segments, none under 2 px.
QList<double> splitWidths(const QList<double>& costs, double total, double width);

// The per-day list: the last seven active days, oldest first, and the whole list's figures.
struct DayRow {
    QDateTime date;
    QString label;
    double bar = 0;
    QString tokens;
    QString cost;
};
struct PerDay {
    int active = 0;
    QString countText;
    QList<DayRow> rows;
    QString total;
    QString average;
};
PerDay perDay(const QList<AIUsage::Day>& days, const QDateTime& now, const QString& locale = {});

// The streak card: the two runs and one cell per day shaded by cost.
struct StreakCell {
    QColor fill;
    bool today = false; // drawn with a border
    QString help;
};
struct Streak {
    int active = 0;
    QString countText;
    int current = 0, longest = 0;
    QList<StreakCell> cells;
    QString first; // the first day's weekday and day, empty for an empty list
};
Streak streak(const QList<AIUsage::Day>& days, const QDateTime& now, const QString& locale = {});
// The fill of one cell: white at 0.07 without use, else green by its share of the busiest day.
QColor cellFill(const AIUsage::Day& day, double scale);

// "Today", "Yesterday", else the locale's abbreviated weekday and day ("Mon 15").
QString dayLabel(const QDateTime& date, const QDateTime& now, const QString& locale = {});
// A model family's colour, by case-sensitive prefix after the vendor prefix and date are removed.
QColor modelColor(const QString& model);

} // namespace UsageFigures
