/*
 * Edits one number in the store with two step buttons and a slider. The buttons and the drag write
 * to the store and touch no widget; the watch on the key then runs refresh, which sets both the
 * text and the slider from value(). A change made elsewhere takes the same path, so the row
 * follows it too. The range's span decides the step, the rounding and the number format, and these
 * three must use the same limits.
 */
#include "settings/SliderRow.h"

#include "platform/files/SettingsWatch.h"
#include "settings/RowHeader.h"
#include "settings/SettingsLook.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFont trailingFont() { return Look::font(12, QFont::Medium); }

// The value with its digits in equal cells, so it does not jitter while it changes.
class ValueLabel : public QWidget {
public:
    explicit ValueLabel(QWidget* parent) : QWidget(parent) {
        setMinimumWidth(60);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const QString& text) {
        if (text == m_text) return;
        m_text = text;
        // The width hint depends on the text, so the layout has to ask again.
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override {
        const QFontMetrics fm(trailingFont());
        // A floor of 60 px keeps the buttons still for short values; longer text gets its own
        // width plus 8.
        return {std::max(60, fm.horizontalAdvance(m_text) + 8), fm.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(trailingFont());
        p.setPen(Look::primaryText());
        Look::drawTabular(p, rect(), m_text, Qt::AlignRight);
    }

private:
    QString m_text;
};

} // namespace

// The limits are strict: a span of exactly 20 steps by 0.5, and one of exactly 3 by 0.1.
double SliderRow::step(double min, double max) {
    const double span = max - min;
    return span > 20 ? 1 : span > 3 ? 0.5 : 0.1;
}

// Multiples are counted from 0, not from min. In a range of 0 to 10, 2.26 doubles to 4.52, rounds
// to 5 and gives 2.5.
double SliderRow::rounded(double value, double min, double max) {
    const double span = max - min;
    if (span > 20) return std::round(value);
    if (span > 3) return std::round(value * 2) / 2;
    return std::round(value / 0.1) * 0.1;
}

QString SliderRow::label(const QString& title, const QString& unit, double value, double min, double max) {
    // The row is recognised by its title, so renaming it means changing this text too. Another row
    // in seconds with a span of 20 or less shows "0.0 s" at zero.
    if (value == 0 && unit == QLatin1String(" s") && title == QLatin1String("Automatically Re-hide"))
        return QStringLiteral("Off");
    // One decimal also hides the residue of binary fractions: 3 * 0.1 is slightly more than 0.3
    // but reads "0.3".
    const QString number =
        max - min > 20 ? QString::number(qint64(std::round(value))) : QString::asprintf("%.1f", value);
    return number + unit;
}

SliderRow::SliderRow(const Row& row, QWidget* parent, Defaults& store)
    : QWidget(parent), m_key(row.key.value_or(QString())), m_title(row.title), m_unit(row.kind.unit),
      m_min(row.kind.min), m_max(row.kind.max), m_fallback(row.kind.value), m_store(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SettingsLook::rowPadding());
    column->setSpacing(6);

    auto* trailing = new QWidget;
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_minus = new SymbolButton(QStringLiteral("minus"), 12, QSize(18, 18), trailing);
    m_minus->setToolTip(QStringLiteral("Less"));
    m_value = new ValueLabel(trailing);
    m_plus = new SymbolButton(QStringLiteral("plus"), 12, QSize(18, 18), trailing);
    m_plus->setToolTip(QStringLiteral("More"));
    buttons->addWidget(m_minus);
    buttons->addWidget(m_value);
    buttons->addWidget(m_plus);

    m_header = new RowHeader(row, false, trailing, this);
    column->addWidget(m_header);
    m_slider = new IslandSlider(m_min, m_max, this);
    column->addWidget(m_slider);

    connect(m_minus, &QAbstractButton::clicked, this, &SliderRow::stepDown);
    connect(m_plus, &QAbstractButton::clicked, this, &SliderRow::stepUp);
    connect(m_slider, &IslandSlider::moved, this, &SliderRow::drag);
    watchSettings(
        this, {m_key}, [this] { refresh(); }, m_store);
    refresh();
}

// While the key is absent the row shows its own default and writes nothing; the first step or drag
// stores a value.
double SliderRow::value() const { return m_store.contains(m_key) ? m_store.doubleValue(m_key) : m_fallback; }

QString SliderRow::label() const { return label(m_title, m_unit, value(), m_min, m_max); }

void SliderRow::stepDown() { m_store.set(m_key, std::max(m_min, value() - step(m_min, m_max))); }

void SliderRow::stepUp() { m_store.set(m_key, std::min(m_max, value() + step(m_min, m_max))); }

void SliderRow::drag(double v) { m_store.set(m_key, rounded(v, m_min, m_max)); }

void SliderRow::refresh() {
    // m_value is declared as a plain QWidget because ValueLabel is local to this source; the
    // constructor makes no other kind.
    static_cast<ValueLabel*>(m_value)->setText(label());
    m_slider->setValue(value());
}
