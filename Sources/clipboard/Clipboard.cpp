/*
 * Records what is copied on the desktop, keeps it as a list of clips and puts clips back on
 * request. `poll` filters a change, builds a clip, trims, publishes and saves the list; `copy` and
 * `paste` go the other way. `m_changeCount` ties both directions together: the model's own writes
 * store the new count, so `poll` doesn't take them for new copies. `restore` has to run first,
 * since `poll` and `save` do nothing before it. Image files pass through the `m_disk` queue, whose
 * results return to the main thread before they touch the list.
 */
#include "clipboard/Clipboard.h"

#include "clipboard/ClipHistory.h"
#include "core/ByteCount.h"
#include "core/InputGate.h"
#include "core/NotchModel.h"
#include "core/Usage.h"
#include "platform/apps/AppIdentity.h"
#include "platform/apps/RunningApps.h"
#include "platform/audio/Sounds.h"
#include "platform/base/PermissionProbe.h"
#include "platform/base/SerialQueue.h"
#include "platform/engines/TextRecognition.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/Pasteboard.h"
#include "ui/AppChooser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>
#include <QTimeZone>
#include <QUrl>

#include <cmath>
#include <utility>

namespace {

Defaults& defaults() { return Defaults::shared(); }

constexpr double kCopyTwiceSeconds = 0.7;
constexpr double kPasteDelaySeconds = 0.15;
constexpr int kThumbSide = 160;
constexpr int kDefaultLimit = 40;

int historyLimit() {
    bool ok = false;
    // Read as text, so a number and a string both parse: "200" gives 200, while "0", "-5" and
    // "many" fall back to 40.
    const int limit = defaults().object("clipboard.limit").toString().trimmed().toInt(&ok);
    // The choices are 40 to 500; anything that is no positive count is unreadable.
    return ok && limit > 0 ? limit : kDefaultLimit;
}

QString clockText(const QDateTime& date) { return date.toLocalTime().toString(QStringLiteral("HH.mm.ss")); }

// The PNG of an image as it came; other formats are decoded and encoded again. Worker only.
QByteArray pngOf(const QByteArray& bytes, const QByteArray& format) {
    if (format == "png") return bytes;
    QImage image;
    if (!image.loadFromData(bytes, format.constData())) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png;
}

} // namespace

Clipboard::Sources Clipboard::Sources::standard() {
    Sources s;
    s.front = []() -> std::optional<QString> {
        const auto app = RunningApps::frontmost();
        return app ? app->bundleID : std::nullopt;
    };
    s.canPostKeys = [] { return PermissionProbe::inputControlGap() == PermissionProbe::InputGap::None; };
    s.recognize = [](const QByteArray& png) { return TextRecognition::recognize(png); };
    // The first naming of an application reads every desktop entry.
    s.warmUp = [] { RunningApps::frontmost(); };
    return s;
}

// Created on first use and never deleted, so no destructor runs after the application object is
// gone; the work due at the end hangs on `aboutToQuit` instead.
Clipboard& Clipboard::shared() {
    static Clipboard* instance = new Clipboard;
    return *instance;
}

Clipboard::Clipboard() : m_sources(Sources::standard()), m_disk(newSerialQueue()) {
    reset();
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { atQuit(); });
}

void Clipboard::reset() {
    m_items.clear();
    m_restored = false;
    const QDateTime stored = defaults().object("clipboard.pausedUntil").toDateTime();
    m_pausedUntil.reset();
    if (stored.isValid() && stored > now()) m_pausedUntil = stored;
    m_thumbs.clear();
    // A stored list counts even when it is empty: a user who removed every entry doesn't get the
    // built-in ones back.
    m_ignoredApps = defaults().hasStored("clipboard.ignored") ? defaults().object("clipboard.ignored").toStringList()
                                                              : builtInIgnoredApps();
    // What is on the clipboard now counts as seen, so the first `poll` doesn't record a copy made
    // before the start.
    m_changeCount = Pasteboard::changeCount();
    m_lastChange.reset();
    // Two copies in quick succession are two clips, and a copy twice can be told.
    Pasteboard::Board& board = Pasteboard::board();
    // `reset` can run more than once; the comparison keeps a second call from registering another
    // watcher on the same board.
    if (m_watched != &board) {
        m_watched = &board;
        board.watch(this, [this] { poll(); });
    }
    ClipHistory::dir();
}

