/*
 * Lets the user pick applications from a searchable list and gives back their ids. The entries are
 * loaded in the background while the dialog is already usable, then fill() sorts them into the
 * list once. Filtering hides items instead of removing them, and refilter() keeps the selection,
 * the status line and the Add button in step with what is visible. choose() wraps all this in one
 * blocking call.
 */
#include "ui/AppChooser.h"

#include "platform/apps/AppIndex.h"
#include "platform/base/HandBack.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

// The id is kept beside the visible name, since two applications may share a name.
constexpr int kIdRole = Qt::UserRole;

// An entry's icon may be empty, an absolute file path or a theme name. An empty or unknown name
// gets the generic program icon.
QIcon iconFor(const QString& icon) {
    if (icon.isEmpty()) return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (QFileInfo(icon).isAbsolute()) return QIcon(icon);
    return QIcon::fromTheme(icon, QIcon::fromTheme(QStringLiteral("application-x-executable")));
}

} // namespace

AppChooser::AppChooser(const QString& title, bool several, QWidget* parent, Loader load) : QDialog(parent) {
    setWindowTitle(title);
    setModal(true);
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(tr("Search"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(24, 24));
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list, 1);
    m_status = new QLabel(tr("Loading applications…"), this);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_add = buttons->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    // Stays off until something is selected; the selection signal below switches it.
    m_add->setEnabled(false);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, [this] { refilter(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_add->setEnabled(!m_list->selectedItems().isEmpty()); });
    // Activating an item, such as by a double click, accepts the dialog with the current
    // selection.
    connect(m_list, &QListWidget::itemActivated, this, [this] { accept(); });

    if (!load) {
        // The application index has the list once it has been read; before that, the folders.
        if (AppIndex::shared().ready())
            load = [apps = AppIndex::shared().applications()] { return apps; };
        else
            load = [] { return DesktopEntries::all(); };
    }
    // The load runs on a pool thread, so a loader passed in must not touch widgets. The index's
    // list was copied into its lambda beforehand for the same reason.
    handBack(QtConcurrent::run(std::move(load)), this,
             [this](QList<DesktopEntries::Entry> entries) { fill(std::move(entries)); });
}

// Cancelling gives an empty list, so callers need no separate result for it.
QStringList AppChooser::choose(const QString& title, bool several, QWidget* parent) {
    AppChooser dialog(title, several, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosen();
}

void AppChooser::fill(QList<DesktopEntries::Entry> entries) {
    // Done before the list is filled, so entries marked as not for display cannot be found by the
    // filter either.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const DesktopEntries::Entry& e) { return e.noDisplay || e.name.isEmpty(); }),
                  entries.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        const int c = collator.compare(a.name, b.name);
        // Names that differ in case alone compare equal, as "Files" and "files" do; the id then
        // settles their order, so it is the same on each run.
        return c != 0 ? c < 0 : a.id < b.id;
    });
    for (const DesktopEntries::Entry& e : entries) {
        auto* item = new QListWidgetItem(iconFor(e.icon), e.name, m_list);
        item->setData(kIdRole, e.id);
        item->setToolTip(e.id);
    }
    // Set before refilter(), which would otherwise go on reporting that the list is loading. The
    // filter is applied here because text may have been typed during the load.
    m_loaded = true;
    refilter();
    emit entriesLoaded();
}

// Matches the needle anywhere in the name or the id, ignoring case. Blanks around it are dropped,
// so a filter of spaces shows everything.
void AppChooser::refilter() {
    const QString needle = m_filter->text().trimmed();
    int shown = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const bool match = needle.isEmpty() || item->text().contains(needle, Qt::CaseInsensitive) ||
                           item->data(kIdRole).toString().contains(needle, Qt::CaseInsensitive);
        item->setHidden(!match);
        // A hidden item must not stay selected, or Add would stay enabled with nothing visible to
        // add. Clearing the filter does not select it again.
        if (!match) item->setSelected(false);
        shown += match ? 1 : 0;
    }
    // Tested first because the list is also empty while loading, which would read as no
    // applications found.
    if (!m_loaded)
        m_status->setText(tr("Loading applications…"));
    else if (m_list->count() == 0)
        m_status->setText(tr("No applications found"));
    else if (shown == 0)
        m_status->setText(tr("No application matches"));
    else
        m_status->clear();
    m_status->setVisible(!m_status->text().isEmpty());
}

void AppChooser::setFilter(const QString& text) { m_filter->setText(text); }

// The ids come in the list's order, not in the order they were clicked.
QStringList AppChooser::chosen() const {
    QStringList ids;
    for (int i = 0; i < m_list->count(); ++i)
        if (QListWidgetItem* item = m_list->item(i); item->isSelected() && !item->isHidden())
            ids << item->data(kIdRole).toString();
    return ids;
}

QStringList AppChooser::shownIds() const {
    QStringList ids;
    for (int i = 0; i < m_list->count(); ++i)
        if (!m_list->item(i)->isHidden()) ids << m_list->item(i)->data(kIdRole).toString();
    return ids;
}

// Uses the label's own hidden flag, so the status can be read before the dialog is shown.
QString AppChooser::status() const { return m_status->isHidden() ? QString() : m_status->text(); }
