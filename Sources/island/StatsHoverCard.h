#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class NotchModel;
class QTimer;
class QVBoxLayout;
class SystemStats;
class StyledButton;

// The live summary that hangs below the header's statistics button: processor and graphics use,
// the processor temperature, memory, every mounted volume, the network rates and the five busiest
// processes with the choice of ranking. The header's hover card hosts it. While shown it samples
// the model every 3 s and keeps the open panel at least 470 px tall.
class StatsHoverCard : public QWidget {
    Q_OBJECT
public:
    explicit StatsHoverCard(QWidget* parent = nullptr);
    StatsHoverCard(SystemStats& s, NotchModel& model, QWidget* parent = nullptr);
    ~StatsHoverCard() override;

    // One statistics row.
    struct Row {
        QString symbol;
        QString label;
        std::optional<double> fraction; // a bar, when present
        QString value;
        std::optional<QString> sub;
        bool operator==(const Row&) const = default;
    };
    // The rows the model gives, in order.
    static QList<Row> rows(const SystemStats& s);
    QList<Row> rows() const { return rows(m_s); }
    // The process names listed, at most five.
    QStringList processNames() const;
    // The ranking pill shown as chosen; empty when "stats.rankBy" names neither.
    QString chosenRanking() const;

    // value ÷ unit: "%.1f GB" below 100, whole and " GB" from 100 on; "—" without a finite number.
    static QString gb(double value, double unit);
    // Bytes per second: whole " KB/s" below 1,000,000, "%.1f MB/s" from there; "—" if not finite.
    static QString speed(double bytesPerSecond);
    // A fraction as a rounded whole percent; "—" if not finite.
    static QString percent(double fraction);
    // Red above 0.85, orange above 0.6, green otherwise.
    static QColor levelColor(double fraction);

    static constexpr double kCardHeight = 470;
    static constexpr int kTickMs = 3000;
    static constexpr int kWidth = 244;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void rebuild();
    void choose(const QString& ranking);

    SystemStats& m_s;
    NotchModel& m_model;
    QTimer* m_tick;
    QVBoxLayout* m_rows;
    QVBoxLayout* m_processes;
    QList<StyledButton*> m_pills;
    QList<QWidget*> m_built;
};
