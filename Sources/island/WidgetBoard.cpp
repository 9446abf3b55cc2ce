#include "island/WidgetBoard.h"

#include "widgets/DesktopWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace WidgetBoard {

namespace {

constexpr QSize kSmall(170, 170);
constexpr QSize kWide(364, 170);
constexpr QSize kTall(364, 382);

// The sky behind the widgets, from the top left to the bottom right.
class Sky : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
        g.setColorAt(0, QColor::fromRgbF(0.35f, 0.45f, 0.65f));
        g.setColorAt(1, QColor::fromRgbF(0.6f, 0.45f, 0.55f));
        p.fillRect(rect(), g);
    }
};

} // namespace

const QList<Entry>& entries() {
    static const QList<Entry> list{
        {"clock", Place::Row, kSmall},   {"digitalClock", Place::Row, kSmall}, {"calendar", Place::Row, kSmall},
        {"sun", Place::Row, kSmall},     {"system", Place::Row, kSmall},       {"activity", Place::Row, kSmall},
        {"timer", Place::Row, kSmall},   {"notes", Place::Row, kSmall},        {"worldClock", Place::Grid, kWide},
        {"weather", Place::Grid, kWide}, {"nowPlaying", Place::Grid, kWide},   {"reminders", Place::Grid, kWide},
        {"stocks", Place::Grid, kWide},  {"batteries", Place::Grid, kWide},    {"screenTime", Place::Grid, kWide},
        {"month", Place::Grid, kTall},
    };
    return list;
}

QWidget* make(const QList<Entry>& list) {
    auto* page = new Sky;
    auto* board = new QWidget(page);
    auto* column = new QVBoxLayout(board);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(kSpacing);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kSpacing);
    int cell = 0;
    for (const Entry& e : list) {
        auto* view = new DesktopWidget(QString::fromLatin1(e.id), board);
        view->setFixedSize(e.size);
        if (e.place == Place::Row) {
            row->addWidget(view);
        } else {
            grid->addWidget(view, cell / kColumns, cell % kColumns, Qt::AlignCenter);
            ++cell;
        }
    }
    for (int c = 0; c < std::min(cell, kColumns); ++c) grid->setColumnMinimumWidth(c, kColumnWidth);
    column->addLayout(row);
    column->setAlignment(row, Qt::AlignHCenter);
    column->addLayout(grid);
    column->setAlignment(grid, Qt::AlignHCenter);
    board->setFixedSize(column->sizeHint());
    auto* centre = new QVBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(board, 0, Qt::AlignCenter);
    return page;
}

} // namespace WidgetBoard
