#pragma once

#include "core/Motion.h"
#include "island/NotchShape.h"

#include <QObject>
#include <QSizeF>

// The island's animated outline: its size, the radii of its shape and the opacity of its shadow,
// moved together by the island's spring. A change made inside a Motion transaction animates;
// any other change jumps.
class IslandOutline : public QObject {
    Q_OBJECT
public:
    struct State {
        QSizeF size;
        NotchShape shape;
        double shadowOpacity = 0;
        bool operator==(const State&) const = default;
    };

    explicit IslandOutline(QObject* parent = nullptr);

    State value() const;
    State target() const { return m_target; }
    bool settled() const;

    void setTarget(const State& target);
    void jumpTo(const State& state);
    // One frame by hand (tests); the springs' own timer steps them otherwise.
    void step(double dtSeconds);

signals:
    void changed();

private:
    // Two four-value springs: the size in one, the radii and the shadow in the other
    // (x = top radius, y = bottom radius, width = shadow opacity).
    SpringGeometry m_size;
    SpringGeometry m_look;
    State m_target;
};
