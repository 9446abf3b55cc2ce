/*
 * Turns growing JSON-lines transcripts into one card per finished turn, and raises the terminal
 * that belongs to a folder. Each poll() picks the recently changed files, read() cuts their new
 * bytes into lines, and apply() adds each line to the file's Track and reports turn ends. The
 * Track carries the offset, the sums and the counted reply keys from pass to pass, so lines must
 * reach apply() in file order. AgentTerminal::reveal stands apart and works only through the
 * functions in its Sources.
 */
#include "agents/TurnTracker.h"

#include "agents/AIUsage.h"
#include "agents/TurnSummaryView.h"
#include "core/Iso8601.h"
#include "platform/apps/RunningApps.h"
#include "platform/files/ReadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Bytes asked for per read, 1 MiB. Together with kLongestLine it keeps the carry buffer in read()
// to at most 17 MiB, however large the transcript is.
constexpr qint64 kChunk = 1 << 20;

QString textAt(const QJsonObject& o, QLatin1String key) {
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

// The last component of a folder path, trailing slashes aside.
QString folderName(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return QFileInfo(path).fileName();
}

} // namespace

TurnTracker::TurnTracker(QString root, std::function<void(const QString&)> reveal)
    : m_root(std::move(root)), m_reveal(std::move(reveal)) {
    // Calling an empty std::function throws, so a no-op takes its place and a card's action can
    // call it unchecked.
    if (!m_reveal) m_reveal = [](const QString&) {};
}

QString TurnTracker::defaultRoot() { return QDir::homePath() + QStringLiteral("/.claude/projects"); }

std::optional<TurnTracker::TurnEnd> TurnTracker::apply(QByteArrayView line, Track& track, const QDateTime& fallback) {
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray());
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue messageValue = o.value(QLatin1String("message"));
    if (!messageValue.isObject()) return std::nullopt;
    const QJsonObject message = messageValue.toObject();
    if (const QJsonValue cwd = o.value(QLatin1String("cwd")); cwd.isString()) track.cwd = cwd.toString();
    const QJsonValue type = o.value(QLatin1String("type"));
    if (!type.isString()) return std::nullopt;

    if (type.toString() == QLatin1String("user")) {
        const QJsonValue meta = o.value(QLatin1String("isMeta"));
        if (meta.isBool() && meta.toBool()) return std::nullopt;
        const QJsonValue content = message.value(QLatin1String("content"));
        bool prompt = content.isString();
        if (content.isArray()) {
            // A typed prompt, attachments or not; tool results alone carry no text block.
            const QJsonArray blocks = content.toArray();
            prompt = std::any_of(blocks.begin(), blocks.end(), [](const QJsonValue& b) {
                return b.isObject() && b.toObject().value(QLatin1String("type")) == QLatin1String("text");
            });
        }
        if (prompt) {
            // A prompt clears the turn's sums only; session and seen run on. Replies of $0.10 and
            // $0.20, a prompt, then a reply of $0.05 leave session at 0.35 and turn at 0.05.
            track.turn = 0;
            track.tokens = 0;
        }
        return std::nullopt;
    }
    if (type.toString() != QLatin1String("assistant")) return std::nullopt;

    // With neither id present the key is empty and the usage counts on every such line, as nothing
    // could mark a repeat.
    const QString key = textAt(message, QLatin1String("id")) + textAt(o, QLatin1String("requestId"));
    const QJsonValue usage = message.value(QLatin1String("usage"));
    if (usage.isObject()) {
        // The agent writes one reply as several lines, each with the same usage: count it once.
        bool count = key.isEmpty();
        if (!count && !track.seen.contains(key)) {
            track.seen.insert(key);
            count = true;
        }
        if (count) {
            if (const auto c = AIUsage::cost(usage.toObject(), textAt(message, QLatin1String("model")))) {
                track.session += c->dollars;
                track.turn += c->dollars;
                track.tokens += c->tokens;
            }
        }
    }
    // Tested apart from the counting: a line that only repeats a reply's usage can still be the
    // one that ends the turn.
    if (textAt(message, QLatin1String("stop_reason")) != QLatin1String("end_turn")) return std::nullopt;
    const auto at = Iso8601::parse(textAt(o, QLatin1String("timestamp")), true);
    return TurnEnd{key, at ? *at : fallback};
}

SummaryCard TurnTracker::costSummary(const QString& cwd, double session, double turn, qint64 tokens,
                                     std::function<void()> action) {
    SummaryCard s;
    s.header = QStringLiteral("Claude Code · ") + folderName(cwd);
    s.value = AIUsage::money(session);
    s.label = QStringLiteral("Session API estimate");
    s.detail =
        AIUsage::money(turn) + QStringLiteral(" this turn · ") + AIUsage::compact(tokens) + QStringLiteral(" tokens");
    s.tint = TurnSummaryView::orange();
    s.action = std::move(action);
    return s;
}

