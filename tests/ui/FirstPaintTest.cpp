// Work held back until a widget's first paint: not before, once only, and never for a context
// that is gone.
#include "ui/FirstPaint.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts its paints, so a test can tell the work came after the first one.
class Painted : public QWidget {
public:
    int paints = 0;
    int paintsWhenWorked = -1;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

TEST(FirstPaint, RunsOnceJustAfterTheFirstPaint) {
    Painted widget;
    widget.resize(120, 40);
    QObject context;
    int runs = 0;
    FirstPaint::then(&widget, 60000, &context, [&] {
        ++runs;
        widget.paintsWhenWorked = widget.paints;
    });
    widget.show();
    EXPECT_EQ(runs, 0); // nothing before the event loop has painted
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 20000);
    EXPECT_GE(widget.paintsWhenWorked, 1);
    widget.update();
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints > widget.paintsWhenWorked, 20000);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(FirstPaint, AWidgetThatNeverPaintsStillGetsTheWorkAfterTheWait) {
    QWidget hidden;
    QObject context;
    bool ran = false;
    FirstPaint::then(&hidden, 10, &context, [&] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 20000);
}

TEST(FirstPaint, NothingRunsForAContextThatIsGone) {
    Painted widget;
    widget.resize(120, 40);
    auto context = std::make_unique<QObject>();
    bool ran = false, other = false;
    FirstPaint::then(&widget, 60000, context.get(), [&] { ran = true; });
    FirstPaint::then(&widget, 60000, &widget, [&] { other = true; });
    context.reset();
    widget.show();
    QTRY_VERIFY_WITH_TIMEOUT(other, 20000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}
