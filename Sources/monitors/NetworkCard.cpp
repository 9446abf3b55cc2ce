/*
 * Lays out the network model's facts as a name, a signal symbol, five labelled rows and a speed
 * test control. Nothing is computed while painting the rows: each change signal runs refresh,
 * which rebuilds m_values and pushes the texts into the widgets. The rows, their labels and
 * m_values share one index order, and the copy buttons rely on it too. Showing the card polls the
 * model, whose signals then bring the new values in.
 */
#include "monitors/NetworkCard.h"

#include "monitors/Net.h"
#include "platform/x11/Pasteboard.h"
#include "ui/Look.h"
#include "ui/PlainButton.h"
#include "ui/Spinner.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The Wi-Fi symbol with its bars filled to a share, from the base outward.
class WifiLevel : public QWidget {
public:
    explicit WifiLevel(QWidget* parent) : QWidget(parent) { setFixedSize(18, 16); }
    double value() const { return m_value; }
    void setValue(double value) {
        m_value = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor blue = Look::named(NamedColor::Blue);
        const QRectF r(rect());
        // The faint full symbol goes down first, so the unfilled bars remain visible around the
        // blue part.
        Symbols::draw(p, QStringLiteral("wifi"), r, 14, Look::withOpacity(blue, 0.3));
        // Without this exit a value of 0 would still paint a disc of radius 2.
        if (m_value <= 0) return;
        // The bars are arcs about the symbol's base: a disc from there covers the inner share.
        QPainterPath disc;
        // The widget is 16 high, so 0.5 gives a radius of 9 and 1 gives 16, which reaches the top
        // edge.
        const double radius = 2 + m_value * (r.height() - 2);
        disc.addEllipse(QPointF(r.center().x(), r.bottom()), radius, radius);
        p.setClipPath(disc);
        Symbols::draw(p, QStringLiteral("wifi"), r, 14, blue);
    }

private:
    double m_value = 0;
};

QString NetworkCard::name(const std::optional<QString>& ssid, std::optional<int> rssi) {
    // A reading without a network name still proves a link, so it shows as "Wi-Fi" and not as
    // disconnected.
    if (ssid) return *ssid;
    return rssi ? QStringLiteral("Wi-Fi") : QStringLiteral("Not connected");
}

double NetworkCard::signalValue(std::optional<int> rssi) {
    if (!rssi) return 0;
    // Maps -100 dBm to 0 and -50 dBm to 1, clamping beyond both ends. For example, -70 gives 2 *
    // 30 = 60 percent, so 0.6.
    return std::clamp(2.0 * (*rssi + 100), 0.0, 100.0) / 100;
}

std::optional<QString> NetworkCard::linkText(std::optional<double> rate, const std::optional<QString>& band) {
    // A NaN or infinite rate must stop here, because converting it to an integer is undefined. The
    // fraction is cut, not rounded: 866.7 on 5 GHz reads "866 Mbps · 5 GHz".
    if (!rate || !std::isfinite(*rate)) return std::nullopt;
    QString text = QString::number(qint64(std::trunc(*rate))) + QStringLiteral(" Mbps");
    if (band) text += QStringLiteral(" · ") + *band;
    return text;
}

bool NetworkCard::copyable(const std::optional<QString>& address) {
    // The model shows "…" while it asks for the public address and "—" when that failed.
    return address && !address->isEmpty() && *address != QStringLiteral("…") && *address != QStringLiteral("—");
}