const QStringList& Clipboard::builtInIgnoredApps() {
    // The password managers, then the desktop's own keyring managers by their desktop-entry ids.
    static const QStringList apps{
        "com.1password.1password",  "com.agilebits.onepassword7", "com.apple.Passwords",
        "com.apple.keychainaccess", "com.bitwarden.desktop",      "org.keepassxc.keepassxc",
        "com.lastpass.LastPass",    "in.sinew.Enpass-Desktop",    "org.gnome.seahorse.Application",
        "org.kde.kwalletmanager5",  "org.kde.kwalletmanager",
    };
    return apps;
}

void Clipboard::setItems(const QList<Clip>& items) {
    if (m_items == items) return;
    m_items = items;
    emit itemsChanged();
}

void Clipboard::publish(const QList<Clip>& items) { setItems(items); }

QList<Clip> Clipboard::ordered() const {
    QList<Clip> result;
    for (const Clip& clip : m_items)
        if (clip.pinned) result.append(clip);
    for (const Clip& clip : m_items)
        if (!clip.pinned) result.append(clip);
    return result;
}

void Clipboard::restore(const std::optional<QList<Clip>>& saved) {
    if (saved) setItems(*saved);
    // `m_restored` is still false on the first call only, so the warm-up starts once until the
    // next `reset`.
    if (!m_restored && m_sources.warmUp) QThreadPool::globalInstance()->start(m_sources.warmUp);
    m_restored = true;
}

// Nothing is written before the saved history is in: the write would replace it unread.
void Clipboard::save() {
    if (!m_restored) return;
    if (!defaults().boolValue("clipboard.persist")) {
        ClipHistory::remove();
        return;
    }
    QString why;
    const bool saved = ClipHistory::write(m_items, &why);
    // Said once until a save works again; the saved file stays as it was meanwhile.
    if (!saved && !std::exchange(m_saveFailing, true))
        qWarning("The clipboard history can't be saved: %s", qPrintable(why));
    if (saved) m_saveFailing = false;
}

void Clipboard::setIgnoredApps(const QStringList& apps) {
    m_ignoredApps = apps;
    defaults().set("clipboard.ignored", apps);
    emit ignoredAppsChanged();
}

void Clipboard::setPausedUntil(const std::optional<QDateTime>& until) {
    m_pausedUntil = until;
    if (until)
        defaults().set("clipboard.pausedUntil", *until);
    else
        defaults().remove("clipboard.pausedUntil");
    emit pausedUntilChanged();
}

QDateTime Clipboard::distantFuture() { return QDateTime(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc()); }

bool Clipboard::isDistantFuture(const QDateTime& date) {
    return date.isValid() && std::abs(date.secsTo(distantFuture())) < 86400;
}

