#pragma once

#include <QObject>
#include <QWidget>

class Defaults;
class TextLine;
class TextBlock;

// What the knock meter reads; the composition root hands it the knock detector.
class KnockMeterSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The largest jolt of the last tenth of a second, and the knocks counted since launch.
    virtual double meter() const = 0;
    virtual int detected() const = 0;
    // The jolt a knock must exceed at a sensitivity: the detector's own rule.
    virtual double thresholdFor(double sensitivity) const = 0;

signals:
    void changed();
};

// The Knock pane's live row: a title, the knocks counted, a bar of the latest jolt (green past the
// threshold of "knock.sensitivity", orange below) with a red line where a knock starts, and a note.
class KnockMeterRow : public QWidget {
    Q_OBJECT
public:
    KnockMeterRow(KnockMeterSource& knock, Defaults& defaults, QWidget* parent = nullptr);

    // "1 knock detected", else the number and " knocks detected".
    static QString countText(int detected);
    // The bar's geometry across a width: the level's width, and the x of the threshold line.
    struct Bar {
        double level;
        double line;
        bool past;
    };
    static Bar bar(double width, double meter, double threshold);

    TextLine* title() const { return m_title; }
    TextLine* count() const { return m_count; }
    QWidget* meterBar() const { return m_bar; }

private:
    void refresh();

    KnockMeterSource& m_knock;
    Defaults& m_defaults;
    TextLine* m_title;
    TextLine* m_count;
    QWidget* m_bar;
};
