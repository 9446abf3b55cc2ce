#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class SimpleRow;

// The bytes received and sent today, this week, this month and this year, drawn again whenever
// the network model publishes and each time the rows come on screen.
class NetworkTotalsRows : public QWidget {
    Q_OBJECT
public:
    struct Totals {
        quint64 down = 0;
        quint64 up = 0;
    };
    struct Source {
        std::function<Totals(const QString& period)> totals;
        std::function<void(QObject* receiver, std::function<void()> changed)> watch;
    };

    static const QStringList& periods();
    // "1.5 MB down · 20 KB up"
    static QString text(const Totals& totals);

    explicit NetworkTotalsRows(Source source, QWidget* parent = nullptr);

    const QList<SimpleRow*>& rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void update();

    Source m_source;
    QList<SimpleRow*> m_rows;
};
