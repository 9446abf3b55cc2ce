/*
 * Builds and places a row of buttons for tabs, pinned applications and adding, and paints the
 * capsule behind them. refresh() compares the tabs and pins with the lists last used, recreates a
 * group of buttons only when its list changed, then lays everything out again. Labels depend on
 * the mode, the selection and one setting, and labelShown() decides them for measuring and layout
 * alike. widthFor() and layoutButtons() add up the same widths and gaps separately, so a change to
 * one needs the same change in the other.
 */
#include "island/TabStrip.h"

#include "core/Haptic.h"
#include "core/Motion.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "tools/PinnedApps.h"
#include "ui/Capsule.h"
#include "ui/Look.h"
#include "ui/StyledButton.h"
#include "ui/Symbols.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kHeight = 28;
constexpr int kSymbolBox = 16;

QFont tabFont(const QFont& base) { return Look::sized(base, 12, QFont::DemiBold); }

class TabButton : public StyledButton {
public:
    TabButton(Tab tab, QWidget* parent) : StyledButton(parent), m_tab(tab) {
        setToolTip(Tabs::title(tab));
        setAccessibleName(Tabs::title(tab));
    }
    Tab tab() const { return m_tab; }
    void set(bool selected, bool labeled) {
        m_selected = selected;
        m_labeled = labeled;
        update();
    }
    // Takes the label state as an argument instead of reading m_labeled, so that a mode can be
    // measured without being applied.
    int widthWith(bool labeled) const {
        if (!labeled) return 26;
        const double text = QFontMetricsF(tabFont(font())).horizontalAdvance(Tabs::title(m_tab));
        // Padding, symbol, gap, text, padding. A title 40.3 wide gives 10 + 16 + 5 + 40.3 + 10 =
        // 81.3, rounded up to 82 so that the text is not cut.
        return std::max(26, int(std::ceil(10 + kSymbolBox + 5 + text + 10)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Capsule::fill(p, QRectF(rect()), m_selected ? Look::white(0.18) : QColor(Qt::transparent));
        const QColor color = Look::primaryText();
        if (!m_labeled) {
            Symbols::draw(p, Tabs::icon(m_tab), QRectF(rect()), 14, color);
            return;
        }
        // The offsets here repeat the sums in widthWith(): 10 at each end, then the symbol box and
        // a gap of 5 before the title.
        const QRectF r = QRectF(rect()).adjusted(10, 0, -10, 0);
        Symbols::draw(p, Tabs::icon(m_tab), QRectF(r.left(), r.top(), kSymbolBox, r.height()), 14, color);
        p.setFont(tabFont(font()));
        p.setPen(color);
        p.drawText(r.adjusted(kSymbolBox + 5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   Tabs::title(m_tab));
    }

private:
    Tab m_tab;
    bool m_selected = false;
    bool m_labeled = false;
};

class PinnedAppButton : public StyledButton {
public:
    PinnedAppButton(const QString& id, QWidget* parent) : StyledButton(parent), m_id(id) { sync(); }
    QString id() const { return m_id; }
    // Reads the name again and repaints; the icon is not stored but fetched during each paint, so
    // the repaint picks up a new one.
    void sync() {
        const QString name = PinnedApps::shared().name(m_id);
        setToolTip(name);
        setAccessibleName(name);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hovering()) Capsule::fill(p, QRectF(rect()), Look::white(0.07));
        const QRectF box(QPointF(4, 4), QSizeF(20, 20));
        const QIcon icon = PinnedApps::shared().icon(m_id);
        if (!icon.isNull())
            icon.paint(&p, box.toRect());
        else
            Symbols::draw(p, "app", box, 18, Look::secondaryText());
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        const QString id = m_id;
        menu.addAction("Unpin " + PinnedApps::shared().name(id), [id] { PinnedApps::toggle(id); });
        // exec() returns only when the menu has closed, so the model counts a menu as open for
        // exactly that time.
        NotchModel::shared().setMenuOpen(true);
        menu.exec(event->globalPos());
        NotchModel::shared().setMenuOpen(false);
    }

private:
    QString m_id;
};

class AddButton : public StyledButton {
public:
    AddButton(NotchModel& model, QWidget* parent) : StyledButton(parent), m_model(model) {
        setToolTip("Pin apps and add widgets");
        setAccessibleName("Pin apps and add widgets");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const bool on = m_model.page() == HeaderPage::Add;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Capsule::fill(p, QRectF(rect()), on ? Look::white(0.18) : QColor(Qt::transparent));
        Symbols::draw(p, "plus", QRectF(rect()), 14, on ? Look::primaryText() : Look::secondaryText());
    }

private:
    NotchModel& m_model;
};

} // namespace

TabStrip::TabStrip(NotchModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    m_add = new AddButton(model, this);
    // layoutButtons() moves this button but never sizes it, and widthFor() adds the same 26, so
    // the two numbers must change together.
    m_add->resize(26, kHeight);
    connect(m_add, &QAbstractButton::clicked, this,
            [this] { Motion::animate([this] { m_model.show(HeaderPage::Add); }); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void TabStrip::refresh() {
    const QList<Tab> tabs = Tabs::header(m_model.tab());
    if (tabs != m_tabs) {
        qDeleteAll(m_tabButtons);
        m_tabButtons.clear();
        m_tabs = tabs;
        for (Tab t : m_tabs) {
            auto* b = new TabButton(t, this);
            connect(b, &QAbstractButton::clicked, this, [this, t] { m_model.select(t); });
            // A child added to a parent that is already visible stays hidden until it is shown.
            b->show();
            m_tabButtons << b;
        }
    }
    const QStringList pins = PinnedApps::ids();
    if (pins != m_pins) {
        qDeleteAll(m_pinButtons);
        m_pinButtons.clear();
        m_pins = pins;
        for (const QString& id : m_pins) {
            auto* b = new PinnedAppButton(id, this);
            // The same 28 is used as the step in layoutButtons() and as the width of a pin in
            // widthFor().
            b->resize(28, kHeight);
            connect(b, &QAbstractButton::clicked, this, [id] {
                Haptic::tap();
                PinnedApps::shared().open(id);
            });
            b->show();
            m_pinButtons << b;
        }
    } else {
        // The same pins can still have a new name or icon, so the buttons that stay are brought up
        // to date.
        for (QAbstractButton* b : m_pinButtons) static_cast<PinnedAppButton*>(b)->sync();
    }
    layoutButtons();
    // The size hint follows the labels and the buttons, so a surrounding layout has to be told to
    // ask for it again.
    updateGeometry();
    m_add->update();
}

void TabStrip::setMode(const QString& mode) {
    if (m_mode == mode) return;
    m_mode = mode;
    layoutButtons();
    updateGeometry();
}

std::optional<Tab> TabStrip::selectedTab() const {
    // While a header page is open no tab counts as selected: none is highlighted, and "Selected
    // Tab" shows no title.
    if (m_model.page()) return std::nullopt;
    return m_model.tab();
}

// The mode is passed in so that widthFor() can try one that is not in effect. A mode other than
// the two named here shows no titles.
bool TabStrip::labelShown(Tab tab, const QString& mode) const {
    if (Defaults::shared().boolValue("header.besideNotch")) return false;
    if (mode == QLatin1String("All Tabs")) return true;
    return mode == QLatin1String("Selected Tab") && selectedTab() == tab;
}

QList<Tab> TabStrip::labeledTabs() const {
    QList<Tab> out;
    for (Tab t : m_tabs)
        if (labelShown(t, m_mode)) out << t;
    return out;
}

QList<QAbstractButton*> TabStrip::buttons() const {
    return m_tabButtons + m_pinButtons + QList<QAbstractButton*>{m_add};
}

int TabStrip::widthFor(const QString& mode) const {
    int w = 2 * kInset;
    int items = 0;
    for (QAbstractButton* b : m_tabButtons) {
        // The cast holds because refresh() puts only TabButton objects in this list.
        auto* t = static_cast<TabButton*>(b);
        w += t->widthWith(labelShown(t->tab(), mode));
        ++items;
    }
    if (!m_pinButtons.isEmpty()) {
        // The separator counts as an item of its own, since it has a gap on both sides.
        w += kSeparatorWidth + int(m_pinButtons.size()) * 28;
        items += 1 + int(m_pinButtons.size());
    }
    w += 26;
    ++items;
    // Three tabs without titles and two pins: 4 + 78 + 63 + 26 = 171, plus six gaps of 2 between
    // seven items, gives 183.
    return w + (items - 1) * kSpacing;
}

QSize TabStrip::sizeHint() const { return {widthFor(m_mode), kHeight + 2 * kInset}; }

void TabStrip::layoutButtons() {
    int x = kInset;
    const std::optional<Tab> selected = selectedTab();
    for (QAbstractButton* b : m_tabButtons) {
        auto* t = static_cast<TabButton*>(b);
        const bool labeled = labelShown(t->tab(), m_mode);
        t->set(selected == t->tab(), labeled);
        t->setGeometry(x, kInset, t->widthWith(labeled), kHeight);
        x += t->width() + kSpacing;
    }
    if (!m_pinButtons.isEmpty()) {
        // Skips the separator and the gap after it; the gap before it was already added behind the
        // last tab.
        x += kSeparatorWidth + kSpacing;
        for (QAbstractButton* b : m_pinButtons) {
            b->move(x, kInset);
            x += 28 + kSpacing;
        }
    }
    m_add->move(x, kInset);
    update();
}

void TabStrip::resizeEvent(QResizeEvent*) { layoutButtons(); }

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // As wide as the laid-out buttons reach (what sizeHint works out, without measuring the
    // labels again on every frame).
    const int reach = m_add->geometry().right() + 1 + kInset;
    // The fill stops at the last button's inset, so a strip stretched wider than its hint does not
    // get a longer capsule.
    Capsule::fill(p, QRectF(0, 0, reach, kHeight + 2 * kInset), Look::white(0.07));
    if (m_pinButtons.isEmpty()) return;
    // Walks back from the first pin to the separator's left edge. With the pin at 95 this gives
    // 86, and the bar at 89 has 3 free on either side.
    const int left = m_pinButtons.first()->x() - kSpacing - kSeparatorWidth;
    QRectF bar(left + 3, (height() - 16) / 2.0, 1, 16);
    Capsule::fill(p, bar, Look::white(0.18));
}
