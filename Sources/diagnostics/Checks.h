#pragma once

#include <QList>
#include <QString>
#include <functional>

// The "--self-test" mode: the built-in checks, run in a fixed order, with one line per failure
// and a closing line.
namespace Checks {

// Where the run's lines go; each call is one line without its newline.
using Printer = std::function<void(const QString& line)>;

// The run's bookkeeping: the failure count and the lines it prints.
class Recorder {
public:
    explicit Recorder(Printer print);

    // One named condition: a false one prints "FAIL: " and the name and counts once.
    void check(bool ok, const QString& name);
    // A line between the checks that counts neither way, printed as given.
    void note(const QString& text);
    // A check that cannot run on this machine: its note is printed in its place, so it never
    // passes silently.
    void skip(const QString& note);

    qint64 failures() const { return m_failures; }
    // Conditions recorded plus checks skipped.
    qint64 outcomes() const { return m_outcomes; }

    // Prints the closing line and returns the exit status.
    int finish();

private:
    Printer m_print;
    qint64 m_failures = 0;
    qint64 m_outcomes = 0;
};

// One entry of the run. Its body records through the recorder: normally one check() under the
// entry's name, or under a name with a measured value; skip() where the facility is missing.
struct Check {
    QString name;
    std::function<void(Recorder&)> body;
    // A note entry: prints only when its condition applies and records no outcome.
    bool noteOnly = false;

    // The common form: the condition's result recorded under the name.
    static Check that(const QString& name, std::function<bool()> condition);
    static Check note(std::function<QString()> textWhenApplies);
};

// A block of consecutive checks, one group of the order. Later checks are added to their
// block's list, keeping the block's order.
struct Block {
    QString name;
    QList<Check> (*checks)() = nullptr; // none while the block has no checks yet
};

// Every check of these blocks, in order.
QList<Check> all(const QList<Block>& blocks);

// Runs the checks in order and returns the exit status (1 when any failed). An entry that records
// nothing, or throws, counts as a failure under its name.
int run(const QList<Check>& checks, const Printer& print);

// The mode itself: the checks, printed to standard output, on a settings overlay so that no user
// setting changes. The caller ends the process with exitWith and the result.
int run(const QList<Check>& checks);
// Ends the mode's process with its status: standard output flushed, then the status, without the
// static destructors that could run beside a thread still alive and garble it. Every check has
// ended what it started by then (children killed and reaped, timers stopped).
[[noreturn]] void exitWith(int status);

} // namespace Checks
