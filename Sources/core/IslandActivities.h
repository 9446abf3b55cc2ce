#pragma once

#include "core/NotchModel.h"
#include "core/PillFace.h"
#include "platform/files/SettingsWatch.h"

#include <QObject>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

// Connects the feature's own signals to `notify`, in `context`.
using ActivityWatch = std::function<void(QObject* context, const std::function<void()>& notify)>;

// A watch on these signals of the feature's shared object.
template <class T, class... Signals> ActivityWatch watchShared(Signals... changes) {
    return [=](QObject* context, const std::function<void()>& notify) {
        (QObject::connect(&T::shared(), changes, context, notify), ...);
    };
}

class QWidget;

// A live view of a feature's on the closed pill, made when its face shows and deleted when the face
// goes; the island places it. `refresh` brings it up to the face as drawn, after every change and
// every `tick` ms while `ticking` holds and the pill is on screen (0: no tick).
struct PillView {
    std::function<QWidget*(QWidget* parent)> make;
    std::function<void(QWidget* view, const PillFace& face)> refresh;
    int tick = 0;
    std::function<bool()> ticking;
};

// A watch on these settings.
inline ActivityWatch watchKeys(QSet<QString> keys) {
    return [keys = std::move(keys)](QObject* context, const std::function<void()>& notify) {
        watchSettings(context, keys, notify);
    };
}

// A face of the closed pill, lent by a feature.
struct IslandPill {
    Activity::Kind kind{};
    std::function<bool()> active;
    // What the pill shows while this is active.
    std::function<PillFace()> face;
    // What else changes the face, heard by the pill's views alone (the island's size stays).
    ActivityWatch faceWatch;
    // The view standing in the trailing area while the face asks for one: centred there, or at its
    // right edge while the line shows.
    std::optional<PillView> trailingView;
    // The view of the line under the pill while it shows.
    std::optional<PillView> lineView;
    // The face is drawn afresh every `redraw` ms while it is on screen (a running clock); 0: never.
    int redraw = 0;
    // The pill's extra width while it shows.
    double width = 0;
    // What the island lends a peek's view: the model it shows, and the closed pill's row as a view
    // of its own.
    struct PeekHost {
        NotchModel& model;
        std::function<QWidget*(QWidget* parent)> pillRow;
    };
    // The hover peek: allowed by a setting, at least `width(notch width)` wide and `height`
    // taller than the pill; `view` makes what it shows, filling the peek.
    struct Peek {
        QString setting;
        std::function<double(double notchWidth)> width;
        double height = 0;
        std::function<QWidget*(const PeekHost& host, QWidget* parent)> view;
    };
    std::optional<Peek> peek;
    // A line under the pill (the sung lyric): its extra height now, none while there is none;
    // the pill is then at least `lineWidth` wide, and the line never taller than `lineMax`.
    std::function<std::optional<double>()> line;
    double lineWidth = 0;
    double lineMax = 0;
    // The bar the open panel adds at its foot while this is active, whatever the pill shows.
    double bar = 0;
    // With "openOnActivity", the tab opened without one named, while `opens` holds; of two,
    // the lower `openOrder` wins.
    std::optional<Tab> tab;
    std::function<bool()> opens;
    int openOrder = 0;
    ActivityWatch watch;
};

// Something of a feature's that takes the whole island while it lasts.
struct IslandOverlay {
    // Its size now for the notch's height, none while it is not up.
    std::function<std::optional<QSizeF>(double notchHeight)> size;
    // The most it can ever take.
    std::function<QSizeF(double notchHeight)> largest;
    // The pointer came onto the island.
    std::function<void()> hovered;
    ActivityWatch watch;
};

// What the features lend the island, registered once at launch: the faces the closed pill can
// show, the overlays that take the island's size while they last, and what opening a tab starts.
// The island model reads nothing else of a feature, and hears of a feature's change through
// `changed` alone.
class IslandActivities : public QObject {
    Q_OBJECT
public:
    using Pill = IslandPill;
    using Overlay = IslandOverlay;
    using Watch = ActivityWatch;

    static IslandActivities& shared();
    explicit IslandActivities(QObject* parent = nullptr);

    // Of two active entries, the one of lower priority shows.
    void add(int priority, Pill pill);
    void add(int priority, Overlay overlay);
    // Run whenever the panel shows this tab.
    void onTabShown(Tab tab, std::function<void()> refresh);

    // What the features show now; the first of these reads connects the entries' signals.
    // The active pill of lowest priority, if any.
    const Pill* current() const;
    // The pill registered under this kind, if any.
    const Pill* find(Activity::Kind kind) const;
    // The size the overlay of lowest priority that is up takes, if any.
    std::optional<QSizeF> overlaySize(double notchHeight) const;
    // The tallest bar of the active pills.
    double bar() const;
    // The tab a pill claims, of those `allowed`.
    std::optional<Tab> openedTab(const std::function<bool(Tab)>& allowed) const;
    void hovered() const;
    void tabShown(Tab tab) const;

    // Every entry in priority order, read for the largest size the island can take.
    const std::vector<Pill>& pills() const { return m_pills; }
    const std::vector<Overlay>& overlays() const { return m_overlays; }

signals:
    // An entry's feature published a change.
    void changed();

private:
    void watchAll() const;

    std::vector<int> m_pillRanks;
    std::vector<Pill> m_pills;
    std::vector<int> m_overlayRanks;
    std::vector<Overlay> m_overlays;
    std::vector<std::pair<Tab, std::function<void()>>> m_tabs;
    mutable std::vector<Watch> m_unwatched;
};
