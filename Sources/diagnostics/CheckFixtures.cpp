/*
 * Supplies the self-test checks with text formatting, a throwaway home for hook runs, width and
 * display predicates, a synthetic page image and a guard that restores settings. The helpers stand
 * mostly alone, but a hook run links several: the script path is derived from the given home, and
 * the script must already be there when the child starts.
 */
#include "diagnostics/CheckFixtures.h"

#include "core/NotchModel.h"
#include "platform/base/OffMain.h"
#include "platform/files/Defaults.h"
#include "platform/files/Support.h"
#include "platform/x11/Screens.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextBoundaryFinder>

#include <charconv>
#include <cmath>

namespace CheckFixtures {

QString quoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case 0: out += "\\0"; break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    out += '"';
    return out;
}

QString leading(const QString& text, qsizetype count) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    // The finder returns -1 when no boundary is left, so a text shorter than the count comes back
    // whole. A count of zero or less skips the loop and gives an empty text.
    for (qsizetype n = 0; n < count; ++n)
        if (characters.toNextBoundary() < 0) return text;
    return text.left(characters.position());
}

namespace {
// Kept generic so that a float is shortened as a float: 0.1f gives "0.1", while widened to double
// first it would show the extra digits of its binary value.
template <class Number> QString shortest(Number value) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    QString text = QString::fromLatin1(buf, int(end - buf));
    // to_chars writes 1.0 as "1", so the point is added here; exponent forms, infinities and NaN
    // stay as they are.
    if (std::isfinite(value) && !text.contains('.') && !text.contains('e')) text += QStringLiteral(".0");
    return text;
}
} // namespace

QString decimal(double value) { return shortest(value); }
QString decimal(float value) { return shortest(value); }

std::unique_ptr<QTemporaryDir> temporaryHome() {
    return std::make_unique<QTemporaryDir>(QDir::tempPath() + "/checkhome-XXXXXX");
}

QString hookScriptPath(const QString& home) { return Support::root(home) + "/claude-hook.sh"; }

namespace {

// Longer than the script's own 115 s request limit, so only a script that hangs is cut off.
constexpr int kHookTimeoutMs = 130000;

QString hookRun(const QString& input, const QString& home) {
    QProcess child;
    QProcessEnvironment env;
    env.insert("HOME", home);
    env.insert("PATH", "/usr/bin:/bin");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start("/bin/sh", {hookScriptPath(home)});
    if (!child.waitForStarted()) return "launch failed";
    child.write(input.toUtf8());
    // Closing the channel gives the script its end of input; one that reads to the end would
    // otherwise wait until the timeout.
    child.closeWriteChannel();
    if (!child.waitForFinished(kHookTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        return "timed out";
    }
    const QByteArray out = child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit) return "crashed";
    if (child.exitCode() != 0) return "exit " + QString::number(child.exitCode());
    return QString::fromUtf8(out);
}

} // namespace

QString runHook(const QString& input, const QString& home) {
    return offMain([input, home] { return hookRun(input, home); });
}

bool fitBesideNotch(const QStringList& texts) {
    for (const QString& t : texts)
        if (HUD::width(t) > kBesideNotchWidth) return false;
    return true;
}

// Two displays sharing a name cannot both pass, because one lookup would have to give both
// indexes. An empty list passes.
bool screensFindThemselves(const QList<ScreenInfo>& screens) {
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (Screens::notchScreen(screens[i].displayName, screens) != i) return false;
    return true;
}

QImage page(int offset, int height) {
    QImage image(120, std::max(height, 0), QImage::Format_Grayscale8);
    for (int i = 0; i < image.height(); ++i) {
        // Grey g/251 on 8 bits, rounded to the nearest level.
        const int g = static_cast<int>(((static_cast<qint64>(offset) + i) * 37 % 251 + 251) % 251);
        const int level = (g * 255 + 125) / 251;
        uchar* row = image.scanLine(i);
        std::fill(row, row + image.width(), static_cast<uchar>(level));
    }
    return image;
}

// Values are stored in key order, one per key, so the destructor can pair them by index; nullopt
// marks a key that was absent.
KeptSettings::KeptSettings(QStringList keys) : m_keys(std::move(keys)) {
    const Defaults& d = Defaults::shared();
    const QVariantMap stored = d.snapshot();
    for (const QString& key : m_keys) {
        const auto it = stored.constFind(key);
        m_values << (it == stored.cend() ? std::nullopt : std::optional<QVariant>(*it));
    }
}

KeptSettings::~KeptSettings() {
    Defaults& d = Defaults::shared();
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_values[i])
            d.set(m_keys[i], *m_values[i]);
        else
            d.remove(m_keys[i]);
    }
}

} // namespace CheckFixtures
