/*
 * Turns typed text into a web link and opens it. Either the selected engine or one whose keyword
 * leads the text supplies a template, which is filled with the encoded query and checked before
 * anything is recorded or opened. The user's engines are held in memory and saved as JSON, while
 * the selection and the recent queries are read from the store at each use.
 */
#include "quicktools/search/Engines.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "quicktools/StoredList.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kEnginesKey = QStringLiteral("search.engines");
const QString kSelectedKey = QStringLiteral("search.selected");
const QString kRecentsKey = QStringLiteral("search.recents");
const QString kDefaultEngine = QStringLiteral("Google");

// White space at the ends, but not line breaks.
QString trimSpaces(const QString& text) {
    // U+2028 and U+2029 are the Unicode line and paragraph separators. Trimming stops at a line
    // break, so spaces in front of a final one stay too.
    auto blank = [](QChar c) {
        return c.isSpace() && c != '\n' && c != '\r' && c != QChar(0x2028) && c != QChar(0x2029);
    };
    qsizetype start = 0, end = text.size();
    while (start < end && blank(text.at(start))) ++start;
    while (end > start && blank(text.at(end - 1))) --end;
    return text.mid(start, end - start);
}
} // namespace

const QList<Engine>& Engines::builtIn() {
    // The first entry is also the engine target falls back to when no engine has the selected
    // name.
    static const QList<Engine> list{
        {"Google", "https://www.google.com/search?q=%@", "g"},
        {"DuckDuckGo", "https://duckduckgo.com/?q=%@", "ddg"},
        {"Bing", "https://www.bing.com/search?q=%@", "b"},
        {"Perplexity", "https://www.perplexity.ai/search?q=%@", "p"},
        {"YouTube", "https://www.youtube.com/results?search_query=%@", "yt"},
        {"GitHub", "https://github.com/search?q=%@", "gh"},
        {"Wikipedia", "https://en.wikipedia.org/w/index.php?search=%@", "w"},
        {"Maps", "https://maps.apple.com/?q=%@", "map"},
        {"Amazon", "https://www.amazon.com/s?k=%@", "az"},
    };
    return list;
}

const QList<Engine>& Engines::examples() {
    // Not part of all(), so target does not consider these unless they are among the user's
    // engines.
    static const QList<Engine> list{
        {"Kagi", "https://kagi.com/search?q=%@", ""},
        {"Stack Overflow", "https://stackoverflow.com/search?q=%@", "so"},
        {"Reddit", "https://www.reddit.com/search/?q=%@", ""},
        {"npm", "https://www.npmjs.com/search?q=%@", ""},
        {"Hacker News", "https://hn.algolia.com/?q=%@", ""},
        {"Apple Developer", "https://developer.apple.com/search/?q=%@", ""},
        {"ChatGPT", "https://chatgpt.com/?q=%@", ""},
        {"Google Translate", "https://translate.google.com/?text=%@", ""},
    };
    return list;
}

Engines& Engines::shared() {
    static Engines* engines = new Engines(Defaults::shared());
    return *engines;
}

Engines::Engines(Defaults& store, Hooks hooks, QObject* parent)
    : QObject(parent), m_store(store), m_hooks(std::move(hooks)) {
    if (!m_hooks.open) m_hooks.open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    if (!m_hooks.closePanel) m_hooks.closePanel = [] { NotchModel::shared().close(); };
    const QVariant stored = store.object(kEnginesKey);
    // The value may be text or bytes. An invalid variant gives empty bytes, which decode reads as
    // no engines.
    m_custom = decode(stored.typeId() == QMetaType::QString ? stored.toString().toUtf8() : stored.toByteArray());
    connect(&store, &Defaults::changed, this, [this](const QString& key) {
        // Selection and recents have no copy here, so passing on the store's signal is enough.
        // kEnginesKey is left out because setCustom emits changed itself.
        if (key == kSelectedKey || key == kRecentsKey) emit changed();
    });
}