void Clipboard::poll() {
    // Until the saved history is in, a change waits; it is then recorded above the saved clips.
    if (!m_restored) return;
    if (!Pasteboard::board().seesOtherPrograms()) {
        static bool said = false;
        if (!std::exchange(said, true))
            qInfo("The clipboard history needs an X11 session: this desktop shows other programs' copies only to "
                  "the program that has the keyboard.");
        return;
    }
    const qint64 count = Pasteboard::changeCount();
    if (count == m_changeCount) return;
    // Stored before the checks below, so a copy made while the tab is off, during a pause, in an
    // ignored application or with a marker is passed over for good and not picked up later.
    m_changeCount = count;
    if (!defaults().boolValue("tab.clipboard")) return;
    if (m_pausedUntil) {
        if (now() < *m_pausedUntil) return;
        setPausedUntil(std::nullopt);
    }
    if (Pasteboard::isMarked()) return;
    const std::optional<QString> front = m_sources.front ? m_sources.front() : std::nullopt;
    if (front && m_ignoredApps.contains(*front)) return;
    const QDateTime at = now();
    const std::optional<quint32> told = Pasteboard::board().changeTime();
    const ChangeTime changed =
        told ? ChangeTime{true, qint64(*told)} : ChangeTime{false, Clock::current().monotonicNsecs() / 1'000'000};
    // Judged before the content is read, so a second quick copy opens the panel even if its text
    // is already pinned or the copy is too large to keep.
    if (defaults().boolValue("clipboard.copyTwice") && copiedTwice(m_lastChange, changed))
        NotchModel::shared().open(Tab::Clipboard, true);
    m_lastChange = changed;

    Clip clip;
    clip.date = at;
    clip.app = front;
    QList<Clip> items = m_items;
    std::optional<QString> s = Pasteboard::plainText();
    // The size counts UTF-16 units, so most emoji count twice or more.
    if (s && s->size() > kMostTextChars) return tooLarge(QStringLiteral("text: over 2 million characters"));
    if (s && !s->trimmed().isEmpty()) {
        if (defaults().stringOr("clipboard.trackingLinks", QString()) == QLatin1String("Clean Automatically")) {
            if (const auto c = cleaned(*s)) {
                Pasteboard::clear();
                // The count of this own write is stored, else the cleaned link would come back as
                // another change. `s` takes the cleaned text too, so the comparison with older
                // clips uses what was put on the clipboard.
                m_changeCount = Pasteboard::putText(*c);
                s = c;
            }
        }
        // A pinned clip with the same text stays where it is and the copy adds nothing. An
        // unpinned one is replaced: with A, B, C in the list, copying B again gives B, A, C, with
        // a new date and app for B.
        for (const Clip& old : items)
            if (old.text == s && old.pinned) return;
        items.removeIf([&](const Clip& old) { return old.text == s; });
        clip.text = s;
    } else {
        const auto image = Pasteboard::image();
        if (!image) return;
        if (image->bytes.size() > kMostImageBytes)
            return tooLarge(QStringLiteral("image: over ") + ByteCount::decimal(quint64(kMostImageBytes)));
        const QString file = ClipHistory::newImageFile();
        clip.imageFile = file;
        clip.name =
            (Pasteboard::hasFileWebOrLink() ? QStringLiteral("Image ") : QStringLiteral("Screenshot ")) + clockText(at);
        // The clip isn't in the list yet, but the worker's answer is queued to the main thread and
        // can land only after this method has returned, when the clip has been published.
        storeImage(clip.id, file, image->bytes, image->format);
    }
    items.prepend(clip);
    trim(items);
    publish(items);
    save();
    if (defaults().boolValue("clipboard.captureSound"))
        Sounds::play(defaults().stringOr("clipboard.sound", QStringLiteral("Tink")));
}

bool Clipboard::copiedTwice(const std::optional<ChangeTime>& before, const ChangeTime& now) {
    if (!before || before->server != now.server) return false;
    // The server's clock is 32 bits of milliseconds and wraps.
    const qint64 apart = now.server ? qint64(quint32(now.ms - before->ms)) : now.ms - before->ms;
    // A first copy at 4,294,967,200 and a second at 200 are 296 ms apart after the wrap, so they
    // are a double copy. A gap of 699 ms still counts, 700 no longer. A server time that runs
    // backwards turns into a huge positive gap, which the upper bound rejects.
    return apart >= 0 && apart < qint64(kCopyTwiceSeconds * 1000);
}

void Clipboard::tooLarge(const QString& what) {
    const QString text = QStringLiteral("Copied ") + what + QStringLiteral(", not kept in the history");
    qInfo("%s", qPrintable(text));
    NotchModel::shared().flash(HUD::message(QStringLiteral("doc.on.clipboard"), text), 2);
}

// The PNG is made and written on the worker, then read for text there; the text lands on the main
// thread by id, so a clip removed meanwhile gets nothing.
void Clipboard::storeImage(const QUuid& id, const QString& fileName, QByteArray bytes, QByteArray format) {
    // `self` is dereferenced only back on the main thread, where it can be tested first.
    // `recognize` is copied out here because `setSources` may replace it while the worker is busy.
    QPointer<Clipboard> self(this);
    const auto recognize = m_sources.recognize;
    m_disk->start([self, id, fileName, bytes = std::move(bytes), format = std::move(format), recognize] {
        const QByteArray png = pngOf(bytes, format);
        if (png.isEmpty()) return;
        const bool written = ClipHistory::writeImage(fileName, png);
        if (written)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, fileName] {
                if (self) emit self->imageWritten(fileName);
            });
        const QString text = recognize ? recognize(png) : QString();
        if (text.isEmpty()) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, id, text] {
            if (!self) return;
            QList<Clip> items = self->m_items;
            for (Clip& clip : items) {
                if (clip.id != id) continue;
                clip.ocr = text;
                self->publish(items);
                self->save();
                return;
            }
        });
    });
}

