/*
 * Runs the apertium program to list its directions and to translate, and picks the directions that
 * suit a locale. installed() turns the listing into pairs through parsePairs, into() narrows them
 * to one per source language, and translate() takes such a pair and hands its mode back to the
 * program. When nothing suits, missingPairText looks for a package in a fixed table. No result is
 * kept between calls, and the program is looked up again each time.
 */
#include "platform/engines/Apertium.h"

#include "platform/process/Shell.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace Apertium {

namespace {

QString program() { return QStandardPaths::findExecutable(QStringLiteral("apertium")); }

// A language and an optional variant: "eng", "spa_US", "cat_valencia".
const QRegularExpression& side() {
    // Capture 1 is the language and capture 2 the variant, which is empty when there is none. The
    // anchors make the whole side count, so "eng" passes and "English" does not.
    static const QRegularExpression re(QStringLiteral("^([a-z]{2,3})(?:_([A-Za-z0-9]+))?$"));
    return re;
}

// The language a locale's messages are in; the C locale's are English.
QLocale::Language languageOf(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale::English : locale.language();
}

// The codes a locale's language goes by: its two-letter and three-letter ones.
QStringList codes(QLocale::Language language) {
    QStringList out;
    // Listings may use codes of either length, so all forms are gathered: German gives "de", "deu"
    // and "ger". A form that repeats an earlier one is dropped, which leaves English with "en" and
    // "eng".
    for (const auto kind : {QLocale::ISO639Part1, QLocale::ISO639Part3, QLocale::ISO639Part2B}) {
        const QString code = QLocale::languageToCode(language, kind);
        if (!code.isEmpty() && !out.contains(code)) out << code;
    }
    return out;
}

// Debian's language-pair packages by the language they translate into, with the other language.
struct Known {
    const char* target;
    const char* package;
    const char* source;
};
// missingPairText takes the first row whose target matches, so a second row for the same target
// would never be named.
constexpr Known kKnown[] = {
    {"spa", "apertium-eng-spa", "eng"}, {"eng", "apertium-eng-spa", "spa"}, {"cat", "apertium-eng-cat", "eng"},
    {"glg", "apertium-en-gl", "eng"},   {"epo", "apertium-eo-en", "eng"},   {"eus", "apertium-eu-en", "eng"},
    {"isl", "apertium-isl-eng", "eng"}, {"mkd", "apertium-mkd-eng", "eng"}, {"hbs", "apertium-hbs-eng", "eng"},
    {"fra", "apertium-fr-es", "spa"},   {"ita", "apertium-spa-ita", "spa"}, {"por", "apertium-es-pt", "spa"},
    {"ron", "apertium-es-ro", "spa"},   {"ast", "apertium-spa-ast", "spa"}, {"arg", "apertium-spa-arg", "spa"},
    {"oci", "apertium-oci-fra", "fra"}, {"nld", "apertium-afr-nld", "afr"}, {"afr", "apertium-afr-nld", "nld"},
    {"rus", "apertium-rus-ukr", "ukr"}, {"ukr", "apertium-rus-ukr", "rus"}, {"bel", "apertium-bel-rus", "rus"},
    {"dan", "apertium-swe-dan", "swe"}, {"swe", "apertium-swe-dan", "dan"}, {"nob", "apertium-nno-nob", "nno"},
    {"nno", "apertium-nno-nob", "nob"}, {"bul", "apertium-mkd-bul", "mkd"}, {"slv", "apertium-hbs-slv", "hbs"},
    {"ind", "apertium-ind-zlm", "zlm"}, {"hin", "apertium-urd-hin", "urd"}, {"urd", "apertium-urd-hin", "hin"},
    {"srd", "apertium-srd-ita", "ita"},
};

} // namespace

QList<Pair> parsePairs(const QString& listing) {
    QList<Pair> out;
    for (const QString& raw : listing.split(QLatin1Char('\n'))) {
        // The trimmed line becomes the pair's mode, which is later passed to the program as an
        // argument, so no indentation may stay in it.
        const QString line = raw.trimmed();
        const QStringList sides = line.split(QLatin1Char('-'));
        // Three or more parts are the pairs' debugging stages, not directions.
        if (sides.size() != 2) continue;
        const auto from = side().match(sides[0]);
        const auto to = side().match(sides[1]);
        if (!from.hasMatch() || !to.hasMatch()) continue;
        // "spa-eng_US" gives source "spa", target "eng" and variant "US". A variant on the source
        // side is kept only within the mode.
        out << Pair{line, from.captured(1), to.captured(1), to.captured(2)};
    }
    return out;
}

