#pragma once

#include "ui/StyledButton.h"

#include <QWidget>

class Engines;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;

// One engine in the quick-search grid: its name on a capsule, blue while it is the selected one.
class EngineChip : public StyledButton {
    Q_OBJECT
public:
    EngineChip(const QString& name, bool selected, QWidget* parent = nullptr);
    bool selected() const { return m_selected; }
    QColor fill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
};

// The panel tab of web searches: the field searches with the selected engine or the one whose
// keyword starts the query, the chips choose the selected engine, and the recent queries search
// again with a click.
class SearchTab : public QWidget {
    Q_OBJECT
public:
    explicit SearchTab(QWidget* parent = nullptr);
    SearchTab(Engines& engines, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    const QList<EngineChip*>& chips() const { return m_chips; }
    const QList<StyledButton*>& recentButtons() const { return m_recentButtons; }

    static QString placeholder(const QString& engine);

private:
    void submit();
    void rebuild();

    Engines& m_engines;
    QLineEdit* m_field;
    QGridLayout* m_grid;
    QHBoxLayout* m_recents;
    QWidget* m_gridHost;
    QWidget* m_recentHost;
    QList<EngineChip*> m_chips;
    QList<StyledButton*> m_recentButtons;
};
