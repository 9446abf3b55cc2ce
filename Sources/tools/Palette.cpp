/*
 * Shows the command palette, a single floating panel with a search field, and runs the entry the
 * user picks. One static Open record holds the panel, its model and its view; show() fills it and
 * close() empties it, whichever way the palette ends. While it is open, an event filter on the
 * application handles the palette's keys and closes it when its window loses activation. Entries
 * come from the provider set by the program and are fetched anew at each show(). filter() stands
 * apart from this state and ranks a list against a typed query.
 */
#include "tools/Palette.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyPanel.h"
#include "platform/x11/Screens.h"
#include "platform/x11/TranslucentWindow.h"
#include "platform/x11/WindowActivation.h"
#include "tools/PaletteModel.h"
#include "tools/PaletteView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace Palette {

namespace {

// Blank within a line: spaces, tabs and the other horizontal spaces, never a line break.
bool horizontalBlank(QChar c) {
    // These line breaks are listed because QChar::isSpace() counts them as space too.
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case 0x85:
    case 0x2028:
    case 0x2029: return false;
    default: return c.isSpace();
    }
}

// Stops at a line break: in "  open \n" the two leading spaces go, but the space before the break
// stays. A text of blanks alone becomes empty.
QString trimmedLine(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && horizontalBlank(text[begin])) ++begin;
    while (end > begin && horizontalBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// Empty until setProvider() is called, which items() checks for.
Provider& provider() {
    static Provider p;
    return p;
}

// The keys of the open palette, wherever in its panel the focus sits: Return and Enter run the
// selection after closing, Escape closes, Up and Down move; the rest go on to the field.
class PaletteKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The pointers turn null by themselves when the panel is destroyed by some other way than close(),
// so isOpen() does not report a panel that is gone.
struct Open {
    QPointer<KeyPanel> panel;
    QPointer<PaletteModel> model;
    QPointer<PaletteView> view;
    PaletteKeys keys;
};

Open& open() {
    static Open o;
    return o;
}

// Runs the entry once the palette is gone, so it may take the keyboard or open windows itself.
void closeAndRun(const PaletteItem& item) {
    close();
    // The item may belong to the panel's model. close() just schedules the deletion, so the
    // reference still holds here.
    if (item.run) item.run();
}

bool PaletteKeys::eventFilter(QObject* watched, QEvent* event) {
    Open& o = open();
    // The filter sits on the application and sees events of other windows as well, so what is not
    // the palette's must pass through untouched.
    if (!o.panel || !o.model) return false;
    if (event->type() == QEvent::WindowDeactivate && watched == o.panel) {
        // A click elsewhere, another window taking the keyboard: the palette is done.
        close();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key press reaches the native window object before the widget. That object is no QWidget,
    // so the key is let through there and handled once, at the widget.
    if (!widget || widget->window() != o.panel) return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a selection the key is taken and the palette stays.
        if (const PaletteItem* item = o.model->selected()) closeAndRun(*item);
        return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Down: o.model->moveDown(); return true;
    case Qt::Key_Up: o.model->moveUp(); return true;
    default: break;
    }
    return false;
}

// Falls back to the primary screen, and to an invalid rectangle without one; show() then does not
// position the panel.
QRect notchArea() {
    QScreen* screen = Screens::notchScreen(Defaults::shared().stringOr("showOn", QString()));
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void setProvider(Provider p) { provider() = std::move(p); }

QList<PaletteItem> items() { return provider() ? provider()() : QList<PaletteItem>{}; }

bool isOpen() { return !open().panel.isNull(); }

KeyPanel* panel() { return open().panel; }

PaletteModel* model() { return open().panel ? open().model.data() : nullptr; }

// Centred across and a fixed share of the height down. The area's own origin is added, so a screen
// that begins at x 1920 gets its panel there and not on the first one.
QPoint placement(const QRect& available) {
    return {available.x() + (available.width() - kWidth) / 2,
            available.y() + int(std::lround(available.height() * kTopShare))};
}

// Works as a toggle: a second call closes the open palette and opens nothing.
void show() {
    Open& o = open();
    if (o.panel) {
        close();
        return;
    }
    NotchModel::shared().close();

    auto* panel = new KeyPanel;
    panel->setFloating(true);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowTitle(QStringLiteral("Command Palette"));
    panel->setAccessibleName(QStringLiteral("Command Palette"));
    panel->setFixedSize(kWidth, kHeight);
    // Without a compositor the window is cut to its rounded card.
    new TranslucentWindow(panel, [] {
        QPainterPath card;
        card.addRoundedRect(QRectF(0, 0, kWidth, kHeight), PaletteView::kCorner, PaletteView::kCorner);
        return std::optional<QRegion>(TranslucentWindow::regionOf(card));
    });
    // The list is taken once here; a provider set later shows at the next opening.
    auto* model = new PaletteModel(items(), panel);
    auto* view = new PaletteView(model, panel);
    view->move(0, 0);
    // With the panel as context, these connections end when it is destroyed.
    QObject::connect(view, &PaletteView::chosen, panel, [](const PaletteItem& item) { closeAndRun(item); });
    QObject::connect(view, &PaletteView::closeRequested, panel, [] { close(); });

    const QRect area = notchArea();
    if (area.isValid()) panel->move(placement(area));
    o.panel = panel;
    o.model = model;
    o.view = view;
    // Installed after the record is filled, since the filter reads panel and model from it, and
    // before activation, so the first key is already caught.
    qApp->installEventFilter(&o.keys);
    WindowActivation::activate(panel);
    view->field()->setFocus(Qt::ActiveWindowFocusReason);
}

// May be called with nothing open. Filter and record are cleared before the panel is hidden,
// because hiding can deactivate the window, and that event would otherwise lead back in here.
void close() {
    Open& o = open();
    qApp->removeEventFilter(&o.keys);
    KeyPanel* panel = o.panel;
    o.panel.clear();
    o.model.clear();
    o.view.clear();
    if (!panel) return;
    panel->hide();
    // Deleted later and not at once: the call may come from a signal or key event of the panel's
    // own widgets, which are still running.
    panel->deleteLater();
}

// Keeps the titles that contain each query word, in any order and without regard to case, best
// rank first. For "sc", "Screenshot" has rank 0, "Take Screenshot" 1 and "Discard" 2. A blank
// query returns the list as it is.
QList<PaletteItem> filter(const QList<PaletteItem>& items, const QString& query) {
    const QString q = trimmedLine(query.toLower());
    if (q.isEmpty()) return items;
    // Not empty here, as the trimmed query has at least one character that is no space;
    // words.first() below depends on that.
    const QStringList words = q.split(' ', Qt::SkipEmptyParts);

    struct Ranked {
        int rank;
        // Points into the caller's list, which outlives this call, so entries are copied just
        // once, into the result.
        const PaletteItem* item;
    };
    std::vector<Ranked> kept;
    for (const auto& item : items) {
        const QString title = item.title.toLower();
        if (!std::all_of(words.begin(), words.end(), [&](const QString& w) { return title.contains(w); })) continue;
        int rank = 2;
        // Tests the query as typed, inner spaces included: "open  notes" with two spaces misses
        // this for "Open Notes" and gets rank 1 by its first word.
        if (title.startsWith(q)) {
            rank = 0;
        } else {
            const QStringList titleWords = title.split(' ', Qt::SkipEmptyParts);
            if (std::any_of(titleWords.begin(), titleWords.end(),
                            [&](const QString& t) { return t.startsWith(words.first()); }))
                rank = 1;
        }
        kept.push_back({rank, &item});
    }
    // Stable, so entries of equal rank keep the order the caller gave them.
    std::stable_sort(kept.begin(), kept.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
    QList<PaletteItem> out;
    out.reserve(qsizetype(kept.size()));
    for (const auto& k : kept) out << *k.item;
    return out;
}

} // namespace Palette
