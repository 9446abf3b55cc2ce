#include "monitors/WeatherCard.h"

#include "monitors/Weather.h"
#include "ui/Look.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A condition symbol in its tint, centred in its box.
class ConditionSymbol : public QWidget {
public:
    ConditionSymbol(int pixelSize, QWidget* parent) : QWidget(parent), m_size(pixelSize) {
        setFixedSize(pixelSize + 4, pixelSize + 2);
    }
    void setSymbol(const QString& symbol) {
        m_symbol = symbol;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::draw(p, m_symbol, QRectF(rect()), m_size, WeatherCard::tint(m_symbol));
    }

private:
    int m_size;
    QString m_symbol;
};

} // namespace

QColor WeatherCard::tint(const QString& symbol) {
    if (symbol.startsWith(QLatin1String("sun")) || symbol == QLatin1String("cloud.sun.fill") ||
        symbol.contains(QLatin1String("bolt")))
        return Look::named(NamedColor::Yellow);
    if (symbol.contains(QLatin1String("rain"))) return Look::named(NamedColor::Cyan);
    if (symbol.contains(QLatin1String("moon"))) return Look::named(NamedColor::Indigo).lighter(150);
    return Look::white(0.85);
}

QString WeatherCard::degreesText(int value) { return QString::number(value) + QStringLiteral("°"); }

WeatherCard::WeatherCard(Weather& w, QWidget* parent)
    : Card(std::nullopt, std::nullopt, {}, Content::Fill, parent), m_w(w), m_waiting(new QWidget(this)),
      m_now(new QWidget(this)) {
    auto* waiting = new QVBoxLayout(m_waiting);
    waiting->setContentsMargins(0, 0, 0, 0);
    waiting->setSpacing(Card::kSpacing);
    auto* title = new TextLine(QStringLiteral("Weather"), 12, QFont::DemiBold, Look::primaryText(), m_waiting);
    // No sky has been read yet: a thermometer, not a sun that would pass for the weather.
    title->setSymbol(QStringLiteral("thermometer.medium"));
    waiting->addWidget(title);
    m_status = new TextLine({}, 11, QFont::Normal, Look::secondaryText(), m_waiting);
    waiting->addWidget(m_status);
    waiting->addStretch(1);

    auto* now = new QVBoxLayout(m_now);
    now->setContentsMargins(0, 0, 0, 0);
    now->setSpacing(4);
    auto* top = new QHBoxLayout;
    m_symbol = new ConditionSymbol(22, m_now);
    m_temp = new TextLine({}, 26, QFont::DemiBold, Look::primaryText(), m_now);
    top->addWidget(m_symbol, 0, Qt::AlignTop);
    top->addStretch(1);
    top->addWidget(m_temp, 0, Qt::AlignTop);
    now->addLayout(top);
    auto* middle = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_label = new TextLine({}, 12, QFont::DemiBold, Look::primaryText(), m_now);
    m_city = new TextLine({}, 11, QFont::Normal, Look::secondaryText(), m_now);
    names->addWidget(m_label);
    names->addWidget(m_city);
    m_hiLo = new TextLine({}, 10, QFont::Normal, Look::secondaryText(), m_now);
    middle->addLayout(names);
    middle->addStretch(1);
    middle->addWidget(m_hiLo, 0, Qt::AlignBottom);
    now->addLayout(middle);
    now->addSpacing(2);
    now->addStretch(1);
    m_days = new QHBoxLayout;
    m_days->setSpacing(0);
    now->addLayout(m_days);

    content()->addWidget(m_waiting, 1);
    content()->addWidget(m_now, 1);
    connect(&m_w, &Weather::changed, this, &WeatherCard::refresh);
    refresh();
}

bool WeatherCard::showsForecast() const { return !m_now->isHidden(); }
QString WeatherCard::temperatureText() const { return m_temp->text(); }
QString WeatherCard::statusText() const { return m_status->text(); }
int WeatherCard::dayColumns() const { return m_dayCount; }

void WeatherCard::refresh() {
    const bool known = m_w.temp().has_value();
    m_waiting->setHidden(known);
    m_now->setHidden(!known);
    m_status->setText(m_w.status());
    if (!known) return;
    static_cast<ConditionSymbol*>(m_symbol)->setSymbol(Weather::symbol(m_w.code(), m_w.isDay()));
    m_temp->setText(degreesText(*m_w.temp()));
    m_label->setText(Weather::label(m_w.code()));
    m_city->setText(m_w.city());
    m_hiLo->setText(QStringLiteral("H:%1° L:%2°").arg(m_w.hi()).arg(m_w.lo()));
    while (QLayoutItem* item = m_days->takeAt(0)) {
        if (QLayout* column = item->layout())
            while (QLayoutItem* inner = column->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        delete item;
    }
    m_dayCount = int(m_w.days().size());
    for (const Weather::Day& day : m_w.days()) {
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        auto* name = new TextLine(day.name, 10, QFont::Medium, Look::secondaryText(), m_now);
        name->setAlignment(Qt::AlignHCenter);
        auto* symbol = new ConditionSymbol(12, m_now);
        symbol->setSymbol(Weather::symbol(day.code, true));
        auto* hi = new TextLine(degreesText(day.hi), 10, QFont::Medium, Look::primaryText(), m_now);
        hi->setAlignment(Qt::AlignHCenter);
        column->addWidget(name);
        column->addWidget(symbol, 0, Qt::AlignHCenter);
        column->addWidget(hi);
        m_days->addLayout(column, 1);
    }
}
