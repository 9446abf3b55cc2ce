#pragma once

#include <QStringList>
#include <QWidget>

struct ActivityDay;
class ActivityTracker;
class QStackedLayout;
class ScreenTimeList;
class TextLine;

// The panel tab of today's activity: the rings with their figures on the left, the screen-time
// list (or where to turn it on) on the right.
class ActivityTab : public QWidget {
    Q_OBJECT
public:
    explicit ActivityTab(QWidget* parent = nullptr);
    ActivityTab(ActivityTracker& tracker, QWidget* parent = nullptr);

    // The legends' details in order Move, Type, Focus, Clicks, in the user's number format.
    static QStringList details(const ActivityDay& day, int sessions);
    QStringList shownDetails() const;
    // The list while "screenTime.enabled" is on, none while the placeholder shows.
    ScreenTimeList* list() const;

    static constexpr int kLeftWidth = 330;

private:
    void refresh();
    void followSetting();

    ActivityTracker& m_tracker;
    QList<TextLine*> m_details;
    QStackedLayout* m_right = nullptr;
    ScreenTimeList* m_list = nullptr;
};
