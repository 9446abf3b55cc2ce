#pragma once

#include "agents/UsageFigures.h"
#include "ui/StyledButton.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class TextLine;

// The pieces of the AI usage tab. Each draws what UsageFigures worked out and nothing else.
namespace UsageViews {

// One line of text on a capsule of its colour at 0.15, padded left and right.
QWidget* chip(TextLine* line, const QColor& color, int padding, int height, QWidget* parent);

// A rounded rectangle of faint white behind a card, the API row and the streak.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One of "Overview", "Claude", "Codex": its icon and title on a rounded rectangle, lit when chosen.
class SectionButton : public StyledButton {
    Q_OBJECT
public:
    // An empty symbol draws the agent's mark instead.
    SectionButton(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_symbol;
    bool m_selected = false;
};

// A symbol on a 32 px circle: white at 0.1 under a white symbol, else the tint at 0.2.
class CircleButton : public StyledButton {
    Q_OBJECT
public:
    CircleButton(const QString& symbol, const QColor& tint, const QString& help, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    // Drawn at half opacity while dimmed; it still takes clicks.
    void setDimmed(bool dimmed);
    double opacity() const { return m_dimmed ? 0.5 : 1; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_symbol;
    QColor m_tint;
    bool m_dimmed = false;
};

// A provider card: header with icon, title and badge, the session value, its bar and the lines.
class LimitCard : public Panel {
    Q_OBJECT
public:
    // An empty symbol draws the agent's mark.
    LimitCard(const UsageFigures::Card& card, const QString& symbol, const QColor& iconColor,
              QWidget* parent = nullptr);

    const UsageFigures::Card& card() const { return m_card; }
    bool showsWarning() const { return m_warning != nullptr; }
    QStringList lines() const;

private:
    UsageFigures::Card m_card;
    QWidget* m_warning = nullptr;
    // Each line's text, and the part after its last " · " where it has one, kept whole.
    QList<std::pair<TextLine*, TextLine*>> m_lines;
};

// Today's and the last 30 days' API estimate of the shown providers.
class ApiRowView : public Panel {
    Q_OBJECT
public:
    explicit ApiRowView(const UsageFigures::ApiRow& row, QWidget* parent = nullptr);
    QStringList texts() const;

private:
    QList<TextLine*> m_texts;
};

// The 14 daily bars of the forecast, the last one brighter.
class DailyBars : public QWidget {
    Q_OBJECT
public:
    explicit DailyBars(QList<double> heights, QWidget* parent = nullptr);
    QList<double> heights() const { return m_heights; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_heights;
};

// The cost split by model, one coloured segment per model in a capsule.
class SplitBar : public QWidget {
    Q_OBJECT
public:
    SplitBar(QList<double> costs, QList<QColor> colors, double total, QWidget* parent = nullptr);
    QList<double> widths() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_costs;
    QList<QColor> m_colors;
    double m_total;
};

class ForecastView : public QWidget {
    Q_OBJECT
public:
    explicit ForecastView(const UsageFigures::Forecast& forecast, QWidget* parent = nullptr);
    bool showsBadge() const { return m_badge != nullptr; }
    QString badgeText() const;
    QStringList legend() const;

private:
    TextLine* m_badge = nullptr;
    QList<TextLine*> m_legend;
};

class PerDayView : public QWidget {
    Q_OBJECT
public:
    PerDayView(const UsageFigures::PerDay& perDay, const QString& title, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QStringList rowLabels() const { return m_rowLabels; }

private:
    QString m_title;
    QStringList m_rowLabels;
};

// The row of day cells, square, 4 px apart, the last one outlined.
class StreakStrip : public QWidget {
    Q_OBJECT
public:
    explicit StreakStrip(QList<UsageFigures::StreakCell> cells, QWidget* parent = nullptr);
    QList<QRectF> cellRects() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<UsageFigures::StreakCell> m_cells;
};

class StreakView : public Panel {
    Q_OBJECT
public:
    explicit StreakView(const UsageFigures::Streak& streak, QWidget* parent = nullptr);
};

} // namespace UsageViews