QList<SummaryCard> TurnTracker::poll(const QDateTime& now) {
    QList<SummaryCard> out;
    const QDateTime cutoff = now.addSecs(-qint64(kRecentSeconds));
    const QDir root(m_root);
    if (!root.exists()) return out;
    for (const QFileInfo& project : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo& file : QDir(project.filePath()).entryInfoList(QDir::Files, QDir::Name)) {
            if (file.suffix() != QLatin1String("jsonl")) continue;
            const QDateTime modified = file.lastModified();
            if (!modified.isValid() || !(modified > cutoff)) continue;
            const QString path = file.filePath();
            const qint64 size = file.size();
            // A new path gets an empty Track and is read from byte 0. The reference holds only
            // until another path is inserted, which may move the entries.
            Track& track = m_tracks[path];
            // A transcript that shrank or was replaced under its name is a new one: resuming at
            // the old offset would start mid-line.
            const auto identity = FileIdentity::of(path);
            // Identities are compared only when both are known. The reset also drops the sums,
            // seen and announced, so the new content counts from zero.
            if (size < track.offset || (track.file && identity && *track.file != *identity)) track = Track{};
            track.file = identity;
            if (track.offset >= size) continue;
            const auto end = read(path, size, modified, track);
            // The id test stops a second card when further lines of the same reply arrive in a
            // later pass. The age test lets a first pass over an old conversation fill the sums
            // without showing anything: an end 29.9 s old still gets a card, one of 30 s does not.
            if (!end || end->id == track.announced || end->at.msecsTo(now) >= qint64(kAnnounceSeconds * 1000)) continue;
            track.announced = end->id;
            // The action holds its own copies of the function and the folder, so later changes to
            // the Track don't reach a card already handed out.
            out << costSummary(track.cwd, track.session, track.turn, track.tokens,
                               [reveal = m_reveal, cwd = track.cwd] { reveal(cwd); });
        }
    }
    return out;
}

std::optional<TurnTracker::TurnEnd> TurnTracker::read(const QString& path, qint64 size, const QDateTime& modified,
                                                      Track& track) {
    QFile f;
    if (!ReadFile::open(f, path, ReadFile::kTranscript)) return std::nullopt;
    (void)f.seek(track.offset);
    std::optional<TurnEnd> last;
    QByteArray carry; // the unfinished line so far
    qint64 carryStart = track.offset;
    bool skipping = false; // inside a line too long to keep
    // Stops at the size poll() saw; bytes appended while reading are left to the next pass.
    qint64 remaining = size - track.offset;
    while (remaining > 0) {
        const QByteArray data = f.read(std::min(kChunk, remaining));
        if (data.isEmpty()) break;
        remaining -= data.size();
        carry += data;
        qsizetype from = 0;
        for (qsizetype nl = carry.indexOf('\n'); nl >= 0; nl = carry.indexOf('\n', from)) {
            // A view into carry, good only as long as carry is not changed, which is why the used
            // part is removed after the inner loop.
            const QByteArrayView line(carry.constData() + from, nl - from);
            if (!skipping && !line.isEmpty())
                if (auto end = apply(line, track, modified)) last = std::move(end);
            skipping = false;
            from = nl + 1;
            // Moves only past complete lines. With the offset at 100 and "abc\nde" read, the line
            // is "abc", the offset becomes 104, and "de" is read again next pass if its line feed
            // has not come by the end of this one.
            track.offset = carryStart + from;
        }
        carryStart += from;
        carry.remove(0, from);
        if (carry.size() > kLongestLine) {
            // The flag keeps the rest of the dropped line from being parsed as a line of its own.
            // The offset stays before that line until its line feed arrives, so a pass that ends
            // inside it starts over at its beginning.
            skipping = true;
            carryStart += carry.size();
            carry.clear();
        }
    }
    return last;
}

// --- the agent's terminal ---

namespace AgentTerminal {

Sources Sources::system() {
    Sources s;
    s.agents = [] { return AgentProcesses::agents(); };
    s.workingFolder = [](qint32 pid) { return AgentProcesses::workingFolder(pid); };
    s.parent = [](qint32 pid) { return AgentProcesses::parent(pid); };
    s.raise = [](qint32 pid) {
        const auto app = RunningApps::withPid(pid);
        return app && RunningApps::activate(*app);
    };
    return s;
}

std::optional<qint32> reveal(const QString& folder, const Sources& sources) {
    const QList<qint32> agents = sources.agents();
    if (agents.isEmpty()) return std::nullopt;
    // Stands when the folder is empty or no agent works in it.
    qint32 pid = agents.first();
    for (qint32 agent : agents)
        if (!folder.isEmpty() && sources.workingFolder(agent) == folder) {
            pid = agent;
            break;
        }
    // Up the parents to the first one that is an application with windows: the terminal.
    for (int depth = 0; pid >= 2 && depth < 64; ++depth) {
        // Raising doubles as the test: false means this pid has no application, so the climb goes
        // on. The limit of 64 steps ends it even if the parent links ran in a circle.
        if (sources.raise(pid)) return pid;
        const auto up = sources.parent(pid);
        if (!up || *up <= 1) break;
        pid = *up;
    }
    return std::nullopt;
}

} // namespace AgentTerminal
