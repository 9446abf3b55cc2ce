/*
 * Runs checks one after another against a recorder that counts verdicts and failures and prints
 * through a supplied function. Blocks are flattened into one list, each body reports to the
 * recorder, and the exit status follows from the failure count. The standard-output form wraps the
 * same run in a settings overlay.
 */
#include "diagnostics/Checks.h"

#include "platform/files/Defaults.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Checks {

Recorder::Recorder(Printer print) : m_print(std::move(print)) {}

void Recorder::check(bool ok, const QString& name) {
    ++m_outcomes;
    if (ok) return;
    ++m_failures;
    m_print("FAIL: " + name);
}

void Recorder::note(const QString& text) { m_print(text); }

void Recorder::skip(const QString& note) {
    ++m_outcomes;
    m_print(note);
}

int Recorder::finish() {
    if (m_failures > 0) {
        m_print(QString::number(m_failures) + " checks failed");
        return 1;
    }
    m_print("All checks passed");
    return 0;
}

Check Check::that(const QString& name, std::function<bool()> condition) {
    return {name, [name, condition = std::move(condition)](Recorder& r) { r.check(condition(), name); }};
}

// An empty text means that the note does not apply, so nothing is printed; noteOnly keeps the run
// from counting that silence as a failure.
Check Check::note(std::function<QString()> textWhenApplies) {
    Check c;
    c.noteOnly = true;
    c.body = [text = std::move(textWhenApplies)](Recorder& r) {
        const QString line = text();
        if (!line.isEmpty()) r.note(line);
    };
    return c;
}

QList<Check> all(const QList<Block>& blocks) {
    QList<Check> out;
    for (const Block& b : blocks)
        if (b.checks) out += b.checks();
    return out;
}

int run(const QList<Check>& checks, const Printer& print) {
    Recorder r(print);
    for (const Check& c : checks) {
        // Comparing the count afterwards reveals a silent body. A body that passes a check and
        // then throws still fails: outcomes rise by two, failures by one.
        const qint64 before = r.outcomes();
        bool threw = false;
        try {
            if (c.body) c.body(r);
        } catch (const std::exception&) { threw = true; } catch (...) {
            threw = true;
        }
        // A check that ended without a verdict must not pass unseen.
        if (threw || (!c.noteOnly && r.outcomes() == before)) r.check(false, c.name);
    }
    return r.finish();
}

int run(const QList<Check>& checks) {
    // Checks that change settings put them back themselves; the overlay makes sure an
    // interrupted run leaves the user's file as it was.
    Defaults& defaults = Defaults::shared();
    defaults.beginOverlay();
    const int status = run(checks, [](const QString& line) {
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        // Flushed per line, so that lines already printed survive if a later check brings the
        // process down.
        std::fflush(stdout);
    });
    defaults.endOverlay();
    return status;
}

void exitWith(int status) {
    std::fflush(stdout);
    std::_Exit(status);
}

} // namespace Checks