void Clipboard::deleteImage(const QString& fileName) {
    // The cached thumbnail goes at once. The file's removal queues behind its write, so an image
    // deleted right after its capture isn't written back afterwards.
    m_thumbs.remove(fileName);
    m_disk->start([fileName] { ClipHistory::removeImage(fileName); });
}

void Clipboard::trim(QList<Clip>& items) {
    const int limit = historyLimit();
    int unpinned = 0;
    QList<Clip> kept;
    for (const Clip& clip : items) {
        // A pinned clip doesn't raise the count, as `||` stops before the increment. With a limit
        // of 2, the list A, P (pinned), B, C keeps A, P and B; C goes, and its image file with it.
        if (clip.pinned || ++unpinned <= limit) {
            kept << clip;
            continue;
        }
        if (clip.imageFile) deleteImage(*clip.imageFile);
    }
    items = kept;
}

void Clipboard::copy(const Clip& clip) {
    Usage::bump(QStringLiteral("Clipboard restores"));
    Pasteboard::clear();
    if (clip.text) {
        Pasteboard::putText(*clip.text);
    } else if (clip.imageFile) {
        QByteArray png = ReadFile::bytes(ClipHistory::imagePath(*clip.imageFile), ReadFile::kImage);
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        if (!png.isEmpty() && reader.canRead()) Pasteboard::putPng(png);
    }
    // Taken after the writes, whichever branch ran, so `poll` sees no change and doesn't record
    // the clip again.
    m_changeCount = Pasteboard::changeCount();
    QList<Clip> items = m_items;
    const qsizetype at = items.indexOf(clip);
    // Only an unpinned clip moves up, and it keeps its date and id. A clip no longer in the list
    // is not added again.
    if (at >= 0 && !clip.pinned) {
        items.removeAt(at);
        items.prepend(clip);
        publish(items);
    }
    save();
}

void Clipboard::paste(const Clip& clip) {
    copy(clip);
    // Closing gives the keyboard back to the window that had it before the panel took it.
    NotchModel::shared().close();
    if (m_sources.canPostKeys && m_sources.canPostKeys()) {
        // The delay gives the window time to get the keyboard back; keys posted at once could
        // arrive before it has.
        Clock::current().after(kPasteDelaySeconds, this, [] { InputGate::post(KeyCodes::V, KeyCodes::Command); });
        return;
    }
    NotchModel::shared().flash(
        HUD::message(QStringLiteral("doc.on.clipboard"), QStringLiteral("Copied — press Ctrl+V")), 1.5);
}

void Clipboard::pastePlainText() {
    const std::optional<QString> text = Pasteboard::plainText();
    if (!text) return;
    // Clearing first drops the other formats, so only the text is left to paste. No panel is
    // closed here, hence no delay before the keys.
    Pasteboard::clear();
    m_changeCount = Pasteboard::putText(*text);
    if (m_sources.canPostKeys && m_sources.canPostKeys()) InputGate::post(KeyCodes::V, KeyCodes::Command);
}

void Clipboard::saveSnippet() {
    const std::optional<QString> text = Pasteboard::plainText();
    if (!text) return;
    QStringList snippets = defaults().object("snippets").toStringList();
    snippets.prepend(*text);
    defaults().set("snippets", snippets);
    NotchModel::shared().flash(HUD::message(QStringLiteral("text.badge.plus"), QStringLiteral("Snippet saved")), 1.5);
}

void Clipboard::togglePin(const Clip& clip) {
    QList<Clip> items = m_items;
    const qsizetype at = items.indexOf(clip);
    if (at < 0) return;
    items[at].pinned = !items[at].pinned;
    publish(items);
    save();
}

void Clipboard::remove(const Clip& clip) {
    if (clip.imageFile) deleteImage(*clip.imageFile);
    QList<Clip> items = m_items;
    // Matched by id, so the entry goes even if its recognised text or pin changed after the caller
    // got its copy.
    items.removeIf([&](const Clip& c) { return c.id == clip.id; });
    publish(items);
    save();
}

void Clipboard::clear(bool includingPinned) {
    QList<Clip> kept;
    for (const Clip& clip : m_items) {
        if (clip.pinned && !includingPinned) {
            kept << clip;
            continue;
        }
        if (clip.imageFile) deleteImage(*clip.imageFile);
    }
    publish(kept);
    save();
}

