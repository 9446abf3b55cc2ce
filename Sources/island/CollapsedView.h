#pragma once

#include "core/IslandActivities.h"
#include "core/NotchModel.h"
#include "core/PillFace.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

// The closed island: a black pill that hugs the notch and shows the model's activity as an item left
// of the notch and one right of it, with a long HUD message wrapped below the pill row. The HUD's
// face is its own; every other face, and the live views beside it, come from the activity's feature.
// It draws itself; it redraws when a model it reads publishes a change.
class CollapsedView : public QWidget {
    Q_OBJECT
public:
    explicit CollapsedView(NotchModel& model = NotchModel::shared(), QWidget* parent = nullptr);

    using Leading = PillFace::Leading;
    using Trailing = PillFace::Trailing;

    // What the pill shows for the current state; painting draws exactly this.
    PillFace content() const;
    // The activity's live views as placed now: the one in the trailing area and the line's under
    // the row; none while the face has none.
    QWidget* trailingView() const { return m_trailing.widget; }
    QWidget* lineView() const { return m_line.widget; }
    // Whether the line's view follows its tick, and whether the face is drawn afresh on its own.
    bool lineTicking() const { return m_line.tick.isActive(); }
    bool redrawing() const { return m_redraw.isActive(); }

    // The pill row and the two item areas beside the notch, where the long text goes, and the
    // third row for the line.
    QRectF rowRect() const;
    QRectF leadingRect() const;
    QRectF trailingRect() const;
    QRectF longTextRect() const;
    QRectF lineRect() const;

    // HUD texts wider than this on the pill row (12 px semibold) go below it instead.
    static constexpr double kItem = 22;
    static constexpr double kLevelWidth = 58;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A live view of the shown activity's, with the activity it belongs to.
    struct Slot {
        QPointer<QWidget> widget;
        std::optional<Activity::Kind> owner;
        std::optional<PillView> view;
        QTimer tick;
    };
    PillFace hudFace(const HUD& hud) const;
    void refresh();
    void refreshLevel(const PillFace& c);
    // Keeps the slot while the shown pill wants it, makes it when it is missing, retires it when
    // it is no longer wanted or belongs to another activity.
    void keepSlot(Slot& slot, const IslandPill* pill, std::optional<PillView> IslandPill::*which, bool wanted);
    void bringUp(Slot& slot, const PillFace& c);
    // Runs the timer every `ms` while the pill is on screen; 0 stops it.
    void run(QTimer& timer, int ms) const;
    void paintArtwork(QPainter& p, const QRectF& item, const PillFace& c) const;
    void paintLeading(QPainter& p, const PillFace& c) const;
    void paintTrailing(QPainter& p, const PillFace& c) const;
    void paintLongText(QPainter& p, const QString& text) const;
    QRectF lineRect(const PillFace& c) const;
    QRectF leadingRect(bool line) const;
    double rowHeight() const;
    double shownLevel() const;
    double padding(bool line) const { return line ? 18 : 10; }

    NotchModel& m_model;
    // The HUD level as drawn: eases out towards the model's level.
    QVariantAnimation m_level;
    std::optional<QUuid> m_levelHUD;
    double m_levelTarget = 0;
    Slot m_trailing;
    Slot m_line;
    PillFace m_shown; // the face the live views were last brought up to
    QTimer m_redraw;
    // The artwork's glow, blurred once per tint and size.
    mutable QImage m_glow;
    mutable QString m_glowKey;
};
