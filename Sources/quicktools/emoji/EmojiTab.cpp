/*
 * Connects a search field to the emoji grid and handles the picked emoji. Each text change runs
 * refresh, which filters the list by the field's text, but only after a worker has finished
 * building that list. A click in the grid reaches pick, which updates the stored recents and then
 * calls the process-wide paste hook if one is set.
 */
#include "quicktools/emoji/EmojiTab.h"

#include "platform/files/Defaults.h"
#include "platform/x11/PanelFocus.h"
#include "quicktools/emoji/EmojiGrid.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

EmojiTab::Paste& pasteHook() {
    // One hook serves every tab; it is empty until setPaste is called, and pick tests for that.
    static EmojiTab::Paste paste;
    return paste;
}

// The search bar's capsule of white at 0.07.
class SearchBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = QRectF(rect());
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(path, Look::white(0.07));
    }
};

// Typing needs the keyboard: a click in the field asks the panel for focus first.
class FocusOnClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            if (PanelFocus* focus = PanelFocus::current()) focus->makeKey();
        // The base filter returns false, so the click still reaches the field and places the
        // cursor.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void EmojiTab::setPaste(Paste paste) { pasteHook() = std::move(paste); }

EmojiTab::EmojiTab(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* bar = new SearchBar(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 8, 8);
    barLayout->setSpacing(6);
    barLayout->addWidget(
        new SymbolView(QStringLiteral("magnifyingglass"), 13, Look::secondaryText(), QSize(14, 16), bar), 0,
        Qt::AlignVCenter);
    m_field = new QLineEdit(bar);
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Search emoji"));
    m_field->setFont(Look::font(13));
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: white; }"));
    m_field->installEventFilter(new FocusOnClick(m_field));
    barLayout->addWidget(m_field, 1, Qt::AlignVCenter);
    layout->addWidget(bar);

    // Created without a parent; adding it to the layout of content makes content its owner.
    m_grid = new EmojiGrid;
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_grid);
    // Takes up the spare height, so a short list of matches stays at the top.
    contentLayout->addStretch(1);
    QScrollArea* scroll = islandScrollArea(content, this);
    // A bar that is always there keeps the width left for the cells the same however many emoji
    // match.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(scroll, 1);

    connect(m_field, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_grid, &EmojiGrid::picked, this, &EmojiTab::pick);

    // The Unicode walk runs once per process, on a worker; later tabs find it done.
    auto* watcher = new QFutureWatcher<void>(this);
    // Connected before setFuture, so a future that is already finished still reports here; the
    // slot runs on the tab's thread.
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        m_loaded = true;
        refresh();
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([] { (void)Emoji::all(); }));
}

QString EmojiTab::query() const { return m_field->text(); }

// Goes through the field, so textChanged triggers the refresh; setting the text it already has
// does nothing.
void EmojiTab::setQuery(const QString& query) { m_field->setText(query); }

void EmojiTab::refresh() {
    // A query typed before the list arrives is not lost: the finished handler calls refresh again,
    // which reads the field then.
    if (!m_loaded) return;
    m_grid->setEntries(Emoji::matching(Emoji::all(), query()));
}

void EmojiTab::pick(const QString& emoji) {
    Defaults& d = Defaults::shared();
    // With nothing stored yet, the first pick builds on the default recents rather than on an
    // empty list.
    const QString stored = d.stringOr(QString::fromLatin1(Emoji::kRecentsKey), Emoji::defaultRecents());
    d.set(QString::fromLatin1(Emoji::kRecentsKey), Emoji::picked(stored, emoji));
    if (pasteHook()) pasteHook()(emoji);
}
