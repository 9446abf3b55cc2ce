#pragma once

#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QWidget>

class TextBlock;
class QScrollArea;
class SectionView;
class SettingsState;

// One pane as a scrolling page: its title and wrapping subtitle, then its sections one under the
// other. Every row in it is shown for this pane. A new pane gets a new view, so its sections start
// unfolded and its page at the top.
class PaneView : public QWidget {
    Q_OBJECT
public:
    explicit PaneView(const Pane& pane, QWidget* parent = nullptr, Defaults& store = Defaults::shared(),
                      SettingsState* state = nullptr);

    QString paneID() const { return m_paneID; }
    QScrollArea* scrollArea() const { return m_scroll; }
    TextBlock* title() const { return m_title; }
    TextBlock* subtitle() const { return m_subtitle; }
    QList<SectionView*> sections() const { return m_sections; }

private:
    QString m_paneID;
    QScrollArea* m_scroll;
    TextBlock* m_title;
    TextBlock* m_subtitle;
    QList<SectionView*> m_sections;
};
