#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ActivityTracker;
class Bar;
class QVBoxLayout;
class TextLine;

// Today's applications by screen time, largest first: a header with the total over every
// application, then at most `limit` rows of name, bar (against the largest) and time.
class ScreenTimeList : public QWidget {
    Q_OBJECT
public:
    ScreenTimeList(ActivityTracker& tracker, int limit, QWidget* parent = nullptr);

    struct Row {
        QString name;
        double seconds = 0;
    };
    // Sorted, largest first, cut to the limit; `total` gets the sum over all of them.
    static QList<Row> rows(const QHash<QString, double>& apps, int limit, double* total);

    QString totalText() const;
    QStringList shownNames() const;
    bool showsEmptyLine() const;

private:
    void refresh();

    ActivityTracker& m_tracker;
    int m_limit;
    TextLine* m_total;
    TextLine* m_empty;
    QVBoxLayout* m_rows;
    struct RowViews {
        QWidget* row;
        TextLine* name;
        Bar* bar;
        TextLine* time;
    };
    QList<RowViews> m_views;
};
