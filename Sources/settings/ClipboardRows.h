#pragma once

#include "settings/SimpleRow.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

class IslandButton;

// What the Clipboard pane's live rows read of the history; the composition root lends it the
// clipboard model so settings/ names no feature.
class ClipboardFeed : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int count() const = 0;
    virtual int pinned() const = 0;
    virtual QStringList ignoredApps() const = 0;
    virtual void setIgnoredApps(const QStringList& apps) = 0;
    // An application's display name from its desktop entry, else the identifier itself.
    virtual QString appName(const QString& bundleID) const = 0;

signals:
    void changed();
};

// "Stored Items": the number of clips and the "clipboard.limit" text, "12 of 40".
class ClipboardCountRow : public SimpleRow {
    Q_OBJECT
public:
    explicit ClipboardCountRow(ClipboardFeed& feed, QWidget* parent = nullptr);
    static QString valueText(int count, const QString& limit);
};

// "Pinned": "Empty", or the number of pinned clips and " items".
class ClipboardListsRow : public SimpleRow {
    Q_OBJECT
public:
    explicit ClipboardListsRow(ClipboardFeed& feed, QWidget* parent = nullptr);
    static QString valueText(int pinned);
};

// One row per ignored application with a red "Remove"; nothing for an empty list.
class ClipboardIgnoredRows : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardIgnoredRows(ClipboardFeed& feed, QWidget* parent = nullptr);
    QList<IslandButton*> removeButtons() const { return m_remove; }
    QStringList titles() const { return m_titles; }

private:
    void rebuild();
    ClipboardFeed& m_feed;
    QList<IslandButton*> m_remove;
    QStringList m_titles;
};
