// The music's face on the closed pill: the artwork left of the notch and the bars right of it, the
// sung line under the pill while lyrics go there, and the small player the pill peeks into.
#include "core/IslandActivities.h"
#include "media/Bars.h"
#include "media/LyricView.h"
#include "media/MusicPeek.h"
#include "media/NowPlaying.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/ArtTint.h"

namespace {

constexpr int kSungMs = 33; // at most 30 redraws a second

// The extra height of the pill's line while it sings one.
std::optional<double> sungLine() {
    const Defaults& d = Defaults::shared();
    NowPlaying& np = NowPlaying::shared();
    if (!d.boolValue(QStringLiteral("lyrics.onPill")) || !d.boolValue(QStringLiteral("lyrics.enabled")) ||
        !np.sung(::now()))
        return std::nullopt;
    return np.hasBackgroundVocals() ? 42 : 28;
}

PillFace musicFace() {
    NowPlaying& np = NowPlaying::shared();
    const bool line = sungLine().has_value();
    const bool square = Defaults::shared().boolValue(QStringLiteral("nowPlaying.squareArt"));
    PillFace c;
    c.leading = PillFace::Leading::Artwork;
    c.image = np.artwork();
    c.artSize = line ? 24 : 20;
    c.artRadius = square ? 3 : (line ? 7 : 6);
    if (line) {
        // With the line, the artwork glows in its tint.
        c.glow = ArtTint::color(c.image);
        c.glow.setAlphaF(c.glow.alphaF() * 0.55f);
    }
    c.trailing = PillFace::Trailing::View;
    c.lineHeight = np.hasBackgroundVocals() ? 34 : 20;
    return c;
}

} // namespace

IslandPill NowPlaying::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Music;
    pill.active = [] { return shared().showsActivity(); };
    pill.face = musicFace;
    pill.faceWatch = [](QObject* context, const std::function<void()>& notify) {
        watchShared<NowPlaying>(&NowPlaying::playingChanged, &NowPlaying::artworkChanged)(context, notify);
        watchKeys({"lyrics.onPill", "lyrics.enabled", "nowPlaying.squareArt"})(context, notify);
    };
    pill.trailingView = PillView{
        [](QWidget* parent) { return new Bars(shared().playing(), false, false, parent); },
        [](QWidget* view, const PillFace& face) {
            auto* bars = static_cast<Bars*>(view);
            bars->setPlaying(shared().playing());
            bars->setTall(face.showsLine);
        },
    };
    // The line moves only while the track plays.
    pill.lineView = PillView{
        [](QWidget* parent) { return new LyricView(13, Qt::AlignHCenter, parent); },
        [](QWidget* view, const PillFace&) { static_cast<LyricView*>(view)->setSung(shared().sung(::now())); },
        kSungMs,
        [] { return shared().playing(); },
    };
    pill.width = 76;
    pill.peek = IslandPill::Peek{
        QStringLiteral("peek.music"), [](double) { return 400.0; }, 158,
        [](const IslandPill::PeekHost& host, QWidget* parent) { return new MusicPeek(host.model, parent); }};
    pill.line = sungLine;
    pill.lineWidth = 460;
    pill.lineMax = 42;
    pill.tab = Tab::NowPlaying;
    pill.opens = [] { return shared().playing(); };
    pill.openOrder = 0;
    // The sung line, and with it the lyric pill, follows the position: a seek or the next poll.
    pill.watch = watchShared<NowPlaying>(&NowPlaying::showsActivityChanged, &NowPlaying::lyricsChanged,
                                         &NowPlaying::positionChanged);
    return pill;
}
