#pragma once

#include <QString>

// An agent's texts as the island shows them. A request can carry megabytes in one field; what is
// laid out, measured or put in a tooltip is bounded here, with "…" where something was left out,
// so one request never holds up the interface. The whole text stays in the request (answers and
// replies use it) and in the agent's terminal.
class ShownText {
public:
    // Characters a tooltip holds before it points to the terminal for the rest.
    static constexpr qsizetype kTipChars = 4000;

    // The text, or its first characters and "…", `most` characters at most (at least 1).
    static QString head(const QString& text, qsizetype most);
    // The text, or its start and its end around "…" (a path, whose end names the file).
    static QString middle(const QString& text, qsizetype most);
    // The text as a tooltip: whole up to kTipChars, else its start, "…" and where the rest is.
    static QString tip(const QString& text);
};
