/*
 * Turns one line of text into a number by recursive descent, and a number back into display text.
 * evaluate() normalises the text, splits it into graphemes and hands them to a Parser that is used
 * once. Inside it expr() calls term(), then power(), unary() and primary(), so precedence is the
 * order of the calls, and all of them move the one cursor m_pos. Failure travels up as an empty
 * optional, and characters read by then are not put back.
 */
#include "quicktools/calculator/Calc.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <cmath>
#include <numbers>

namespace Calc {

namespace {

// The first code point of a character decides its class: digits by the numeric property, names
// by the letter property.
char32_t firstCodePoint(const QString& c) {
    if (c.isEmpty()) return 0;
    if (c.size() >= 2 && c.at(0).isHighSurrogate() && c.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(c.at(0), c.at(1));
    return c.at(0).unicode();
}

// A base and its combining marks stay one item, so a digit with an accent is a single character
// that number() later rejects.
QStringList characters(const QString& text) {
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out << text.mid(start, end - start);
        start = end;
    }
    return out;
}

class Parser {
public:
    explicit Parser(QStringList chars) : m_chars(std::move(chars)) {}

    std::optional<double> parse() {
        const auto value = expr();
        if (!value) return std::nullopt;
        skipSpaces();
        // Text left over fails the whole parse: "2 3" and "2pi" both stop after the 2, as there is
        // no implied multiplication.
        if (m_pos < m_chars.size()) return std::nullopt;
        return value;
    }

private:
    // One level of brackets (or a function's argument) for the life of the guard; the whole
    // expression is level 0. Deeper than the cap fails the parse. Signs and powers recurse too,
    // but the length cap bounds them.
    struct Level {
        // The outermost expr() raises the depth to 1, so the test against kMaxDepth + 1 allows 256
        // nested brackets and fails at 257. The destructor lowers it on every return path, so
        // brackets side by side don't add up.
        explicit Level(Parser& p) : parser(p) { ok = ++parser.m_depth <= kMaxDepth + 1; }
        ~Level() { --parser.m_depth; }
        Parser& parser;
        bool ok;
    };

    void skipSpaces() {
        // Only U+0020: tabs and other white space stay and end the parse.
        while (m_pos < m_chars.size() && m_chars[m_pos] == QLatin1String(" ")) ++m_pos;
    }

