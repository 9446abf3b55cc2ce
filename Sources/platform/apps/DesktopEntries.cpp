/*
 * Finds .desktop files in the XDG application folders, turns their text into Entry values and
 * starts their commands. find() tries the paths one id can have, while all() walks the folders;
 * both let the first file of an id decide and hand its text to parse(). parse() gathers the keys
 * of the main group, drops entries that are not usable, and passes the unescaped Exec value to
 * execArguments(), which undoes the quoting before it expands field codes. No entries are kept
 * between calls: the environment and the files are read each time.
 */
#include "platform/apps/DesktopEntries.h"

#include "platform/files/ReadFile.h"
#include "platform/process/Shell.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

namespace DesktopEntries {

namespace {

QString bareId(const QString& id) { return id.endsWith(QLatin1String(".desktop")) ? id.chopped(8) : id; }

// The general escapes of a desktop-entry string value.
QString unescapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c != '\\' || i + 1 == v.size()) {
            out += c;
            continue;
        }
        // Both characters are consumed together, so two backslashes followed by "s" give one
        // backslash and an "s", not a backslash and a blank.
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default:
            out += '\\';
            out += n;
            break; // left for the Exec quoting rules
        }
    }
    return out;
}

// Splits on unquoted blanks; inside double quotes a backslash escapes " ` $ and \.
std::optional<QStringList> splitQuoted(const QString& exec, QList<bool>* quoted) {
    QStringList args;
    QString current;
    // "started" tells an empty quoted argument from no argument: "" yields one empty string, while
    // extra blanks yield nothing. "wasQuoted" covers the whole argument even if only part of it
    // was in quotes: a"b c"d is the single argument ab cd, marked as quoted.
    bool inQuotes = false, started = false, wasQuoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else if (c == '\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current += exec.at(++i);
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (started) {
                args << current;
                *quoted << wasQuoted;
            }
            current.clear();
            started = wasQuoted = false;
        } else if (c == '"') {
            inQuotes = started = wasQuoted = true;
        } else {
            current += c;
            started = true;
        }
    }
    if (inQuotes) return std::nullopt;
    // The last argument has no blank after it to close it.
    if (started) {
        args << current;
        *quoted << wasQuoted;
    }
    return args;
}

} // namespace

bool validId(const QString& id) {
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_+-][A-Za-z0-9._+-]*$"));
    const QString bare = bareId(id);
    // The suffix is removed before the test, so ".desktop" alone leaves an empty id and fails.
    return !bare.isEmpty() && bare.size() <= 255 && shape.match(bare).hasMatch();
}

QStringList folders() {
    QStringList out;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path counts as unset, here and in the list below.
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) home = QDir::homePath() + "/.local/share";
    out << home + "/applications";
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : dirs.split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d)) out << QDir::cleanPath(d) + "/applications";
    // Keeps the first occurrence, so the precedence stays: "/usr/share/:data:/usr/share" adds
    // "/usr/share/applications" once and skips the relative "data".
    out.removeDuplicates();
    return out;
}

std::optional<Entry> find(const QString& id) {
    // An id that passes holds no slash, so the paths built from it stay below the application
    // folders.
    if (!validId(id)) return std::nullopt;
    const QString bare = bareId(id);
    // For "kde-org-app" the names are "kde-org-app.desktop" and "kde/org-app.desktop", both tried
    // in one folder before the next folder.
    QStringList names{bare + ".desktop"};
    // "vendor-app" may also live as "vendor/app.desktop".
    if (const qsizetype dash = bare.indexOf('-'); dash > 0)
        names << bare.left(dash) + "/" + bare.mid(dash + 1) + ".desktop";
    for (const QString& folder : folders()) {
        for (const QString& name : names) {
            const QString path = folder + "/" + name;
            const ReadFile::Result f = ReadFile::read(path, ReadFile::kSmallRecord);
            // A file that cannot be read decides nothing, and the search goes on with the next
            // name or folder.
            if (!f.ok()) continue;
            // The first file found for the id decides, as on the desktop: a user's hidden copy hides
            // the system's entry.
            return parse(bare, path, f.bytes);
        }
    }
    return std::nullopt;
}

QList<Entry> all() {
    QList<Entry> entries;
    QSet<QString> seen;
    for (const QString& folder : folders()) {
        const QString root = QDir(folder).absolutePath();
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(root).relativeFilePath(path);
            id.replace('/', '-');
            id = bareId(id);
            if (!validId(id) || seen.contains(id)) continue;
            // Marked before parsing, so a user's file that parse() rejects as Hidden still blocks
            // the system's file with the same id.
            seen.insert(id);
            const ReadFile::Result f = ReadFile::read(path, ReadFile::kSmallRecord);
            if (!f.ok()) continue;
            if (auto e = parse(id, path, f.bytes)) entries.append(*e);
        }
    }
    return entries;
}

QString messagesLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString v = qEnvironmentVariable(var);
        // A variable that is set but empty is passed over like an unset one.
        if (!v.isEmpty()) return v;
    }
    return {};
}

namespace {
// The keys a localized value may sit under, most specific first.
QStringList localizedKeys(const QString& key, const QString& locale) {
    // Cut from the right: "de_DE.UTF-8@euro" first gives up "euro", then ".UTF-8", then "DE",
    // leaving "de". Cutting at the dot first would lose the modifier along with the encoding.
    QString lang = locale, country, modifier;
    if (const qsizetype at = lang.indexOf('@'); at >= 0) {
        modifier = lang.mid(at + 1);
        lang.truncate(at);
    }
    if (const qsizetype dot = lang.indexOf('.'); dot >= 0) lang.truncate(dot);
    if (const qsizetype under = lang.indexOf('_'); under >= 0) {
        country = lang.mid(under + 1);
        lang.truncate(under);
    }
    // These locales mean untranslated text; with no keys to try, parse() keeps the plain Name.
    if (lang.isEmpty() || lang == QLatin1String("C") || lang == QLatin1String("POSIX")) return {};
    QStringList out;
    const auto add = [&](const QString& tag) { out << key + '[' + tag + ']'; };
    if (!country.isEmpty() && !modifier.isEmpty()) add(lang + '_' + country + '@' + modifier);
    if (!country.isEmpty()) add(lang + '_' + country);
    if (!modifier.isEmpty()) add(lang + '@' + modifier);
    add(lang);
    return out;
}
} // namespace

