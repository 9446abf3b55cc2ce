/*
 * Works out the AI usage tab's figures, texts and colours as plain values, with no widget and no
 * state between calls. Day lists are expected oldest first with today as the last entry, since the
 * pace, the bars, the streak cells and today's cost are all taken from the end of the list. The
 * card builders share limitCard(), and the time-dependent functions take the current time as an
 * argument. Lower bounds on scales and totals keep the divisions defined for empty lists and days
 * without cost.
 */
#include "agents/UsageFigures.h"

#include "platform/base/DayFormat.h"
#include "ui/Look.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace UsageFigures {

namespace {

// LimitCard in UsageViews looks for this same text to split a joined line, so the two must change
// together.
const QString kDot = QStringLiteral(" \u00b7 ");

// A list shorter than n comes back whole: 5 entries with n = 7 start at max(0, -2) = 0.
QList<AIUsage::Day> lastEntries(const QList<AIUsage::Day>& days, qsizetype n) {
    return days.mid(std::max<qsizetype>(0, days.size() - n));
}

// Tokens alone are enough, so a day whose cost came out as zero still counts as used.
bool active(const AIUsage::Day& day) { return day.cost > 0 || day.tokens > 0; }

QString tokens(qint64 count) { return AIUsage::compact(count); }

} // namespace

QColor teal() { return QColor::fromRgbF(0.42f, 0.80f, 0.76f); }
QColor green() { return QColor::fromRgbF(0.36f, 0.76f, 0.40f); }

Sections sections(const QString& section) {
    return {section != QLatin1String(kCodex), section != QLatin1String(kClaude)};
}

int percent(double value) { return int(std::lround(value)); }

QString percentText(double value) { return QString::number(percent(value)) + QLatin1Char('%'); }

QString activeDaysText(int count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" active day") : QStringLiteral(" active days"));
}

