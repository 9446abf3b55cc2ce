#pragma once

#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QWidget>

class RowHeader;
class SettingsState;

// One row of the settings table as a line of a section or of the search results, laid out by its
// kind: the header with the kind's control on its right (toggle, picker, segmented, value text,
// navigation chevron, link chevron, shortcut recorder, sound menu, add-card button), a segmented
// control under its title when it is too wide to sit beside it, a view that lays out the whole row
// (slider, text field, cards, display picker, home preview), a note line, or the live view
// registered for a dynamic row. Controls are bound to the row's key in the settings store. Kinds
// whose controls come later show their header with nothing on the right. `paneID` is the pane the row is shown for
// (button rows act on it).
class RowView : public QWidget {
    Q_OBJECT
public:
    RowView(const Row& row, bool tile, const QString& paneID, QWidget* parent = nullptr,
            Defaults& store = Defaults::shared(), SettingsState* state = nullptr);

    const Row& row() const { return m_row; }
    bool tile() const { return m_tile; }
    QString paneID() const { return m_paneID; }

    // The header, unless the row lays itself out (note lines, live rows).
    RowHeader* header() const { return m_header; }
    // The view on the header's right, nullptr for none.
    QWidget* trailing() const;
    // What stands under the title (a stacked segmented control) or in place of the header (the
    // note line, the live view); nullptr for none.
    QWidget* body() const { return m_body; }
    // A live row whose id has no registered view: the row shows nothing and takes no room.
    bool showsNothing() const { return m_nothing; }

    // Whether a segmented row's control fits beside its title: exactly two options whose texts
    // together are at most 14 characters long.
    static bool segmentedInline(const QStringList& options);
    static constexpr int kInlineCharacters = 14;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void standard(QWidget* trailing, bool tile);
    // A control that lays out the whole row (slider, field, cards, display picker, home preview).
    void whole(QWidget* view, Defaults& store);
    QWidget* control(Defaults& store);

    Row m_row;
    bool m_tile;
    QString m_paneID;
    SettingsState* m_state;
    RowHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    bool m_nothing = false;
    bool m_pressed = false;
};
