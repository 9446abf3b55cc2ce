#pragma once

#include "ui/SymbolButton.h"

#include <QImage>
#include <QList>
#include <QWidget>

class Bars;
class NotchModel;
class Scrubber;

// The music peek's transport row, spread over the width: favourite or bookmark, previous, play,
// next, output (which opens the island's now-playing tab with its output list).
class PeekControls : public QWidget {
    Q_OBJECT
public:
    explicit PeekControls(NotchModel& model, QWidget* parent = nullptr);
    QList<SymbolButton*> buttons() const { return m_buttons; }

private:
    void refresh();
    QList<SymbolButton*> m_buttons;
};

// The hover peek over the music pill: a small player under the pill row, with the artwork, the
// titles, the bars, the scrubber and the transport row.
class MusicPeek : public QWidget {
    Q_OBJECT
public:
    explicit MusicPeek(NotchModel& model, QWidget* parent = nullptr);

    // The player's rectangle and the artwork square inside it.
    QRectF playerRect() const;
    QRectF artworkRect() const;
    double artworkRadius() const;
    QString titleText() const;
    QColor tint() const;
    bool glows() const;
    QList<SymbolButton*> buttons() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layout();
    void refresh();
    double top() const;

    NotchModel& m_model;
    Bars* m_bars = nullptr;
    Scrubber* m_scrubber = nullptr;
    PeekControls* m_controls = nullptr;
    QImage m_shadow;
    QString m_shadowKey;
};
