#pragma once

#include <QObject>

class QScreen;

// "Screen parameters changed": a display came or went, the primary display changed, or a display's
// geometry or free area changed. Many changes in one event-loop turn fire once.
class ScreenChanges : public QObject {
    Q_OBJECT
public:
    explicit ScreenChanges(QObject* parent = nullptr);

signals:
    void changed();

private:
    void watch(QScreen* screen);
    void schedule();
    bool m_scheduled = false;
};
