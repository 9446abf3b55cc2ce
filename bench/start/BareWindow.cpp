// The yardstick of the start bench: the least a Qt program does to show a frameless translucent
// window at the top of the screen, as the island's closed pill is.
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

class Pill : public QWidget {
public:
    Pill() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(200, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect(), 12, 12);
        p.fillPath(path, Qt::black);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Pill pill;
    pill.show();
    return app.exec();
}
