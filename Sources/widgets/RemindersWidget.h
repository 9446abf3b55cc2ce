#pragma once

#include "widgets/AgendaFeed.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;
class SymbolButton;
class TextLine;

// The open reminders: their count under an orange badge, and the first five, each with a circle
// that ticks it off.
class RemindersWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 5;
    struct Row {
        QString id;
        SymbolButton* circle;
        TextLine* title;
    };

    explicit RemindersWidget(AgendaFeed feed, QWidget* parent = nullptr);
    void render();

    QString countText() const;
    // Empty while reminders are listed.
    QString messageText() const;
    const QList<Row>& rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgendaFeed m_feed;
    QLabel* m_count;
    QLabel* m_message;
    QVBoxLayout* m_list;
    QList<Row> m_rows;
};
