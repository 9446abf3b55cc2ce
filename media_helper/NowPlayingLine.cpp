/*
 * Turns one player's decoded properties into a report, and a report into one line of JSON text.
 * reportOf converts microseconds to seconds and leaves out values the player did not give, so that
 * compose can skip their keys. The composer remembers the last title and the last artwork sent, so
 * a stream has to keep one composer and pass it the reports in order.
 */
#include "media_helper/NowPlayingLine.h"

#include "media_helper/JsonLine.h"

namespace zorbel {

NowPlayingReport reportOf(const PlayerProperties* player, long long pid) {
    NowPlayingReport r;
    r.pid = pid;
    if (!player) return r;
    const PlayerProperties& p = *player;
    r.playing = p.status == PlaybackStatus::Playing;
    r.title = p.title;
    r.album = p.album;
    if (p.identity && !p.identity->empty()) r.identity = p.identity;
    if (p.desktopEntry && !p.desktopEntry->empty()) r.desktopEntry = p.desktopEntry;
    if (p.artists && !p.artists->empty()) {
        std::string joined;
        for (const auto& a : *p.artists) {
            if (!joined.empty()) joined += ", ";
            joined += a;
        }
        r.artist = joined;
    }
    // A negative length is left out of the report, while 0 is kept; 2500000 microseconds become
    // 2.5 seconds.
    if (p.lengthMicros && *p.lengthMicros >= 0) r.duration = *p.lengthMicros / 1e6;
    if (p.positionMicros) {
        r.elapsed = *p.positionMicros / 1e6;
        r.timestamp = p.readAt;
    }
    // A paused player's Rate still reads 1; the line's rate is how fast the position moves.
    if (!r.playing)
        r.rate = 0.0;
    else if (p.rate)
        r.rate = *p.rate;
    return r;
}

std::string LineComposer::compose(const NowPlayingReport& r) {
    JsonLine line;
    // Base64 turns 3 bytes into 4 characters, and the extra 4 cover a last partial group: 10 bytes
    // give 10 / 3 * 4 + 4 = 16.
    line.reserve(256 + (r.artwork ? r.artwork->size() / 3 * 4 + 4 : 0));
    line.integer("pid", r.pid);
    line.integer("playing", r.playing ? 1 : 0);
    if (r.title) line.string("title", *r.title);
    if (r.artist) line.string("artist", *r.artist);
    if (r.album) line.string("album", *r.album);
    if (r.identity) line.string("identity", *r.identity);
    if (r.desktopEntry) line.string("desktopEntry", *r.desktopEntry);
    if (r.duration) line.number("duration", *r.duration);
    if (r.elapsed) line.number("elapsed", *r.elapsed);
    if (r.rate) line.number("rate", *r.rate);
    if (r.timestamp) line.number("timestamp", *r.timestamp);

    // An absent title never equals anything, so untitled lines always resend their artwork.
    if (!(r.title && m_lastTitle && *r.title == *m_lastTitle)) {
        m_lastArtwork.reset();
        m_lastTitle = r.title;
    }
    // A report without artwork leaves the remembered bytes alone, so the same image coming back
    // under the same title is not sent twice.
    if (r.artwork && !r.artwork->empty() && r.artwork != m_lastArtwork) {
        m_lastArtwork = r.artwork;
        line.base64("artwork", *r.artwork);
    }
    return line.finish();
}

} // namespace zorbel
