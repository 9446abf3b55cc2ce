#include "ui/Ring.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

QImage drawn(double progress) {
    QImage image(42, 42, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Ring::paint(p, QRectF(0, 0, 42, 42), progress, Qt::red, 6);
    return image;
}

QImage shown(Ring& ring) {
    QImage image(ring.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    ring.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Counts the paints a widget is asked for.
struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

} // namespace

// A sample that moves the arc by less than a drawing step is not repainted: the pixels it would
// give are the ones already shown. Any visible change still is.
TEST(Ring, RepaintsOnlyWhatTheDrawingShows) {
    struct Step {
        double progress;
        bool repainted;
    };
    // One sixteenth of a degree is 1/5760 of a turn.
    const double step = 1.0 / 5760;
    const Step steps[] = {
        {0.5, true},           {0.5 + step / 10, false}, // the same arc
        {0.5 + step, true},    {0.5 + step * 1.2, false},
        {1.0, true},           {1.7, false},     // a full circle either way
        {0.0, true},           {-0.3, false},    // nothing either way
        {std::nan(""), false}, {step / 4, true}, // an arc of no length still draws its round ends
    };
    Ring ring(0, Qt::red, 6);
    ring.resize(42, 42);
    ring.show();
    Paints paints;
    ring.installEventFilter(&paints);
    QApplication::processEvents();
    for (const Step& s : steps) {
        paints.count = 0;
        ring.setProgress(s.progress);
        QApplication::processEvents();
        EXPECT_EQ(paints.count > 0, s.repainted) << s.progress;
        EXPECT_EQ(shown(ring), drawn(s.progress)) << s.progress;
    }
}
