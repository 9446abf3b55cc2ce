#include "platform/files/LoginItem.h"

#include "platform/files/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// One Exec argument: plain when it holds only safe characters, otherwise in double quotes with
// the four reserved characters escaped; then as a desktop-entry string, where backslashes double
// and a percent sign is written twice.
QString execArgument(const QString& arg) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/_.+-]+$"));
    if (plain.match(arg).hasMatch()) return arg;
    QString quoted;
    for (const QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted = '"' + quoted + '"';
    quoted.replace('\\', QStringLiteral("\\\\"));
    quoted.replace('%', QStringLiteral("%%"));
    return quoted;
}

} // namespace

namespace LoginItem {

QString entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/lumbra.desktop";
}

QString entryText(const QString& program) {
    if (!QDir::isAbsolutePath(program)) return {};
    for (const QChar c : program)
        if (c.category() == QChar::Other_Control) return {};
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Lumbra\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n")
        .arg(execArgument(program));
}

bool apply(bool on, const QString& program) {
    const QString path = entryPath();
    if (!on) return !QFileInfo::exists(path) || QFile::remove(path);
    const QString text = entryText(program);
    if (text.isEmpty()) return false;
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    return SaveFile::write(path, text.toUtf8());
}

} // namespace LoginItem