std::optional<Entry> parse(const QString& id, const QString& path, const QByteArray& text) {
    return parse(id, path, text, messagesLocale());
}

std::optional<Entry> parse(const QString& id, const QString& path, const QByteArray& text, const QString& locale) {
    QHash<QString, QString> keys;
    bool inMain = false;
    for (const QByteArray& raw : text.split('\n')) {
        // A new decoder for each line ties hasError() to that line alone. Being stateless, it
        // reports a sequence cut off at the line's end as an error instead of waiting for more
        // bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = QString(utf8(raw)).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            // Other groups, such as those for desktop actions, have a Name and an Exec of their
            // own, which must not mix with the application's.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        // The first value of a key counts; repeats are skipped.
        if (keys.contains(key)) continue;
        // What becomes the command must be the bytes written: a NUL would cut an argument short
        // when the program starts, a broken sequence would turn into U+FFFD. Such an entry is
        // broken, not launched as something else.
        if ((key == QLatin1String("Exec") || key == QLatin1String("TryExec")) &&
            (raw.contains('\0') || utf8.hasError()))
            return std::nullopt;
        keys.insert(key, line.mid(eq + 1).trimmed());
    }
    if (keys.value("Type") != QLatin1String("Application")) return std::nullopt;
    if (keys.value("Hidden") == QLatin1String("true")) return std::nullopt;
    const QString tryExec = unescapeValue(keys.value("TryExec"));
    // TryExec is a program name looked up in PATH or an absolute path. If neither leads to an
    // executable, the application is taken as not installed.
    if (!tryExec.isEmpty() && QStandardPaths::findExecutable(tryExec).isEmpty() &&
        !(QDir::isAbsolutePath(tryExec) && QFileInfo(tryExec).isExecutable()))
        return std::nullopt;
    Entry e;
    e.id = bareId(id);
    e.path = path;
    e.name = unescapeValue(keys.value("Name"));
    // An empty translation does not count, and the next less specific key is tried.
    for (const QString& key : localizedKeys(QStringLiteral("Name"), locale))
        if (const QString v = unescapeValue(keys.value(key)); !v.isEmpty()) {
            e.name = v;
            break;
        }
    e.icon = unescapeValue(keys.value("Icon"));
    e.startupWMClass = unescapeValue(keys.value("StartupWMClass"));
    e.noDisplay = keys.value("NoDisplay") == QLatin1String("true");
    // Name and icon must be set by now, because %c and %i expand to them. The general escapes go
    // first, then the quoting: "\\$5" in the file becomes "\$5" here and $5 after splitting.
    const auto command = execArguments(unescapeValue(keys.value("Exec")), e.name, e.icon, path);
    if (!command) return std::nullopt;
    e.command = *command;
    return e;
}

std::optional<QStringList> execArguments(const QString& exec, const QString& name, const QString& icon,
                                         const QString& path) {
    // Holds one flag per argument, at the same index as the split list.
    QList<bool> quoted;
    const auto split = splitQuoted(exec, &quoted);
    if (!split) return std::nullopt;
    QStringList out;
    for (qsizetype a = 0; a < split->size(); ++a) {
        const QString& arg = split->at(a);
        // A field code standing alone as an argument expands to whole arguments or to none.
        if (!quoted.at(a) && arg.size() == 2 && arg.at(0) == '%') {
            const QChar code = arg.at(1);
            // Dropped as a whole argument: "app %u" gives just "app". Left to the loop below, the
            // code would leave an empty argument behind.
            if (QStringLiteral("fFuUdDnNvm").contains(code)) continue;
            if (code == 'i') {
                if (!icon.isEmpty()) out << QStringLiteral("--icon") << icon;
                continue;
            }
        }
        // Splitting is already done, so a name with blanks stays in one argument: --title=%c with
        // the name "Text Editor" gives --title=Text Editor.
        QString expanded;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg.at(i) != '%') {
                expanded += arg.at(i);
                continue;
            }
            // A lone percent sign at the end is no field code, so the whole value is refused.
            if (i + 1 == arg.size()) return std::nullopt;
            const QChar code = arg.at(++i);
            // Inside quotes the name and the entry's path are not spliced in: a quoted argument is
            // often a script for a shell (sh -c "..."), where outside text would become code.
            if (code == '%')
                expanded += '%';
            else if (code == 'c')
                expanded += quoted.at(a) ? QString() : name;
            else if (code == 'k')
                expanded += quoted.at(a) ? QString() : path;
            else if (QStringLiteral("fFuUdDnNvmi").contains(code))
                continue;
            else
                return std::nullopt;
        }
        // Appended even when empty, so that a deliberate "" keeps its place among the arguments.
        out << expanded;
    }
    if (out.isEmpty() || out.first().isEmpty()) return std::nullopt;
    return out;
}

bool launch(const Entry& entry) {
    // parse() gives no entry without a program, but an Entry filled in by hand can have an empty
    // command, and first() needs an element.
    if (entry.command.isEmpty()) return false;
    return Shell::startDetached(entry.command.first(), entry.command.mid(1));
}

} // namespace DesktopEntries