Installed installed() {
    Installed out;
    const QString apertium = program();
    if (apertium.isEmpty()) return out;
    out.program = true;
    const Shell::ShellResult listing = Shell::runDetailed(apertium, {QStringLiteral("-l")}, 20000);
    // A listing that exits with an error leaves the pairs empty while `program` stays true, so the
    // caller can tell a missing program from missing pairs.
    if (listing.exitCode == 0) out.pairs = parsePairs(listing.output);
    return out;
}

QString languageName(const QString& code) {
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language == QLocale::AnyLanguage || language == QLocale::C) {
        // Only codes that QLocale cannot place get this far.
        if (code == QLatin1String("hbs")) return QStringLiteral("Serbo-Croatian");
        if (code == QLatin1String("zlm")) return QStringLiteral("Malay");
        return code;
    }
    return QLocale::languageToString(language);
}

QList<Pair> into(const QList<Pair>& pairs, const QLocale& locale) {
    const QStringList targets = codes(languageOf(locale));
    const QString territory = QLocale::territoryToCode(locale.territory());
    QList<Pair> out;
    for (const Pair& p : pairs) {
        if (!targets.contains(p.target)) continue;
        // "en-es" and "eng-spa" are the same direction under two kinds of code.
        const auto same = std::find_if(out.begin(), out.end(), [&](const Pair& o) {
            return o.source == p.source || QLocale::codeToLanguage(o.source) == QLocale::codeToLanguage(p.source);
        });
        if (same == out.end()) {
            out << p;
            continue;
        }
        // The territory's own variant, else the plain direction, else the first listed.
        const auto rank = [&](const Pair& x) {
            if (!x.variant.isEmpty() && x.variant.compare(territory, Qt::CaseInsensitive) == 0) return 0;
            return x.variant.isEmpty() ? 1 : 2;
        };
        // For en_US, "spa-eng" ranks 1 and "spa-eng_US" ranks 0, so the second takes the first
        // one's place; for en_GB, "spa-eng" stays. Equal ranks keep the one listed first.
        if (rank(p) < rank(*same)) *same = p;
    }
    // Sorted by the name shown, not by the code; sources with equal names keep the order of the
    // listing.
    std::stable_sort(out.begin(), out.end(), [](const Pair& a, const Pair& b) {
        return languageName(a.source).localeAwareCompare(languageName(b.source)) < 0;
    });
    return out;
}

QString missingPairText(const QLocale& locale, bool program) {
    const QStringList targets = codes(languageOf(locale));
    const QString language = QLocale::languageToString(languageOf(locale));
    // A known package is named whether or not the program is there; `program` only chooses between
    // the two texts after the loop. A Spanish locale matches "spa" and gets "Install
    // apertium-eng-spa to translate from English into Spanish."
    for (const Known& k : kKnown)
        if (targets.contains(QLatin1String(k.target)))
            return QStringLiteral("Install %1 to translate from %2 into %3.")
                .arg(QLatin1String(k.package), languageName(QLatin1String(k.source)), language);
    if (!program)
        return QStringLiteral("Translate needs Apertium and a language pair into %1; none is packaged for it.")
            .arg(language);
    return QStringLiteral("No Apertium language pair into %1 is installed, and none is packaged for it.").arg(language);
}

Translation translate(const Pair& pair, const QString& text, int timeoutMs) {
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two. The limit is checked before any process is started.
    if (text.size() > kMostCharacters)
        return {false,
                QStringLiteral("The text is too long to translate: at most %1 characters.").arg(kMostCharacters)};
    const QString apertium = program();
    if (apertium.isEmpty()) return {false, QStringLiteral("Apertium is not installed.")};
    // A direction always starts with a letter, so it is never read as an option.
    if (parsePairs(pair.mode).size() != 1) return {false, QStringLiteral("Not an Apertium direction: ") + pair.mode};
    // -u: unknown words as they are, without Apertium's "*" marks.
    const Shell::ShellResult run =
        Shell::runWithInput(apertium, {QStringLiteral("-u"), pair.mode}, text.toUtf8(), timeoutMs);
    // The order matters: an exit code tells something about the translation only when the process
    // has started and ended by itself.
    if (!run.started) return {false, QStringLiteral("Apertium could not be started.")};
    if (run.timedOut) return {false, QStringLiteral("Apertium took too long to translate this text.")};
    if (run.exitCode != 0)
        return {
            false,
            QStringLiteral("Apertium could not translate with %1 (exit status %2).").arg(pair.mode).arg(run.exitCode)};
    // At most one line feed is taken off: "Hola" that comes back as "Hello" with a line feed
    // becomes "Hello", while a text that ended with one keeps it.
    QString out = run.output;
    // Apertium ends its output with the line feed it was given, or adds one.
    if (!text.endsWith(QLatin1Char('\n')) && out.endsWith(QLatin1Char('\n'))) out.chop(1);
    return {true, out};
}

} // namespace Apertium