QString daysText(int count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

// Three entries worth $7 in all give $1 a day, not $2.33: missing days weigh as days without cost.
double pace(const QList<AIUsage::Day>& days) { return AIUsage::totals(lastEntries(days, 7)).cost / 7; }

QString summary(const Limits& limits, const AIUsage::Totals& claudeToday, const QList<AIUsage::Day>& claudeDays,
                const QList<AIUsage::Day>& codexDays) {
    QStringList lines;
    // The weekly share is only a continuation of the session line, so without a session window it
    // is left out too.
    if (limits.session) {
        QString line = QStringLiteral("Claude Code: ") + QString::number(percent(limits.session->percent)) +
                       QStringLiteral("% of the session");
        if (limits.weekly)
            line += QStringLiteral(", ") + QString::number(percent(limits.weekly->percent)) +
                    QStringLiteral("% of the week");
        lines << line;
    }
    const AIUsage::Totals month = AIUsage::totals(claudeDays);
    lines << QStringLiteral("Claude Code API estimate: ") + AIUsage::money(claudeToday.cost) +
                 QStringLiteral(" today, ") + AIUsage::money(month.cost) + QStringLiteral(" over 30 days (") +
                 tokens(month.tokens) + QStringLiteral(" tokens)");
    lines << QStringLiteral("Projected 30 days: ") + AIUsage::money(pace(claudeDays) * 30);
    const qint64 codex = AIUsage::totals(codexDays).tokens;
    if (codex > 0) lines << QStringLiteral("Codex: ") + tokens(codex) + QStringLiteral(" tokens over 30 days");
    return lines.join(QLatin1Char('\n'));
}

Status status(const std::optional<QString>& lastModel, const QList<AIUsage::Agent>& agents,
              const std::optional<QDateTime>& lastActive, const QDateTime& now) {
    Status s;
    s.chip = lastModel;
    // Only the first agent decides, so the caller's order matters.
    s.working = !agents.isEmpty() && agents.first().working;
    if (!s.working && lastActive) s.ago = AIUsage::ago(*lastActive, now);
    return s;
}

QColor cardColor(std::optional<double> percent, const QColor& provider) {
    const double p = percent.value_or(0);
    // Compared before rounding: 89.6 shows as "90%" yet is still orange. No percent counts as 0
    // and keeps the provider's colour.
    if (p >= 90) return Look::named(NamedColor::Red);
    if (p >= 80) return Look::named(NamedColor::Orange);
    return provider;
}

Card limitCard(const QString& title, std::optional<double> percent, const QColor& provider, QStringList lines,
               std::optional<QString> badge) {
    Card c;
    c.title = title;
    c.value = percent ? percentText(*percent) : QStringLiteral("\u2014");
    c.warning = percent.value_or(0) >= 80;
    c.warningHelp = title + QStringLiteral(" is close to its session limit");
    // The bar takes a fraction, not a percent: 62 gives 0.62. Zero and a missing value both give
    // the 0.008 sliver; only the em dash tells them apart.
    c.bar = percent ? std::max(*percent / 100, 0.008) : 0.008;
    c.color = cardColor(percent, provider);
    c.lines = std::move(lines);
    c.badge = std::move(badge);
    return c;
}

Card claudeCard(const Limits& limits, const AIUsage::Totals& today, const QString& section, const QDateTime& now) {
    QStringList lines;
    if (limits.weekly) lines << QStringLiteral("Weekly: ") + percentText(limits.weekly->percent);
    // Shown in the Claude section only; the overview card leaves it out.
    if (section == QLatin1String(kClaude) && limits.weeklyOpus)
        lines << QStringLiteral("Weekly Opus: ") + percentText(limits.weeklyOpus->percent);
    QStringList parts;
    // The status text stands in for the reset time only when there is no session window.
    const QString first =
        limits.session ? ClaudeLimits::resetText(limits.session->resets, now) : limits.status.value_or(QString());
    if (!first.isEmpty()) parts << first;
    parts << tokens(today.tokens) + QStringLiteral(" tokens today");
    // The token count goes last on purpose of the layout: LimitCard keeps the part after the last
    // separator at full width and lets the parts before it shrink.
    lines << parts.join(kDot);
    std::optional<QString> badge;
    // Half a cent or less gives no badge.
    if (today.cost > 0.005) badge = AIUsage::money(today.cost);
    return limitCard(QStringLiteral("Claude Code"),
                     limits.session ? std::optional<double>(limits.session->percent) : std::nullopt, teal(), lines,
                     badge);
}

Card codexCard(std::optional<double> session, std::optional<double> weekly, const std::optional<QDateTime>& resets,
               const AIUsage::Totals& today, const QDateTime& now) {
    QStringList lines;
    if (weekly) lines << QStringLiteral("Weekly: ") + percentText(*weekly);
    if (resets) lines << ClaudeLimits::resetText(resets, now);
    lines << tokens(today.tokens) + QStringLiteral(" tokens today");
    return limitCard(QStringLiteral("Codex"), session, Look::named(NamedColor::Blue), lines, std::nullopt);
}

ApiRow apiRow(const QList<AIUsage::Day>& claudeDays, const QList<AIUsage::Day>& codexDays, Sections shown) {
    QList<AIUsage::Day> combined;
    // Entries are paired from the front and the longer list's tail is dropped, so both lists must
    // cover the same days for the last pair to be today.
    const qsizetype n = std::min(claudeDays.size(), codexDays.size());
    for (qsizetype i = 0; i < n; ++i) {
        const AIUsage::Day& a = claudeDays[i];
        const AIUsage::Day& b = codexDays[i];
        // A hidden provider adds 0 but its list still sets the number of pairs. With 100 and 50
        // tokens on a day and only Codex shown, the entry holds 50.
        combined << AIUsage::Day{a.date, (shown.claude ? a.tokens : 0) + (shown.codex ? b.tokens : 0),
                                 (shown.claude ? a.cost : 0) + (shown.codex ? b.cost : 0)};
    }
    ApiRow row;
    if (!combined.isEmpty()) row.today = AIUsage::Totals{combined.last().tokens, combined.last().cost};
    row.month = AIUsage::totals(combined);
    row.todayCost = AIUsage::money(row.today.cost);
    row.todayTokens = tokens(row.today.tokens) + QStringLiteral(" tokens today");
    row.monthText = QStringLiteral("Last 30 days: ") + AIUsage::money(row.month.cost) + kDot +
                    tokens(row.month.tokens) + QStringLiteral(" tokens");
    return row;
}

Forecast forecast(const QList<AIUsage::Day>& claudeDays, const QList<AIUsage::ModelCost>& models) {
    Forecast f;
    f.pace = pace(claudeDays);
    f.projection = f.pace * 30;
    f.today = claudeDays.isEmpty() ? 0 : claudeDays.last().cost;
    // Today is taken off first, so it is compared with up to seven days before it and not with an
    // average it is part of. The pace above does include today.
    f.lastWeek = claudeDays.isEmpty() ? 0 : pace(claudeDays.first(claudeDays.size() - 1));
    f.projectionText = AIUsage::money(f.projection);
    f.paceText = AIUsage::money(f.pace) + QStringLiteral(" per day");
    f.todayText = AIUsage::money(f.today);
    f.change = AIUsage::change(f.today, f.lastWeek);
    if (f.change) {
        // Spending less is the good news, so a fall is green and a rise orange.
        const bool fall = *f.change < 0;
        f.badgeText = QString::number(std::abs(*f.change)) + QLatin1Char('%');
        f.badgeSymbol = fall ? QStringLiteral("arrow.down.right") : QStringLiteral("arrow.up.right");
        f.badgeColor = fall ? green() : Look::named(NamedColor::Orange);
    }
    const QList<AIUsage::Day> bars = lastEntries(claudeDays, 14);
    // The floor avoids dividing by zero when no bar has a cost. Costs of 1, 4 and 0 scale by 4 to
    // heights of 7.5, 30 and 2.
    double scale = 0.01;
    for (const AIUsage::Day& d : bars) scale = std::max(scale, d.cost);
    for (const AIUsage::Day& d : bars) f.bars << std::max(d.cost * 30 / scale, 2.0);
    double total = 0;
    for (const AIUsage::ModelCost& m : models) {
        f.modelColors << modelColor(m.id);
        f.modelCosts << m.cost;
        total += m.cost;
    }
    // Kept above zero because the legend's shares and the split bar divide by it.
    f.modelTotal = std::max(total, 0.0001);
    // modelColors already has an entry for each model here, so the index is in range. The shares
    // are of all models, so with more than four the legend need not add up to 100%.
    for (qsizetype i = 0; i < std::min<qsizetype>(models.size(), 4); ++i)
        f.legend << LegendItem{f.modelColors[i], AIUsage::modelName(models[i].id) + QLatin1Char(' ') +
                                                     QString::number(percent(models[i].cost * 100 / f.modelTotal)) +
                                                     QLatin1Char('%')};
    return f;
}

QList<double> splitWidths(const QList<double>& costs, double total, double width) {
    QList<double> out;
    // The gaps come off before the width is shared: costs 6, 3 and 1 with total 10 in 104 px leave
    // 100 px, so 60, 30 and 10. Raising tiny segments to 2 px can push the sum past the width;
    // SplitBar clips what sticks out.
    const double room = width - double(std::max<qsizetype>(costs.size() - 1, 0)) * 2;
    for (double c : costs) out << std::max(c * room / std::max(total, 0.0001), 2.0);
    return out;
}

PerDay perDay(const QList<AIUsage::Day>& days, const QDateTime& now, const QString& locale) {
    QList<AIUsage::Day> used;
    for (const AIUsage::Day& d : days)
        if (active(d)) used << d;
    PerDay p;
    p.active = int(used.size());
    p.countText = activeDaysText(p.active);
    // The scale comes from the shown rows alone, so the dearest of them fills its bar even if an
    // older day cost more.
    const QList<AIUsage::Day> rows = lastEntries(used, 7);
    double scale = 0.01;
    for (const AIUsage::Day& d : rows) scale = std::max(scale, d.cost);
    for (const AIUsage::Day& d : rows)
        p.rows << DayRow{d.date, dayLabel(d.date, now, locale), d.cost / scale, tokens(d.tokens),
                         AIUsage::money(d.cost)};
    const AIUsage::Totals all = AIUsage::totals(days);
    p.total = AIUsage::money(all.cost);
    // Divides by active days, not by the length of the list: $6 over 30 entries with 2 active days
    // averages $3. The fixed text covers a list with no active day.
    p.average = used.isEmpty() ? QStringLiteral("$0") : AIUsage::money(all.cost / double(used.size()));
    return p;
}

QColor cellFill(const AIUsage::Day& day, double scale) {
    if (day.cost <= 0 && day.tokens == 0) return Look::white(0.07);
    const double r = day.cost / std::max(scale, 0.01);
    // Four steps instead of a smooth ramp, with each limit belonging to the step above: 3 of 4 is
    // 0.75 and gets 0.9. A day with tokens but no cost gets 0.3, which still sets it apart from an
    // unused one.
    const double opacity = r < 0.25 ? 0.3 : r < 0.5 ? 0.45 : r < 0.75 ? 0.65 : 0.9;
    return Look::withOpacity(green(), opacity);
}

Streak streak(const QList<AIUsage::Day>& days, const QDateTime& now, const QString& locale) {
    Streak s;
    QList<bool> flags;
    double scale = 0.01;
    for (const AIUsage::Day& d : days) {
        // One flag per entry, idle days included, because a run is broken only by a false between
        // two trues.
        flags << active(d);
        if (active(d)) ++s.active;
        scale = std::max(scale, d.cost);
    }
    s.countText = activeDaysText(s.active);
    const auto [current, longest] = AIUsage::streak(flags);
    s.current = current;
    s.longest = longest;
    for (qsizetype i = 0; i < days.size(); ++i)
        s.cells << StreakCell{cellFill(days[i], scale), i == days.size() - 1,
                              dayLabel(days[i].date, now, locale) + kDot + AIUsage::money(days[i].cost)};
    if (!days.isEmpty()) s.first = DayFormat::format(days.first().date.toLocalTime().date(), "EEEd", locale);
    return s;
}

QString dayLabel(const QDateTime& date, const QDateTime& now, const QString& locale) {
    // Both times are turned into local dates before comparing, so the label follows the user's
    // midnight. Yesterday is one calendar day back, not 24 hours, which also holds when the clocks
    // change.
    const QDate day = date.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today) return QStringLiteral("Today");
    if (day == today.addDays(-1)) return QStringLiteral("Yesterday");
    return DayFormat::format(day, QStringLiteral("EEEd"), locale);
}

QColor modelColor(const QString& model) {
    static const QRegularExpression stamp(QStringLiteral("-[0-9]{8}$"));
    QString id = model;
    // With the seven characters of the prefix gone, "claude-opus-4-5" becomes "opus-4-5" and
    // matches by family. A name without the prefix is matched as it stands.
    if (id.startsWith(QLatin1String("claude-"))) id = id.mid(7);
    id.remove(stamp);
    if (id.startsWith(QLatin1String("opus"))) return QColor::fromRgbF(0.66f, 0.40f, 0.92f);
    if (id.startsWith(QLatin1String("sonnet"))) return QColor::fromRgbF(0.45f, 0.74f, 0.92f);
    if (id.startsWith(QLatin1String("haiku"))) return Look::named(NamedColor::Orange);
    if (id.startsWith(QLatin1String("fable")) || id.startsWith(QLatin1String("mythos")))
        return Look::named(NamedColor::Pink);
    return Look::named(NamedColor::Gray);
}

} // namespace UsageFigures