NetworkCard::NetworkCard(Net& n, QWidget* parent) : Card(std::nullopt, std::nullopt, {}, Content::Top, parent), m_n(n) {
    auto* header = new TextLine(QStringLiteral("Network"), 12, QFont::DemiBold, Look::primaryText(), this);
    header->setSymbol(QStringLiteral("wifi"));
    content()->addWidget(header);

    auto* nameRow = new QHBoxLayout;
    m_name = new TextLine({}, 14, QFont::DemiBold, Look::primaryText(), this);
    m_level = new WifiLevel(this);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_level);
    content()->addLayout(nameRow);

    auto* details = new QVBoxLayout;
    details->setSpacing(2);
    // Builds the icon and label of a row and returns the layout, so the caller can append its own
    // value widgets after the stretch, which pushes them to the right edge.
    const auto line = [this, details](const QString& symbol, const QString& label) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* icon = new TextLine({}, 10, QFont::Medium, Look::secondaryText(), this);
        icon->setSymbol(symbol);
        icon->setFixedWidth(12);
        row->addWidget(icon);
        row->addWidget(new TextLine(label, 10, QFont::Medium, Look::secondaryText(), this));
        row->addStretch(1);
        details->addLayout(row);
        return row;
    };
    const std::pair<const char*, const char*> labels[] = {{"antenna.radiowaves.left.and.right", "Signal"},
                                                          {"link", "Link"},
                                                          {"lock", "Security"},
                                                          {"desktopcomputer", "Local IP"},
                                                          {"globe", "Public IP"}};
    for (int i = 0; i < 5; ++i) {
        QHBoxLayout* row = line(QLatin1String(labels[i].first), QLatin1String(labels[i].second));
        Row r;
        r.value = new TextLine({}, 10, QFont::Medium, Look::primaryText(), this);
        row->addWidget(r.value);
        // Rows 3 and 4 are the two addresses, the ones that get a copy button. In the other rows
        // r.copy is not set here, and refresh tests it before use.
        if (i >= 3) {
            auto* copy = new SymbolButton(QStringLiteral("doc.on.doc"), 10, QSize(14, 14), this);
            // Captures the index and not the text, so a click copies the address held at that
            // moment. The check is repeated because the value may be a placeholder.
            connect(copy, &QAbstractButton::clicked, this, [this, i] {
                if (copyable(m_values[i])) Pasteboard::copyText(*m_values[i]);
            });
            row->addWidget(copy);
            r.copy = copy;
        }
        m_rows.append(r);
        m_values.append(std::nullopt);
    }
    QHBoxLayout* speed = line(QStringLiteral("speedometer"), QStringLiteral("Speed Test"));
    m_spinner = new Spinner(this);
    m_speed = new PlainButton({}, 10, QFont::Medium, Look::named(NamedColor::Blue), this);
    connect(m_speed, &QAbstractButton::clicked, this, [this] { m_n.speedTest(); });
    speed->addWidget(m_spinner);
    speed->addWidget(m_speed);
    content()->addLayout(details);

    connect(&m_n, &Net::changed, this, &NetworkCard::refresh);
    // Fills the widgets from what the model already holds, as the signal only reports later
    // changes.
    refresh();
}

QString NetworkCard::nameText() const { return m_name->text(); }
double NetworkCard::shownSignal() const { return m_level->value(); }

void NetworkCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    // The answers may come after this returns; until then the card shows the cached values.
    m_n.poll();
}

void NetworkCard::refresh() {
    m_name->setText(name(m_n.ssid(), m_n.rssi()));
    m_level->setValue(signalValue(m_n.rssi()));
    // The order must match the labels in the constructor: signal, link, security, local address,
    // public address. Swapping entries would put values under the wrong label and give the copy
    // buttons the wrong text.
    m_values = {m_n.rssi() ? std::optional(QString::number(*m_n.rssi()) + QStringLiteral(" dBm")) : std::nullopt,
                linkText(m_n.rate(), m_n.band()), m_n.security(), m_n.localIP(), m_n.publicIP()};
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i].value->setText(m_values[i].value_or(QStringLiteral("—")));
        if (m_rows[i].copy) m_rows[i].copy->setVisible(copyable(m_values[i]));
    }
    m_spinner->setVisible(m_n.testing());
    // Spinner and button replace each other, so this card offers no second run while a test is
    // under way.
    m_speed->setVisible(!m_n.testing());
    // The last result doubles as the button's text, and clicking it runs the test again.
    m_speed->setText(m_n.speed().value_or(QStringLiteral("Run")));
    m_speed->updateGeometry();
}
