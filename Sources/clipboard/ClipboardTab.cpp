#include "clipboard/ClipboardTab.h"

#include "clipboard/ClipRow.h"
#include "clipboard/Clipboard.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/StyledButton.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowGap = 2;

bool pasteNumbers() { return Defaults::shared().boolValue("clipboard.pasteNumbers"); }

// The toolbar's texts share one size, so the row reads as one line.
constexpr int kToolbarSize = 12;

// The pause menu's label: a state symbol, the pause text and a small chevron.
class PauseLabel : public StyledButton {
public:
    explicit PauseLabel(QWidget* parent) : StyledButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void refresh() {
        setText(ClipboardTab::pauseText());
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        const double text = QFontMetricsF(Look::font(kToolbarSize)).horizontalAdvance(this->text());
        return {int(std::ceil(16 + 6 + text + 6 + 10)), 26};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool paused = Clipboard::shared().pausedUntil().has_value();
        const double mid = height() / 2.0;
        Symbols::draw(p, paused ? "play.circle.fill" : "pause.circle", QRectF(0, mid - 8, 16, 16), kToolbarSize + 2,
                      paused ? Look::named(NamedColor::Orange) : Look::white(hovering() ? 1 : 0.9));
        p.setFont(Look::font(kToolbarSize));
        p.setPen(Look::primaryText());
        const double text = QFontMetricsF(p.font()).horizontalAdvance(this->text());
        p.drawText(QRectF(22, 0, text + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, this->text());
        Symbols::draw(p, "chevron.down", QRectF(22 + text + 6, mid - 5, 10, 10), 9, Look::secondaryText());
    }
};

// The clear menu's label: "Clear…" on a faint capsule.
class ClearCapsule : public StyledButton {
public:
    explicit ClearCapsule(QWidget* parent) : StyledButton(parent) {
        setText(QStringLiteral("Clear…"));
        setCursor(Qt::PointingHandCursor);
        const double text = QFontMetricsF(Look::font(kToolbarSize, QFont::DemiBold)).horizontalAdvance(this->text());
        setFixedSize(int(std::ceil(text)) + 22, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1 : 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(hovering() && isEnabled() ? 0.16 : 0.10));
        p.drawRoundedRect(QRectF(rect()), 13, 13);
        p.setPen(Look::primaryText());
        p.setFont(Look::font(kToolbarSize, QFont::DemiBold));
        p.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }
};

// The search row's faint rounded field.
class SearchBox : public QWidget {
public:
    explicit SearchBox(QWidget* parent) : QWidget(parent) { setFixedHeight(32); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(0.08));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

QString ClipboardTab::countText(int count) {
    return QString::number(count) + QStringLiteral(" item") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString ClipboardTab::pauseText() {
    const auto until = Clipboard::shared().pausedUntil();
    if (!until) return QStringLiteral("Pause Capture");
    if (Clipboard::isDistantFuture(*until)) return QStringLiteral("Paused");
    return QStringLiteral("Paused until ") + QLocale().toString(until->toLocalTime().time(), QLocale::ShortFormat);
}

bool ClipboardTab::matches(const Clip& clip, const QString& query) {
    if (query.isEmpty()) return true;
    for (const auto* field : {&clip.text, &clip.name, &clip.ocr})
        if (*field && field->value().contains(query, Qt::CaseInsensitive)) return true;
    return false;
}

ClipboardTab::ClipboardTab(std::function<void()> done, QWidget* parent) : QWidget(parent), m_done(std::move(done)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new SymbolView("list.clipboard.fill", 15, Look::named(NamedColor::Teal), {18, 18}, this));
    title->addWidget(new TextLine("Clipboard", 15, QFont::Bold, Look::primaryText(), this));
    title->addStretch(1);
    column->addLayout(title);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    m_count = new TextLine(QString(), kToolbarSize, QFont::DemiBold, Look::secondaryText(), this);
    m_count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    toolbar->addWidget(m_count);
    toolbar->addStretch(1);
    m_hint = new TextLine("1–9 to paste", kToolbarSize, QFont::Medium, Look::tertiaryText(), this);
    m_hint->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    toolbar->addWidget(m_hint);
    auto* pause = new PauseLabel(this);
    m_pause = pause;
    toolbar->addWidget(m_pause);
    m_clear = new ClearCapsule(this);
    toolbar->addWidget(m_clear);
    column->addLayout(toolbar);

    auto* box = new SearchBox(this);
    auto* searchRow = new QHBoxLayout(box);
    searchRow->setContentsMargins(12, 0, 12, 0);
    searchRow->setSpacing(8);
    searchRow->addWidget(new SymbolView("magnifyingglass", 13, Look::secondaryText(), {16, 16}, box));
    m_search = new QLineEdit(box);
    m_search->setFrame(false);
    m_search->setFont(Look::font(13));
    m_search->setPlaceholderText("Search clipboard");
    m_search->setStyleSheet("QLineEdit { background: transparent; color: white; }");
    searchRow->addWidget(m_search, 1);
    column->addWidget(box);

    m_stack = new QStackedWidget(this);
    m_list = new QWidget;
    m_scroll = islandScrollArea(m_list, m_stack);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_scroll);
    m_emptyHost = new QWidget(m_stack);
    auto* emptyColumn = new QVBoxLayout(m_emptyHost);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_emptyHost);
    column->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, &ClipboardTab::refresh);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ClipboardTab::layoutRows);
    connect(m_pause, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildPauseMenu();
        menu->exec(m_pause->mapToGlobal(QPoint(0, m_pause->height())));
        menu->deleteLater();
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildClearMenu();
        menu->exec(m_clear->mapToGlobal(QPoint(0, m_clear->height())));
        menu->deleteLater();
    });
    Clipboard& cb = Clipboard::shared();
    connect(&cb, &Clipboard::itemsChanged, this, &ClipboardTab::refresh);
    connect(&cb, &Clipboard::pausedUntilChanged, this, [this, pause] {
        pause->refresh();
        refresh();
    });
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("clipboard.pasteNumbers") || key == QLatin1String("clipboard.trackingLinks"))
            refresh();
    });
    pause->refresh();
    refresh();
    m_scroll->viewport()->installEventFilter(this);
}