void Clipboard::chooseIgnoredApp() {
    const QStringList chosen = AppChooser::choose(QStringLiteral("Ignore an App"), false);
    if (chosen.isEmpty()) return;
    // The identifier the capture will see for it: the alias table's, else the entry id.
    const QString id = AppIdentity::bundleID(chosen.first()).value_or(chosen.first());
    if (m_ignoredApps.contains(id)) return;
    setIgnoredApps(m_ignoredApps + QStringList{id});
}

std::optional<QImage> Clipboard::thumbnail(const Clip& clip) {
    if (!clip.imageFile) return std::nullopt;
    // Looked up by file name. The failures below aren't cached, so an image whose file is still
    // being written is tried again on the next call.
    if (const QImage* cached = m_thumbs.object(*clip.imageFile)) return *cached;
    const QString path = ClipHistory::imagePath(*clip.imageFile);
    if (path.isEmpty()) return std::nullopt;
    // Read whole first: the reader itself would open whatever the name points at.
    QByteArray bytes = ReadFile::bytes(path, ReadFile::kImage);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    // Larger images shrink, 1600 × 400 to 160 × 40, and smaller ones keep their size. A strip of
    // 5000 × 10 would come out as 160 × 0, which `expandedTo` raises to 160 × 1.
    reader.setScaledSize(size.width() > kThumbSide || size.height() > kThumbSide
                             ? size.scaled(kThumbSide, kThumbSide, Qt::KeepAspectRatio).expandedTo({1, 1})
                             : size);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    m_thumbs.insert(*clip.imageFile, new QImage(image));
    return image;
}

void Clipboard::atQuit() {
    if (defaults().boolValue("clipboard.persist")) return;
    // An image still in the queue could otherwise be written after the loop had removed its file.
    // With the worker idle, the files can be deleted directly on this thread.
    settleDisk();
    for (const Clip& clip : m_items)
        if (clip.imageFile) ClipHistory::removeImage(*clip.imageFile);
}

void Clipboard::settleDisk() {
    // The order matters: the worker posts its results to the main thread's event queue, so events
    // are processed only after the last task has posted.
    m_disk->waitForDone();
    QCoreApplication::processEvents();
}

const QStringList& Clipboard::trackingParams() {
    // Written in lower case because `cleaned` lowers a name before looking it up; an entry with a
    // capital would never match.
    static const QStringList names{"fbclid", "gclid",   "dclid", "mc_eid",  "mc_cid", "igshid",
                                   "si",     "ref_src", "yclid", "msclkid", "_hsenc", "_hsmi"};
    return names;
}

// The query is cut apart in its written form, so kept items keep their escapes and "+" signs.
std::optional<QString> Clipboard::cleaned(const QString& text) {
    const QString t = text.trimmed();
    const QUrl url(t, QUrl::StrictMode);
    if (t.isEmpty() || !url.isValid() || url.scheme().isEmpty() || !t.startsWith(QLatin1String("http")))
        return std::nullopt;
    // The fragment is split off first, as a `?` after the `#` belongs to it and starts no query.
    const qsizetype hash = t.indexOf(u'#');
    const QString beforeFragment = hash < 0 ? t : t.left(hash);
    const QString fragment = hash < 0 ? QString() : t.mid(hash);
    const qsizetype mark = beforeFragment.indexOf(u'?');
    if (mark < 0) return std::nullopt;
    const QString query = beforeFragment.mid(mark + 1);
    if (query.isEmpty()) return std::nullopt;
    const QStringList items = query.split(u'&');
    QStringList kept;
    for (const QString& item : items) {
        // Decoded for the comparison only: `UTM%5FSource=x` is matched as `utm_source`, while
        // `item` keeps its spelling.
        const QString name = QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toUtf8()).toLower();
        if (name.startsWith(QLatin1String("utm_")) || trackingParams().contains(name)) continue;
        kept << item;
    }
    if (kept.size() == items.size()) return std::nullopt;
    QString result = beforeFragment.left(mark);
    // From `p?utm_source=x&id=3#top` comes `p?id=3#top`; when no item is kept, the `?` goes as
    // well.
    if (!kept.isEmpty()) result += u'?' + kept.join(u'&');
    return result + fragment;
}
