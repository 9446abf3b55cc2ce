/*
 * Shows one focus mode as a row and keeps it in step with two sources: the active mode and the
 * stored binding. The change signals of both lead to sync, which works out the symbol, subtitle
 * and switch afresh, so no click handler touches them itself. Picking a menu entry just writes the
 * setting, and the row follows once the settings signal reports its key. The switch runs the bound
 * Shortcut and leaves the display alone until the modes report a new active one.
 */
#include "trackers/FocusRow.h"

#include "core/NamedColor.h"
#include "platform/files/Defaults.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The mode's symbol in its 34 px circle: white on purple while on, purple on a faint circle off.
class ModeSymbol : public QWidget {
public:
    ModeSymbol(const QString& symbol, QWidget* parent) : QWidget(parent) {
        setFixedSize(34, 34);
        // Both versions are built once and stacked at the same size, so switching is a matter of
        // visibility and needs no new widgets.
        m_on = new SymbolView(symbol, 15, Qt::white, QSize(34, 34), this);
        m_off = new SymbolView(symbol, 15, NamedColors::color(NamedColor::Purple), QSize(34, 34), this);
        setOn(false);
    }
    void setOn(bool on) {
        m_on->setVisible(on);
        m_off->setVisible(!on);
        m_circle = on ? NamedColors::color(NamedColor::Purple) : Look::withOpacity(Qt::white, 0.08);
        update();
    }
    // isVisibleTo answers as if the parent were shown, so the result holds while the tab is
    // hidden. isVisible would then be false for both symbols and the off one would be reported for
    // a mode that is on.
    SymbolView* shown() const { return m_on->isVisibleTo(this) ? m_on : m_off; }
    QColor circle() const { return m_circle; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_circle);
        p.drawEllipse(QRectF(rect()));
    }

private:
    SymbolView* m_on;
    SymbolView* m_off;
    QColor m_circle;
};

} // namespace

FocusRow::FocusRow(FocusModes& modes, FocusShortcuts shortcuts, FocusModes::Mode mode, QWidget* parent)
    : QWidget(parent), m_modes(modes), m_shortcuts(std::move(shortcuts)), m_mode(std::move(mode)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);

    m_symbol = new ModeSymbol(m_mode.symbol, this);
    row->addWidget(m_symbol);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new TextLine(m_mode.name, 13, QFont::DemiBold, Qt::white, this));
    m_subtitle = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), this);
    text->addWidget(m_subtitle);
    row->addLayout(text);
    row->addStretch(1);

    m_menu = new SymbolButton(QStringLiteral("ellipsis.circle"), 15, QSize(22, 22), this);
    m_menu->setToolTip(QStringLiteral("Shortcut for ") + m_mode.name);
    connect(m_menu, &SymbolButton::clicked, this, &FocusRow::openMenu);
    row->addWidget(m_menu);

    m_switch = new IslandButton(QStringLiteral("Turn On"), NamedColors::color(NamedColor::Purple), this);
    connect(m_switch, &IslandButton::clicked, this, &FocusRow::runBound);
    row->addWidget(m_switch);

    connect(&m_modes, &FocusModes::activeChanged, this, &FocusRow::sync);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        // The signal reports changes by key, so writes to other settings leave this row alone.
        if (key == FocusModes::key(m_mode)) sync();
    });
    // The subtitle was created empty and the switch visible, so this first pass has to run before
    // the row is shown.
    sync();
}

QString FocusRow::binding() const {
    const QString stored = Defaults::shared().stringOr(FocusModes::key(m_mode), QStringLiteral("None"));
    return stored.isEmpty() ? QStringLiteral("None") : stored;
}

// The cast holds because the constructor puts nothing but a ModeSymbol in m_symbol. The member is
// a plain QWidget since the type is local to this source file.
QColor FocusRow::symbolColor() const { return static_cast<ModeSymbol*>(m_symbol)->shown()->color(); }
QColor FocusRow::circleColor() const { return static_cast<ModeSymbol*>(m_symbol)->circle(); }

bool FocusRow::isOn() const { return m_modes.active() == m_mode.id; }

QString FocusRow::subtitle() const {
    // Being on comes before the binding: an active mode without a Shortcut reads "On", not the
    // hint to pick one.
    if (isOn()) return QStringLiteral("On");
    const QString bound = binding();
    if (bound == QLatin1String("None")) return QStringLiteral("Pick the Shortcut that switches it");
    return QStringLiteral("Runs “") + bound + QStringLiteral("”");
}

QStringList FocusRow::menuEntries() const {
    // The callback may be unset, and calling an empty std::function throws. Names "A" and "B" give
    // A, B, -, None; without names the menu is just None.
    QStringList entries = m_shortcuts.names ? m_shortcuts.names() : QStringList();
    if (!entries.isEmpty()) entries << QStringLiteral("-");
    entries << QStringLiteral("None");
    return entries;
}

void FocusRow::choose(const QString& entry) {
    if (entry == QLatin1String("-")) return;
    // "None" is stored as ordinary text, which binding reads back as unbound.
    Defaults::shared().set(FocusModes::key(m_mode), entry);
}

void FocusRow::openMenu() {
    QMenu menu(this);
    for (const QString& entry : menuEntries()) {
        if (entry == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(entry, this, [this, entry] { choose(entry); });
    }
    // Opens at the button's lower left corner and blocks until the menu closes, so the menu can
    // live on the stack.
    menu.exec(m_menu->mapToGlobal(QPoint(0, m_menu->height())));
}

void FocusRow::runBound() {
    // Whether the Shortcut turns the mode on or off is up to the Shortcut.
    const auto name = m_modes.shortcut(m_mode);
    if (name && m_shortcuts.run) m_shortcuts.run(*name);
}

void FocusRow::sync() {
    const bool on = isOn();
    static_cast<ModeSymbol*>(m_symbol)->setOn(on);
    m_subtitle->setText(subtitle());
    const bool bound = binding() != QLatin1String("None");
    // An unbound mode has nothing to run, so its switch is hidden even while the mode is on.
    m_switch->setVisible(bound);
    m_switch->setText(on ? QStringLiteral("Turn Off") : QStringLiteral("Turn On"));
    m_switch->setTint(on ? Look::withOpacity(Qt::white, 0.16) : NamedColors::color(NamedColor::Purple));
}

void FocusRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::withOpacity(Qt::white, 0.06));
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}
