#pragma once

#include "widgets/Feeds.h"

#include <QHash>
#include <QWidget>

class QLabel;
class TextLine;
class QVBoxLayout;
class WidgetHeading;

// Today's seconds in front per application, and how the tracker writes a number of seconds.
struct ScreenTimeFeed {
    struct Reading {
        QHash<QString, double> apps;
        bool enabled = true; // "screenTime.enabled": only the empty state's words depend on it
    };
    std::function<Reading()> read;
    std::function<QString(double seconds)> duration;
    Subscribe subscribe;
};

// The stacked bar of the leading applications: one segment each, as long as its share of the
// total, 1 apart, then a faint filler for the rest; cut to a capsule.
class ScreenTimeBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 8;
    explicit ScreenTimeBar(QWidget* parent = nullptr);
    void setSegments(const QList<double>& seconds, double total, const QList<QColor>& colors);
    // The segments' widths in a bar of that width: seconds × width / total, 0 when the total is 0.
    static QList<double> widths(const QList<double>& seconds, double total, double width);
    QList<double> widths() const { return widths(m_seconds, m_total, width()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_seconds;
    double m_total = 0;
    QList<QColor> m_colors;
};

// How long each application was in front today: the total with the stacked bar of the five
// leading ones on the left, their list on the right.
class ScreenTimeWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTop = 5;
    struct Entry {
        QString name;
        double seconds = 0;
    };
    // Largest first.
    static QList<Entry> ranked(const QHash<QString, double>& apps);
    static double total(const QHash<QString, double>& apps);
    // Blue, teal, orange, pink, purple: the colour of each place in the ranking.
    static const QList<QColor>& colors();

    explicit ScreenTimeWidget(ScreenTimeFeed feed, QWidget* parent = nullptr);
    void render();

    QString totalText() const;
    // "Nothing yet today" / "Screen Time is off" while there are no entries, else empty.
    QString emptyText() const;
    // The lines shown: name and time.
    QList<std::pair<QString, QString>> lines() const;
    ScreenTimeBar* bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScreenTimeFeed m_feed;
    QLabel* m_total;
    ScreenTimeBar* m_bar;
    QVBoxLayout* m_list;
    QLabel* m_empty = nullptr;
    QList<std::pair<QString, QString>> m_lines;
};

// Today's movement, keystrokes and focus sessions, and the rings view that shows them.
struct ActivityFeed {
    struct Reading {
        double mm = 0;
        qint64 keys = 0;
        int sessions = 0;
    };
    std::function<Reading()> read;
    std::function<QWidget*(double size, QWidget* parent)> rings;
    Subscribe subscribe;
};

// The three activity rings with the three numbers behind them, on black.
class ActivityWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRings = 92;
    explicit ActivityWidget(ActivityFeed feed, QWidget* parent = nullptr);
    void render();

    // Whole metres, to the nearest: "%.0fm" of mm / 1000.
    static QString metres(double mm);
    QStringList numbers() const;
    QWidget* rings() const { return m_rings; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActivityFeed m_feed;
    QWidget* m_rings = nullptr;
    QList<TextLine*> m_numbers;
};
