#pragma once

#include "core/Motion.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class TextBlock;
class RowView;
class SettingsCard;
class SettingsDivider;
class SettingsState;
class SymbolView;

// One section of a pane: its title above a card, or, when it folds, inside the card as a header
// whose click folds the rows away with a spring; the rows in the card with dividers between them
// (52 px in when the row below has an icon, 12 px when not), or in a tile section each row as a
// card of its own. Every section starts unfolded; the fold lives as long as the view.
class SectionView : public QWidget {
    Q_OBJECT
public:
    SectionView(const Section& section, const QString& paneID, QWidget* parent = nullptr,
                Defaults& store = Defaults::shared(), SettingsState* state = nullptr);

    const Section& section() const { return m_section; }
    bool collapsed() const { return m_collapsed; }
    // Folds or unfolds with the section spring (at once where animations settle at once).
    void setCollapsed(bool collapsed);
    // Whether a fold is still moving.
    bool folding() const { return m_timer.isActive(); }

    // The title above the card (titled sections that do not fold), the fold header and its
    // chevron and divider (titled sections that fold); each nullptr otherwise.
    TextBlock* outerTitle() const { return m_outerTitle; }
    QAbstractButton* header() const { return m_header; }
    SymbolView* chevron() const { return m_chevron; }
    SettingsDivider* headerDivider() const { return m_headerDivider; }
    SettingsCard* card() const { return m_card; }
    QWidget* rowsArea() const { return m_rows; }
    QList<RowView*> rows() const { return m_rowViews; }
    // The dividers between rows, in order.
    QList<SettingsDivider*> dividers() const { return m_dividers; }

    static Animation foldAnimation();
    static constexpr int kTileSpacing = 8;
    static constexpr int kTileInset = 10;

private:
    void applyFold();
    // Shows or hides the rows another setting makes pointless, and the section when none is left.
    void applyConditions();
    void frame();
    int rowsHeight() const;

    Section m_section;
    bool m_collapsed = false;
    TextBlock* m_outerTitle = nullptr;
    QAbstractButton* m_header = nullptr;
    SymbolView* m_chevron = nullptr;
    SettingsDivider* m_headerDivider = nullptr;
    SettingsCard* m_card = nullptr;
    QWidget* m_rows = nullptr;
    QList<RowView*> m_rowViews;
    QList<SettingsDivider*> m_dividers;
    // The rows under a condition: what stands for each on screen, with the divider above it.
    struct Conditional {
        const Row* row;
        QWidget* shown;
        QWidget* divider;
    };
    QList<Conditional> m_conditional;
    Defaults& m_store;
    SpringValue m_open{1};
    int m_foldHeight = 0;
    QTimer m_timer;
    QElapsedTimer m_sinceFrame;
};
