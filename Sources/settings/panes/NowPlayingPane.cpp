/*
 * Describes the Now Playing settings page, from the pill and the full tab through media keys,
 * lyrics and the visualizer to the listening library. One function returns the whole page as
 * sections of rows, and two host names kept beside it are spliced into the lyrics subtitles.
 * Toggles, pickers and the slider carry the id of the setting they edit, while buttons, notes,
 * links and fixed texts pass an empty id. The ids come from several families, such as
 * "nowPlaying.", "lyrics." and "visualizer.", because the page gathers settings of more than one
 * feature.
 */
#include "settings/SettingsPanes.h"

namespace {
// The public hosts the lyrics providers are reached at; the subtitles name them so the user
// knows where track titles are sent.
const QString lrclibHost = QStringLiteral("lrclib.net");
// Both constants are private to this file and are read just once each, inside a subtitle, so
// editing one changes the sentence the user reads and nothing else. They must therefore stay equal
// to the hosts that really receive the titles, or the privacy text becomes untrue. QStringLiteral
// builds the string data at compile time, which spares a heap allocation. Being QString objects
// also makes the joins below compile, as two plain literals can't be added with +. They are set up
// during static initialisation, so the page should not be built from another file's static
// initialiser.
const QString netEaseHost = QStringLiteral("music.163.com");
} // namespace

