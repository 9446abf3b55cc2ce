/*
 * Builds and paints the card for one tour stop. The constructor reads the stop from Tour::stops(),
 * lays out its rows from top to bottom, wires the buttons to Tour's static functions and then
 * fixes the size, so another stop needs another card. Back and the main button ask Tour::shown()
 * at the click instead of trusting m_index. m_pointer is settled before the layout because the
 * margins, cardRect(), painting and drawnRegion() depend on it.
 */
#include "settings/TourCard.h"

#include "core/NamedColor.h"
#include "settings/IconTile.h"
#include "settings/Tour.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/QuietButton.h"
#include "ui/StepDots.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kCardColor = QColor::fromRgbF(0.09, 0.09, 0.09);
constexpr double kRadius = 18;

// The keyboard hint.
class KeysChip : public QWidget {
public:
    KeysChip(const QString& keys, QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->addWidget(new TextBlock(keys, 11, QFont::DemiBold, Look::secondaryText(), this));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(0.08));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

QPainterPath cardPath(const QRectF& r) {
    QPainterPath path;
    path.addRoundedRect(r, kRadius, kRadius);
    return path;
}

QPainterPath pointerPath(const QRectF& card) {
    const double cx = card.center().x();
    QPainterPath path;
    // The base starts 1 below the card's top edge, so the two shapes overlap and leave no seam.
    // For a card at x 24 and 440 wide, the base runs from 236 to 252 and the tip sits at 244, 9
    // above the card.
    path.moveTo(cx - 8, card.top() + 1);
    path.lineTo(cx, card.top() - TourCard::kPointer);
    path.lineTo(cx + 8, card.top() + 1);
    path.closeSubpath();
    return path;
}

} // namespace

// index must lie within Tour::stops(); at() does not clamp it.
TourCard::TourCard(int index, QWidget* parent) : QWidget(parent), m_index(index) {
    const QList<Tour::Stop>& stops = Tour::stops();
    const Tour::Stop& stop = stops.at(index);
    const int count = int(stops.size());
    m_pointer = !stop.pane.has_value();
    setAccessibleName(stop.title + QStringLiteral(". ") + stop.text);

    auto* outer = new QVBoxLayout(this);
    // Must agree with cardRect(): the same offsets plus 18 of padding. With a pointer the top
    // margin is 2 + 9 + 18 = 29, without one 20.
    outer->setContentsMargins(kSide + 18, kTop + (m_pointer ? kPointer : 0) + 18, kSide + 18, kBottom + 18);
    outer->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new IconTile(stop.icon, NamedColors::color(stop.color), 36, true, this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new TextBlock(QStringLiteral("%1 of %2").arg(index + 1).arg(count), 11, QFont::DemiBold,
                                    Look::secondaryText(), this));
    m_title = new TextBlock(stop.title, 16, QFont::Bold, Look::white(), this);
    titles->addWidget(m_title);
    header->addLayout(titles, 1);
    outer->addLayout(header);

    m_text = new TextBlock(stop.text, 13, QFont::Normal, Look::white(0.82), this);
    outer->addWidget(m_text);

    if (!stop.keys.isEmpty() || stop.tryIt) {
        auto* extras = new QHBoxLayout;
        extras->setSpacing(10);
        if (!stop.keys.isEmpty()) extras->addWidget(new KeysChip(stop.keys, this));
        if (stop.tryIt) {
            m_try = new IslandButton(stop.tryLabel, this);
            // The lambda keeps its own copy of the function. The button exists only when tryIt is
            // set, so run() is not called empty.
            connect(m_try, &QAbstractButton::clicked, this, [run = stop.tryIt] { run(); });
            extras->addWidget(m_try);
        }
        extras->addStretch(1);
        outer->addLayout(extras);
    }

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    // The current stop's capsule long and white.
    auto* dots = new StepDots(index, count, {5, 14, 5, Look::white(), Look::white(0.22), Look::white(0.22)}, this);
    dots->setAccessibleName(QStringLiteral("Step %1 of %2").arg(index + 1).arg(count));
    footer->addWidget(dots, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    const bool last = index == count - 1;
    // m_skip stays null on the last stop and m_back on the first, so users of the getters must
    // check for null.
    if (!last) {
        auto* skip = new QuietButton(QStringLiteral("Skip Tour"), this);
        skip->setToolTip(QStringLiteral("Esc"));
        connect(skip, &QAbstractButton::clicked, this, [] { Tour::finish(); });
        m_skip = skip;
        footer->addWidget(skip);
    }
    if (index > 0) {
        m_back = new IslandButton(QStringLiteral("Back"), this);
        m_back->setToolTip(QStringLiteral("←"));
        connect(m_back, &QAbstractButton::clicked, this, [] {
            if (Tour::shown() && *Tour::shown() > 0) Tour::go(*Tour::shown() - 1);
        });
        footer->addWidget(m_back);
    }
    const QString label = last ? QStringLiteral("Done") : index == 0 ? QStringLiteral("Start") : QStringLiteral("Next");
    m_main = new IslandButton(label, Look::accent(), this);
    m_main->setToolTip(QStringLiteral("→ or Return"));
    // With 14 stops, Done on index 13 calls go(14), and an index past the stops ends the tour, so
    // Done needs no handler of its own.
    connect(m_main, &QAbstractButton::clicked, this, [] { Tour::go(Tour::shown() ? *Tour::shown() + 1 : 0); });
    footer->addWidget(m_main);
    outer->addLayout(footer);

    // The text wraps inside the card's fixed width.
    setFixedWidth(kCardWidth + 2 * kSide);
    // Needs the fixed width set above, because the wrapped height is asked for width(), 440 + 2 *
    // 24 = 488. heightForWidth() gives -1 when nothing in the layout depends on width, hence the
    // fallback to sizeHint().
    setFixedHeight(outer->heightForWidth(width()) > 0 ? outer->heightForWidth(width()) : sizeHint().height());
    // Stays after the last widget is added: findChildren() returns only children that exist by
    // now, nested ones included. Without this, a click or Tab could move the keyboard focus onto a
    // button.
    for (QWidget* child : findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

QRect TourCard::cardRect() const {
    const int top = kTop + (m_pointer ? kPointer : 0);
    return QRect(kSide, top, kCardWidth, height() - top - kBottom);
}

QRegion TourCard::drawnRegion() const {
    // The shadow needs a compositor; without one only the card and pointer show.
    QPainterPath path = cardPath(QRectF(cardRect()));
    // united() merges the overlap into one outline; as separate subpaths, the odd-even fill could
    // cut the shared strip out.
    if (m_pointer) path = path.united(pointerPath(QRectF(cardRect())));
    return QRegion(path.toFillPolygon().toPolygon());
}

void TourCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(cardRect());
    // A soft shadow, 8 below the card.
    for (int i = 6; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        // Alpha is int(14.3) = 14 per layer. The six layers overlap, so the shadow is darkest near
        // the card and fades outward. The largest reaches 18 to the sides and 26 below, inside
        // kSide and kBottom.
        p.setBrush(QColor(0, 0, 0, int(255 * 0.45 / 8)));
        p.drawPath(cardPath(card.translated(0, 8).adjusted(-i * 3, -i * 3, i * 3, i * 3)));
    }
    p.setBrush(kCardColor);
    p.drawPath(cardPath(card));
    if (m_pointer) p.drawPath(pointerPath(card));
    p.setPen(QPen(Look::white(0.12), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cardPath(card.adjusted(0.5, 0.5, -0.5, -0.5)));
}