QByteArray Engines::encode(const QList<Engine>& engines) {
    QJsonArray array;
    for (const Engine& e : engines) array.append(QJsonObject{{"name", e.name}, {"url", e.url}, {"key", e.key}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<Engine> Engines::decode(const QByteArray& data) {
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isArray()) return {};
    QList<Engine> out;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        const QJsonValue name = o.value("name"), url = o.value("url"), key = o.value("key");
        // All or nothing: one bad entry drops the entire list. "key" has to be present even for an
        // engine without a keyword, as an empty string.
        if (!v.isObject() || !name.isString() || !url.isString() || !key.isString()) return {};
        out.append({name.toString(), url.toString(), key.toString()});
    }
    return out;
}

void Engines::setCustom(const QList<Engine>& custom) {
    m_custom = custom;
    m_store.set(kEnginesKey, encode(m_custom));
    emit changed();
}

// The order decides ties: target takes the first match, so a built-in engine wins over a user's
// engine with the same name or keyword.
QList<Engine> Engines::all() const { return builtIn() + m_custom; }

QString Engines::selected() const { return m_store.stringOr(kSelectedKey, kDefaultEngine); }

void Engines::setSelected(const QString& name) { m_store.set(kSelectedKey, name); }

QStringList Engines::recents() const { return storedTextList(m_store.object(kRecentsKey)); }

// With "gh qt" the engine is GitHub and the query "qt", whatever is selected. "gh" alone has no
// space, so the selected engine searches for the word itself.
std::optional<Engines::Target> Engines::target(const QString& text) const {
    const QString trimmed = trimSpaces(text);
    const QList<Engine> engines = all();
    Engine engine = builtIn().constFirst();
    const QString name = selected();
    for (const Engine& e : engines)
        if (e.name == name) {
            engine = e;
            break;
        }
    QString query = trimmed;
    // Only a plain space ends the keyword, and the comparison is exact: "GH qt" stays a whole
    // query for the selected engine.
    if (const qsizetype space = trimmed.indexOf(QLatin1Char(' ')); space >= 0) {
        const QString word = trimmed.left(space);
        for (const Engine& e : engines)
            if (!e.key.isEmpty() && e.key == word) {
                engine = e;
                query = trimmed.mid(space + 1);
                break;
            }
    }
    // Only blank input ends here: the trimmed text never ends in a space, so something always
    // follows a keyword.
    if (query.isEmpty()) return std::nullopt;
    // Everything but the unreserved characters is encoded, so "&", "=", "+" and "?" reach the
    // engine as part of the query instead of ending it.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(query));
    QString link = engine.url;
    // A query "a&b" goes in as "a%26b".
    link.replace(QStringLiteral("%@"), encoded);
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    // A template is a web address; anything else ("javascript:", "file:") opens nothing.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
    return Target{url, query};
}

void Engines::search(const QString& text) {
    const auto found = target(text);
    if (!found) return;
    QStringList recent = recents();
    // Removing the query first moves a repeated one to the front instead of listing it twice. The
    // cut to kRecents then drops the oldest: a ninth query pushes out the last of eight.
    recent.removeAll(found->query);
    recent.prepend(found->query);
    m_store.set(kRecentsKey, QStringList(recent.mid(0, kRecents)));
    m_hooks.open(found->url);
    m_hooks.closePanel();
}

void Engines::add(const Engine& engine) {
    // Only the user's own list is checked, so the name of a built-in engine is accepted. A
    // duplicate changes nothing and emits no signal.
    for (const Engine& e : m_custom)
        if (e.name == engine.name) return;
    setCustom(m_custom + QList<Engine>{engine});
}

void Engines::remove(const Engine& engine) {
    QList<Engine> rest;
    // The name alone decides; url and key may differ. setCustom runs even when nothing matched, so
    // changed is emitted either way.
    for (const Engine& e : m_custom)
        if (e.name != engine.name) rest << e;
    setCustom(rest);
}
