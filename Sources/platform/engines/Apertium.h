#pragma once

#include <QList>
#include <QLocale>
#include <QString>

// Offline translation through Apertium: the installed language pairs are its translation
// directions ("eng-spa", "spa-eng_US"), and a text is translated by running it on one, the text on
// standard input, never through a shell. Listing and translating block: run them on a worker.
namespace Apertium {

struct Pair {
    QString mode;    // the direction as Apertium names it
    QString source;  // the source language's code (two or three letters)
    QString target;  // the target language's code
    QString variant; // the target's variant ("US" of "eng_US"); empty when none
};

struct Installed {
    bool program = false; // the apertium program was found
    QList<Pair> pairs;
};

inline constexpr int kMostCharacters = 200000;

// The directions of `apertium -l`; lines that name no plain direction are left out.
QList<Pair> parsePairs(const QString& listing);
Installed installed();

// One pair per source language that translates into the locale's language, the variant of the
// locale's territory first, by source language name.
QList<Pair> into(const QList<Pair>& pairs, const QLocale& locale);

// A language's name from its code; the code itself when unknown.
QString languageName(const QString& code);

// What the user is told when no pair translates into the locale's language: the package that
// would add one where a Debian pair is known, else what to look for.
QString missingPairText(const QLocale& locale, bool program);

struct Translation {
    bool ok = false;
    QString text; // the translation, or why there is none
};
Translation translate(const Pair& pair, const QString& text, int timeoutMs = 60000);

} // namespace Apertium
