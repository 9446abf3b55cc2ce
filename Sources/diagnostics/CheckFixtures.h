#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <optional>

struct ScreenInfo;

// What several self-test checks share.
namespace CheckFixtures {

// Text as a double-quoted literal with quotes, backslashes, tabs, carriage returns and line feeds
// escaped by a backslash and other control characters written as \u{1b}, for check names that show
// a measured value.
QString quoted(const QString& text);
// The first `count` user-perceived characters of the text.
QString leading(const QString& text, qsizetype count);
// A measured number as a check's name shows it: the shortest decimal form that reads back as the
// same value, with at least one digit after the point ("1.0", "0.50125", "52.5").
QString decimal(double value);
QString decimal(float value);

// A private home folder for the hook checks, "checkhome-" plus a unique tail in the system's
// temporary folder, removed with everything in it when the object goes. Invalid when it could
// not be made.
std::unique_ptr<QTemporaryDir> temporaryHome();

// The hook script's path inside a home folder.
QString hookScriptPath(const QString& home);

// One run of the hook script of that home, as the coding agent runs it: /bin/sh with only HOME and
// PATH=/usr/bin:/bin in its environment, the input on standard input. Returns its standard output,
// "launch failed", or "exit " and the status when it did not end with 0. The child runs on a worker
// thread while the calling thread's event loop turns.
QString runHook(const QString& input, const QString& home);

// Above this width a HUD text is laid out under the notch instead of beside it.
inline constexpr double kBesideNotchWidth = 136;
// Every text measures at most kBesideNotchWidth on the pill (the measure of HUD::width).
bool fitBesideNotch(const QStringList& texts);

// Every display is found again by its own name: the lookup gives that very display.
bool screensFindThemselves(const QList<ScreenInfo>& screens);

// The synthetic scrolled page: 120 pixels wide, 8-bit grey, row i at grey
// ((offset + i) * 37 mod 251) / 251, so two pages whose offsets differ by d match shifted by d.
QImage page(int offset, int height);

// Keeps the stored values of some settings keys and puts them back when it goes; a key that held
// nothing is removed again.
class KeptSettings {
public:
    explicit KeptSettings(QStringList keys);
    ~KeptSettings();
    KeptSettings(const KeptSettings&) = delete;
    KeptSettings& operator=(const KeptSettings&) = delete;

private:
    QStringList m_keys;
    QList<std::optional<QVariant>> m_values;
};

} // namespace CheckFixtures