QString ClipboardTab::query() const { return m_search->text(); }
void ClipboardTab::setQuery(const QString& query) { m_search->setText(query); }

std::optional<int> ClipboardTab::numberAt(int index) const {
    if (pasteNumbers() && query().isEmpty() && index >= 0 && index < 9) return index + 1;
    return std::nullopt;
}

QString ClipboardTab::emptyText() const {
    if (!Clipboard::shared().items().isEmpty()) return QStringLiteral("No matches");
    if (Clipboard::shared().pausedUntil()) return QStringLiteral("Capture is paused");
    return QStringLiteral("Copy something and it shows up here");
}

bool ClipboardTab::showsEmpty() const { return m_stack->currentWidget() == m_emptyHost; }
bool ClipboardTab::hintShown() const { return !m_hint->isHidden(); }
QString ClipboardTab::countShown() const { return m_count->text(); }

void ClipboardTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The search starts empty each time the tab or the popup comes up.
    if (!event->spontaneous()) setQuery(QString());
    layoutRows();
}

bool ClipboardTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) layoutRows();
    return QWidget::eventFilter(watched, event);
}

void ClipboardTab::refresh() {
    const QString q = query();
    m_rows.clear();
    for (const Clip& clip : Clipboard::shared().ordered())
        if (matches(clip, q)) m_rows << clip;
    const int total = int(Clipboard::shared().items().size());
    m_count->setText(countText(total));
    m_hint->setVisible(pasteNumbers() && q.isEmpty());
    m_clear->setEnabled(total > 0);
    if (m_rows.isEmpty()) {
        const QString text = emptyText();
        if (!m_empty || m_empty->text() != text) {
            delete m_empty;
            m_empty = new Placeholder("list.clipboard", text, m_emptyHost);
            m_emptyHost->layout()->addWidget(m_empty);
        }
        m_stack->setCurrentWidget(m_emptyHost);
    } else {
        m_stack->setCurrentWidget(m_scroll);
    }
    const int n = int(m_rows.size());
    m_list->setFixedHeight(n == 0 ? 0 : n * ClipRow::kHeight + (n - 1) * kRowGap);
    layoutRows();
}

void ClipboardTab::layoutRows() {
    const int width = m_scroll->viewport()->width();
    m_list->setFixedWidth(width);
    const int step = ClipRow::kHeight + kRowGap;
    const int top = m_scroll->verticalScrollBar()->value();
    const int viewHeight = std::max(m_scroll->viewport()->height(), step);
    const int first = std::max(0, top / step);
    const int last = std::min(int(m_rows.size()), (top + viewHeight) / step + 1);
    const int needed = std::max(0, last - first);
    while (m_pool.size() < needed) {
        auto* row = new ClipRow(m_list);
        row->setDone(m_done);
        m_pool << row;
    }
    for (int i = 0; i < m_pool.size(); ++i) {
        ClipRow* row = m_pool[i];
        if (i >= needed) {
            row->hide();
            continue;
        }
        const int index = first + i;
        const Clip& clip = m_rows[index];
        const auto number = numberAt(index);
        if (!(row->clip() == clip) || row->number() != number || row->isHidden()) row->setClip(clip, number);
        row->setGeometry(0, index * step, width, ClipRow::kHeight);
        row->show();
    }
}

QList<ClipRow*> ClipboardTab::visibleRows() const {
    QList<ClipRow*> out;
    for (ClipRow* row : m_pool)
        if (!row->isHidden()) out << row;
    std::sort(out.begin(), out.end(), [](ClipRow* a, ClipRow* b) { return a->y() < b->y(); });
    return out;
}

QStringList ClipboardTab::pauseEntries() const {
    QStringList out;
    if (Clipboard::shared().pausedUntil()) out << "Resume Capture" << QString();
    out << "Pause for 5 Minutes"
        << "Pause for 1 Hour"
        << "Pause Until I Resume";
    return out;
}

void ClipboardTab::choose(const QString& entry) {
    Clipboard& cb = Clipboard::shared();
    if (entry == QLatin1String("Resume Capture"))
        cb.setPausedUntil(std::nullopt);
    else if (entry == QLatin1String("Pause for 5 Minutes"))
        cb.setPausedUntil(now().addSecs(300));
    else if (entry == QLatin1String("Pause for 1 Hour"))
        cb.setPausedUntil(now().addSecs(3600));
    else if (entry == QLatin1String("Pause Until I Resume"))
        cb.setPausedUntil(Clipboard::distantFuture());
    else if (entry == QLatin1String("Clear Unpinned"))
        cb.clear(false);
    else if (entry == QLatin1String("Clear All, Including Pinned"))
        cb.clear(true);
}

QMenu* ClipboardTab::buildPauseMenu() {
    auto* menu = new QMenu(this);
    for (const QString& entry : pauseEntries()) {
        if (entry.isEmpty())
            menu->addSeparator();
        else
            menu->addAction(entry, this, [this, entry] { choose(entry); });
    }
    return menu;
}

QMenu* ClipboardTab::buildClearMenu() {
    auto* menu = new QMenu(this);
    for (const QString& entry : {QStringLiteral("Clear Unpinned"), QStringLiteral("Clear All, Including Pinned")})
        menu->addAction(entry, this, [this, entry] { choose(entry); });
    return menu;
}
