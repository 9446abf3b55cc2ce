#pragma once

#include <QString>
#include <optional>

// Arithmetic on one line of text ("12%*80", "sqrt(2)", "2^10") and the display form of its value.
// Pure functions over a recursive-descent parser of user-perceived characters.
namespace Calc {

// The value of a complete expression; nothing for text that does not parse, for a value that is
// not finite, and for input beyond the caps below (the parser runs on every keystroke, so a
// pasted wall of brackets must not exhaust the stack).
std::optional<double> evaluate(const QString& text);
// A whole number below 10^15 as plain digits, anything else with at most 10 significant digits.
QString format(double value);

constexpr int kMaxLength = 1000; // characters of input
constexpr int kMaxDepth = 256;   // brackets within brackets

} // namespace Calc
