/*
 * Turns one row's data into widgets, once, in the constructor, where a switch on the kind picks
 * the shape. standard() sets a header with an optional control at its right, whole() gives the
 * full width to a single view, and the remaining cases fill the layout themselves. control() makes
 * its widgets without a parent, and the header adopts them through standard(). After construction
 * the row itself only handles the mouse: a press and release on a navigation row change the pane
 * in the settings state.
 */
#include "settings/RowView.h"

#include "settings/ActionButton.h"
#include "settings/AddCardButton.h"
#include "settings/CardsRow.h"
#include "settings/DisplayPickerRow.h"
#include "settings/DynamicRows.h"
#include "settings/FieldRow.h"
#include "settings/HomePreview.h"
#include "settings/InfoRow.h"
#include "settings/NavigateTrailing.h"
#include "settings/PickerControl.h"
#include "settings/RowHeader.h"
#include "settings/SegmentedControl.h"
#include "settings/SettingsLook.h"
#include "settings/SettingsState.h"
#include "settings/ShortcutRecorder.h"
#include "settings/SliderRow.h"
#include "settings/SoundControl.h"
#include "settings/ToggleControl.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextBlock.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

// Characters as a reader counts them.
int characters(const QString& text) {
    // Counts grapheme clusters, not UTF-16 units: an e followed by a combining accent has size 2
    // but counts as 1. The finder returns -1 past the end, which stops the loop, so an empty text
    // gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() > 0) ++n;
    return n;
}

} // namespace

bool RowView::segmentedInline(const QStringList& options) {
    // The limit applies to both texts together: "Left" and "Right" make 9 and fit, while three
    // options are stacked however short they are.
    return options.size() == 2 && characters(options.join(QString())) <= kInlineCharacters;
}

// The row is copied, so later reads do not depend on the caller's object. The state is kept as a
// pointer and used on clicks, so it must outlive the view; null means the shared one.
RowView::RowView(const Row& row, bool tile, const QString& paneID, QWidget* parent, Defaults& store,
                 SettingsState* state)
    : QWidget(parent), m_row(row), m_tile(tile), m_paneID(paneID), m_state(state ? state : &SettingsState::shared()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    using T = RowKind::Type;
    const RowKind& kind = m_row.kind;
    switch (kind.type) {
    case T::Segmented: {
        if (!m_row.key) {
            standard(nullptr, false);
            break;
        }
        auto* control = new SegmentedControl(*m_row.key, kind.options, kind.text, nullptr, store);
        // Both forms take the plain header, also in a tile section.
        if (segmentedInline(kind.options)) {
            standard(control, false);
        } else {
            // The header gets no trailing widget here, so nothing adopts the control and it is
            // parented by hand.
            layout->setContentsMargins(SettingsLook::rowPadding());
            layout->setSpacing(8);
            m_header = new RowHeader(m_row, false, nullptr, this);
            layout->addWidget(m_header);
            control->setParent(this);
            control->setStretched(true);
            layout->addWidget(control);
            m_body = control;
        }
        break;
    }
    case T::Dynamic:
        m_body = DynamicRows::make(kind.text, this);
        if (m_body) {
            layout->addWidget(m_body);
        } else {
            // The flag lets a section leave out the divider or tile for this row.
            m_nothing = true;
            setFixedHeight(0);
        }
        break;
    case T::Info:
        m_body = new InfoRow(m_row, this);
        layout->addWidget(m_body);
        break;
    case T::Slider: whole(m_row.key ? new SliderRow(m_row, this, store) : nullptr, store); break;
    case T::Field: whole(m_row.key ? new FieldRow(*m_row.key, kind.text, this, store) : nullptr, store); break;
    case T::Cards:
        whole(m_row.key ? new CardsRow(*m_row.key, kind.options, kind.text, this, store) : nullptr, store);
        break;
    case T::HomePreview: whole(new HomePreview(this, store), store); break;
    case T::Picker:
        // This one picker is chosen by its key and has to be caught before the general picker
        // below.
        if (m_row.key && *m_row.key == QLatin1String("showOn")) {
            whole(new DisplayPickerRow(m_row, this, store), store);
            break;
        }
        standard(control(store), m_tile);
        break;
    default: standard(control(store), m_tile); break;
    }
    // Qt passes the disabled state on to the child widgets and withholds mouse events, so a
    // navigation row in this state does not open its pane.
    if (unavailableHere(m_row)) setEnabled(false);
}

// Null means that nothing stands at the right: either the kind needs a key the row lacks, or the
// kind has no trailing control.
QWidget* RowView::control(Defaults& store) {
    using T = RowKind::Type;
    const RowKind& kind = m_row.kind;
    switch (kind.type) {
    case T::Toggle:
        if (m_row.key) return new ToggleControl(*m_row.key, kind.on, nullptr, store);
        return nullptr;
    case T::Picker:
        if (m_row.key) return new PickerControl(*m_row.key, kind.options, kind.text, nullptr, store);
        return nullptr;
    case T::Shortcut:
        if (m_row.key) return new ShortcutRecorder(*m_row.key, kind.text, nullptr, store);
        return nullptr;
    case T::Sound:
        if (m_row.key) return new SoundControl(*m_row.key, kind.text, nullptr, store);
        return nullptr;
    case T::AddCard: return new AddCardButton(kind.text, nullptr, store);
    // A long value wraps rather than widen the page beyond the window.
    case T::Value: return new TextBlock(kind.text, 12, QFont::Normal, Look::secondaryText());
    case T::Button: return new ActionButton(m_row.title, kind.text, m_paneID, nullptr, store);
    case T::Navigate: return new NavigateTrailing(kind.statusKey, nullptr, store, kind.statusSwitch);
    case T::Link: return new SymbolView(QStringLiteral("chevron.right"), 13, Look::secondaryText(), QSize(10, 16));
    default: return nullptr;
    }
}

void RowView::whole(QWidget* view, Defaults& store) {
    // A keyless row of a kind that needs a key has nothing to edit: its header alone.
    if (!view) return standard(control(store), m_tile);
    m_body = view;
    layout()->addWidget(view);
}

void RowView::standard(QWidget* trailing, bool tile) {
    layout()->setContentsMargins(SettingsLook::rowPadding());
    m_header = new RowHeader(m_row, tile, trailing, this);
    layout()->addWidget(m_header);
}

QWidget* RowView::trailing() const { return m_header ? m_header->trailing() : nullptr; }

void RowView::mousePressEvent(QMouseEvent* e) {
    // A left press on a navigation row is not passed to QWidget, which would ignore it; it stays
    // accepted, so the matching release comes to this row even when the pointer has left it.
    if (m_row.kind.type != RowKind::Type::Navigate || e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_pressed = true;
}

void RowView::mouseReleaseEvent(QMouseEvent* e) {
    // The flag is cleared on any release, so an abandoned press cannot combine with a later one.
    // Releasing outside the row cancels the click.
    const bool pressed = std::exchange(m_pressed, false);
    if (m_row.kind.type != RowKind::Type::Navigate) return QWidget::mouseReleaseEvent(e);
    if (pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        m_state->setPane(m_row.kind.text);
}