    bool eat(QChar expected) {
        skipSpaces();
        if (m_pos < m_chars.size() && m_chars[m_pos].size() == 1 && m_chars[m_pos].at(0) == expected) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::optional<double> expr() {
        const Level level(*this);
        if (!level.ok) return std::nullopt;
        auto value = term();
        if (!value) return std::nullopt;
        // Folds from the left: "10-4-3" goes 10, 6, 3.
        for (;;) {
            if (eat('+')) {
                const auto rhs = term();
                if (!rhs) return std::nullopt;
                *value += *rhs;
            } else if (eat('-')) {
                const auto rhs = term();
                if (!rhs) return std::nullopt;
                *value -= *rhs;
            } else {
                return value;
            }
        }
    }

    std::optional<double> term() {
        auto value = power();
        if (!value) return std::nullopt;
        for (;;) {
            if (eat('*')) {
                const auto rhs = power();
                if (!rhs) return std::nullopt;
                *value *= *rhs;
            } else if (eat('/')) {
                const auto rhs = power();
                if (!rhs) return std::nullopt;
                *value /= *rhs;
            } else {
                return value;
            }
        }
    }

    // The exponent is read by power() again, so powers group from the right: 2^3^2 is 2^9 = 512.
    // The base comes from unary(), so a sign binds tighter than the power: -2^2 gives 4, and 2^-1
    // gives 0.5.
    std::optional<double> power() {
        const auto base = unary();
        if (!base) return std::nullopt;
        if (!eat('^')) return base;
        const auto exponent = power();
        if (!exponent) return std::nullopt;
        return std::pow(*base, *exponent);
    }

    std::optional<double> unary() {
        if (eat('-')) {
            const auto value = unary();
            if (!value) return std::nullopt;
            return -*value;
        }
        if (eat('+')) return unary();
        // A percent sign only divides its operand by 100: "12%*80" is 0.12*80 = 9.6, and "80+10%"
        // is 80.1, not 88.
        auto value = primary();
        if (!value) return std::nullopt;
        while (eat('%')) *value /= 100;
        return value;
    }

    std::optional<double> primary() {
        skipSpaces();
        if (eat('(')) {
            const auto value = expr();
            if (!value || !eat(')')) return std::nullopt;
            return value;
        }
        QString digits;
        while (m_pos < m_chars.size() &&
               (m_chars[m_pos] == QLatin1String(".") || QChar::isNumber(firstCodePoint(m_chars[m_pos]))))
            digits += m_chars[m_pos++];
        if (!digits.isEmpty()) return number(digits);
        QString name;
        while (m_pos < m_chars.size() && QChar::isLetter(firstCodePoint(m_chars[m_pos]))) name += m_chars[m_pos++];
        if (name.isEmpty()) return std::nullopt;
        if (name == QLatin1String("pi") || name == QStringLiteral("π")) return std::numbers::pi;
        if (name == QLatin1String("e")) return std::numbers::e;
        // Any other name must be a function call. Names hold letters only, so "log10(5)" fails at
        // the 1.
        if (!eat('(')) return std::nullopt;
        const auto arg = expr();
        if (!arg || !eat(')')) return std::nullopt;
        return function(name, *arg);
    }

    // Plain ASCII decimal text only; other numeric characters ("²", "٣") do not convert.
    static std::optional<double> number(const QString& digits) {
        for (const QChar c : digits)
            if (c != '.' && (c < '0' || c > '9')) return std::nullopt;
        bool ok = false;
        const double value = digits.toDouble(&ok); // the C locale, whatever the user's is
        // Text such as "." or "1.2.3" passes the loop above and is turned down here.
        if (!ok) return std::nullopt;
        return value;
    }

    // Angles are in radians; log is base 10 and ln the natural logarithm. Arguments outside a
    // function's domain, as in sqrt(-1), give NaN or infinity here, and evaluate() rejects a final
    // value that is not finite.
    static std::optional<double> function(const QString& name, double x) {
        if (name == QLatin1String("sqrt")) return std::sqrt(x);
        if (name == QLatin1String("sin")) return std::sin(x);
        if (name == QLatin1String("cos")) return std::cos(x);
        if (name == QLatin1String("tan")) return std::tan(x);
        if (name == QLatin1String("log")) return std::log10(x);
        if (name == QLatin1String("ln")) return std::log(x);
        if (name == QLatin1String("abs")) return std::fabs(x);
        if (name == QLatin1String("round")) return std::round(x);
        if (name == QLatin1String("floor")) return std::floor(x);
        if (name == QLatin1String("ceil")) return std::ceil(x);
        return std::nullopt;
    }

    QStringList m_chars;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

} // namespace

std::optional<double> evaluate(const QString& text) {
    if (text.size() > kMaxLength * 4) return std::nullopt; // cheap bound before the split
    QString s = text.toLower();
    s.replace(QStringLiteral("×"), QStringLiteral("*"));
    s.replace(QStringLiteral("÷"), QStringLiteral("/"));
    // Commas count as digit grouping wherever they stand: "1,000" is read as 1000.
    s.remove(QLatin1Char(','));
    QStringList chars = characters(s);
    if (chars.size() > kMaxLength) return std::nullopt;
    const auto value = Parser(std::move(chars)).parse();
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

QString format(double value) {
    // The limit keeps the cast inside qint64, and the finite test keeps out infinity, which equals
    // its own trunc. 14.0 prints as "14", while 0.1+0.2 takes the other path and prints as "0.3".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Qt's own formatter: the C locale's point, whatever LC_NUMERIC says.
    return QString::asprintf("%.10g", value);
}

} // namespace Calc
