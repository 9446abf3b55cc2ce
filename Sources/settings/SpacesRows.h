#pragma once

#include <QWidget>
#include <functional>

class SimpleRow;

// The current Space's name and how many Spaces the display has, read each time the rows are
// drawn anew; they do not follow a switch while they stay on screen.
class SpacesRows : public QWidget {
    Q_OBJECT
public:
    struct Source {
        std::function<QString()> currentName;
        std::function<int()> count; // entries of the display's Spaces list
    };

    explicit SpacesRows(Source source, QWidget* parent = nullptr);

    SimpleRow* currentRow() const { return m_current; }
    SimpleRow* countRow() const { return m_count; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void update();

    Source m_source;
    SimpleRow* m_current = nullptr;
    SimpleRow* m_count = nullptr;
};
