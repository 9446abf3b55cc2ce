#pragma once

#include "ui/Card.h"

#include <QStringList>

class ActivityTracker;
class ScreenTimeList;
class TextLine;

// The home card "Daily Activity": small rings beside metres moved, keys and clicks; its action
// opens the Activity tab.
class ActivityCard : public Card {
    Q_OBJECT
public:
    ActivityCard(ActivityTracker& tracker, std::function<void()> open, QWidget* parent = nullptr);
    QStringList lines() const;

private:
    void refresh();
    ActivityTracker& m_tracker;
    QList<TextLine*> m_lines;
};

// The home card of today's four applications with the most screen time.
class ScreenTimeCard : public Card {
    Q_OBJECT
public:
    explicit ScreenTimeCard(ActivityTracker& tracker, QWidget* parent = nullptr);
    ScreenTimeList* list() const { return m_list; }

private:
    ScreenTimeList* m_list;
};
