#pragma once

#include "notifications/BannerMirror.h"

#include <QWidget>

class IslandButton;
class Placeholder;
class QScrollArea;
class QVBoxLayout;
class TextLine;

// The panel tab of the mirrored notifications: how many, Clear, and a row per banner, newest
// first; a click on a row puts that banner up again. Empty, it says where banners come from or how
// to turn the mirror on.
class NotificationsTab : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsTab(QWidget* parent = nullptr);
    NotificationsTab(BannerMirror& mirror, QWidget* parent = nullptr);

    // "1 notification", "3 notifications".
    static QString countText(int count);

    // What shows, for tests.
    Placeholder* placeholder() const { return m_placeholder; }
    QString headerText() const;
    IslandButton* clearButton() const { return m_clear; }
    QList<QWidget*> rows() const { return m_rows; }

private:
    void rebuild();

    BannerMirror& m_mirror;
    QVBoxLayout* m_column = nullptr;
    Placeholder* m_placeholder = nullptr;
    QWidget* m_list = nullptr;
    TextLine* m_count = nullptr;
    IslandButton* m_clear = nullptr;
    QVBoxLayout* m_rowsBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<QWidget*> m_rows;
};
