#pragma once

#include "ui/PaintCache.h"

#include "core/NotchModel.h"
#include "island/IslandOutline.h"

#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class FaceEffect;

// The island's root view, hosted by the notch panel. Each time a model changes it picks the face
// (an overlay island, the open panel, the closed pill or the peek), sizes the island to the model's
// size with the island's spring, and draws the outline, background and shadow around the face. It
// takes the click on the closed island and file drops onto the island.
class NotchView : public QWidget {
    Q_OBJECT
public:
    explicit NotchView(QWidget* parent = nullptr);
    explicit NotchView(NotchModel& model, QWidget* parent = nullptr);
    ~NotchView() override;

    // What decides the face and the outline.
    struct Inputs {
        bool open = false;
        bool snapActive = false;
        std::optional<QUuid> request; // the waiting agent request
        std::optional<QUuid> banner;  // the mirrored notification
        std::optional<QUuid> summary; // the agent turn summary
        std::optional<Activity::Kind> peek;
    };
    enum class Face { Approval, Banner, Summary, SnapZones, Expanded, Collapsed, Peek };
    struct FaceChoice {
        Face face = Face::Collapsed;
        QUuid id;                           // the record an overlay shows
        std::optional<Activity::Kind> peek; // the peek's kind
        bool operator==(const FaceChoice&) const = default;
    };
    struct Outline {
        NotchShape shape;
        double shadowOpacity = 0;
        bool operator==(const Outline&) const = default;
    };

    // An overlay or the open panel shows.
    static bool expanded(const Inputs& in);
    static FaceChoice chooseFace(const Inputs& in);
    // The outline's radii and shadow: "pill.shape" is compared exactly ("Pill" makes a capsule).
    static Outline outlineFor(bool expanded, bool peek, const QString& pillShape, double notchHeight,
                              double heightAdjust);
    // The black over the glass: opaque at 0 % translucency, 0.45 at 100 %.
    static double glassBlack(double translucencyPercent);

    NotchModel& model() const { return m_model; }
    Inputs inputs() const;
    FaceChoice face() const { return m_choice; }
    // The face's own view (inside its scaling host in the minimal layout).
    QWidget* faceView() const { return m_faceView; }

    // Whether a compositor draws translucency: glass and shadow only then.
    bool compositing() const { return m_compositing; }
    void setCompositing(bool on);

    // The island as drawn now (mid-animation too), in this view's coordinates.
    QRectF islandRect() const;
    QPainterPath outline() const;
    // Where the island draws, its own shadow included, now and once its outline rests, in this
    // view's coordinates: a window holding the island must hold both while the outline moves.
    QRectF paintedArea() const;
    bool resting() const { return m_outline.settled(); }
    // The springs behind the outline; tests step them by hand.
    IslandOutline& animatedOutline() { return m_outline; }

    // Brings face and outline in line with the models; every change of a watched model calls it.
    void sync();

signals:
    // The island's outline changed (each animation frame too), in this view's coordinates.
    void outlineChanged(const QPainterPath& outline);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void replaceFace(const FaceChoice& choice);
    QWidget* buildFace(const FaceChoice& choice);
    void placeFace();
    void syncEffect();
    void outlineMoved();
    void click();
    void setDropping(bool on);
    bool onIsland(const QPointF& pos) const;
    QRectF paintedRect(const QRectF& island, double shadow) const;

    NotchModel& m_model;
    IslandOutline m_outline;
    QWidget* m_clip;          // the island's area; clips the face to the outline
    QPointer<QWidget> m_face; // the face as placed (its view or the scaling host)
    QPointer<QWidget> m_faceView;
    QPointer<FaceEffect> m_effect;
    FaceChoice m_choice;
    bool m_hasFace = false;
    double m_faceScale = 1;
    bool m_compositing = false;
    bool m_dropping = false;
    bool m_pressed = false;
    QRectF m_lastPainted;
    QRectF m_maskRect;
    NotchShape m_maskShape;
    struct Background {
        bool hidden = false;
        bool glass = false;
        double translucency = 0;
        bool operator==(const Background&) const = default;
    } m_background;

    // The face that left, fading out over the face that came.
    struct Leaving {
        QPixmap pixmap;
        QPointF topCentre; // where its top centre sat relative to the island's
        bool shrinks = false;
    };
    std::optional<Leaving> m_leaving;
    QVariantAnimation m_transition;
    // The island's shadow and fill while its outline rests.
    PaintCache m_frame;
};