// The two short aliases live inside the function, so they don't leak into other code compiled with
// this file. With C the colours stay qualified, which keeps names like Red and Blue apart from
// other identifiers. The subtitles with host names are joined at run time: adjacent literals merge
// first, then + adds the host, and for the second provider + adds the tail. The result reads
// "Sends title and artist to music.163.com; availability varies by region." The space before the
// closing quote and the semicolon after it belong to the literals, so keep them when rewording.
QList<Section> SettingsPanes::nowPlayingSections() {
    using C = NamedColor;
    using K = RowKind;
    // Some rows depend on others by their own wording, so read their starting values together.
    // Open Music App Instead starts on, but it describes what happens after Lumbra stops Music,
    // and that switch starts off. Lyrics on Pill also starts on while Synced Lyrics starts off, so
    // no title is sent before the user opts in. Each picker's last argument repeats one of its
    // options letter for letter, for example "On Hover"; rename both together. The timing slider
    // spans -5 to 5 seconds and starts at 0, meaning no shift. A section given std::nullopt has no
    // title.
    return {
        makeSection(
            "Island",
            {
                makeRow("music.note", C::Red, "Now Playing Island", "Show what's playing on the collapsed pill",
                        "musicActivity", K::toggle(true)),
                makeRow("sparkle", C::Red, "Peek on Hover",
                        "Hover the playing notch to open a mini player with controls", "peek.music", K::toggle(true)),
            }),
        makeSection("Tab",
                    {
                        makeRow("play.rectangle.fill", C::Red, "Now Playing Tab",
                                "Full player with controls and synced lyrics", "tab.nowPlaying", K::toggle(true)),
                    }),
        makeSection("Playback & Appearance",
                    {
                        makeRow("text.alignleft", C::Blue, "Show Track Info",
                                "When the artist and track title appear on the notch", "nowPlaying.trackInfo",
                                K::picker({"On Hover", "Always", "On Change", "Never"}, "On Hover")),
                        makeRow("pause.circle.fill", C::Red, "Hide When Paused",
                                "Clear now-playing about half a minute after playback pauses; it returns as soon as "
                                "you press play",
                                "nowPlaying.hideWhenPaused", K::toggle(true)),
                        makeRow("square.fill", C::Red, "Square Album Art",
                                "Show album covers as squares in the closed notch, the hover player, Home and Now "
                                "Playing",
                                "nowPlaying.squareArt", K::toggle(false)),
                    }),
        makeSection(
            "Media Keys",
            {
                makeRow("playpause.fill", C::Red, "Control Playback with Media Keys",
                        "Play/next/previous drive Lumbra directly, so the desktop stops popping its own Now Playing "
                        "panel over the island",
                        "nowPlaying.mediaKeys", K::toggle(true)),
            }),
        makeSection("Default App",
                    {
                        makeRow("house", C::Red, "Music App", "Opens from Now Playing and Home when nothing is playing",
                                "nowPlaying.musicApp",
                                K::picker({"Automatic", "Music", "Spotify", "YouTube Music"}, "Automatic")),
                        makeRow("nosign", C::Red, "Stop Music from Opening Automatically",
                                "When headphones connect or you press Play with nothing playing, the desktop may open "
                                "a music player. "
                                "Lumbra quits it right away.",
                                "nowPlaying.stopMusicAutoOpen", K::toggle(false)),
                        makeRow("arrow.turn.up.right", C::Gray, "Open Music App Instead",
                                "When Lumbra stops Music, open the Music App chosen above. Off, Play with nothing "
                                "playing does nothing.",
                                "nowPlaying.openInstead", K::toggle(true)),
                    }),
        makeSection("Lyrics",
                    {
                        makeRow("text.bubble.fill", C::Red, "Synced Lyrics",
                                "Karaoke-style lines from LRCLIB — sends track title and artist to " + lrclibHost,
                                "lyrics.enabled", K::toggle(false)),
                        makeRow("text.bubble", C::Blue, "Additional Lyrics Provider",
                                "Try public NetEase before LRCLIB. Sends title and artist to " + netEaseHost +
                                    "; availability varies by region.",
                                "lyrics.additional", K::toggle(false)),
                        makeRow("character.bubble", C::Blue, "Provider Lyric Translations",
                                "Show original lines with supplied translations when the additional provider has them",
                                "lyrics.translations", K::toggle(false)),
                        makeRow("music.note", C::Red, "Lyrics on Pill",
                                "Show the current lyric line on the closed notch instead of the track title",
                                "lyrics.onPill", K::toggle(true)),
                        makeRow("timer", C::Red, "Lyrics Timing",
                                "Nudge lines earlier or later when they run out of sync with the song", "lyrics.offset",
                                K::slider(-5, 5, 0, " s")),
                    }),
        makeSection("Desktop Lyrics",
                    {
                        makeRow("text.bubble", C::Purple, "Desktop Lyrics",
                                "A floating lyric panel, hidden while paused, locked, asleep, mirroring or recording",
                                "lyrics.desktop", K::toggle(false)),
                        makeRow("text.alignleft", C::Purple, "Lyrics Layout", "", "lyrics.desktopLayout",
                                K::picker({"Current and Next", "Current Only", "Two Lines"}, "Current and Next")),
                        makeRow("lock.open", C::Purple, "Move Desktop Lyrics",
                                "Unlock and focus the visible lyric panel; drag its background to move it", "",
                                K::button("Unlock")),
                    }),
        makeSection("Podcasts & Audiobooks",
                    {
                        makeRow("safari", C::Blue, "Speed Control in Browsers",
                                "Video and audio in a browser tab follow the browser's own playback controls. Lumbra "
                                "shows what the browser needs.",
                                "", K::button("Turn On")),
                    }),
        makeSection(
            "Visualizer",
            {
                makeRow("waveform", C::Red, "Music Visualizer",
                        "Moving bars beside the track on the pill, the peek and the Now Playing tab. Click the "
                        "bars in Now Playing to turn them off or on.",
                        "visualizer.enabled", K::toggle(true)),
                makeRow("waveform", C::Red, "Audio-Reactive Bars",
                        "Bars follow the music playing on this computer. When off, they move to a gentle rhythm.",
                        "visualizer.audioReactive", K::toggle(true)),
                makeRow("info.circle", C::Blue,
                        "While this is on, Lumbra listens to the sound output's monitor. Sound is "
                        "processed on this computer as it plays and is never recorded, stored or sent. Uses more "
                        "battery.",
                        "", "", K::info()),
            }),
        makeSection("Local Listening Library",
                    {
                        makeRow("clock.arrow.circlepath", C::Blue, "Local Listening History",
                                "Keep up to 500 recent recordings on this computer; nothing is uploaded",
                                "listeningHistory", K::toggle(false)),
                        makeRow("trash", C::Red, "Clear Listening History", "", "", K::button("Clear…")),
                        makeRow("trash", C::Red, "Clear Music Bookmarks", "", "", K::button("Clear…")),
                    }),
        makeSection(std::nullopt,
                    {
                        makeRow("bookmark", C::Gray, "Music Bookmarks", "", "", K::navigate("nowPlaying")),
                    }),
        makeSection("Music Apps",
                    {
                        makeRow("music.note", C::Red, "Apple Music", "Like · Shuffle & Repeat · App Volume", "",
                                K::valueText("Ready")),
                        makeRow("mic.fill", C::Purple, "Podcasts", "Speed & Skip", "", K::valueText("Ready")),
                        makeRow("book.fill", C::Orange, "Books", "Speed & Skip", "", K::valueText("Ready")),
                        makeRow("checkmark.seal.fill", C::Gray, "Every other player", "", "",
                                K::valueText("Playback, artwork & lyrics")),
                    }),
    };
}
