#pragma once

#include "core/NamedColor.h"
#include "ui/StyledButton.h"

#include <QWidget>

// One switch tile of the quick-settings tab: the symbol on a circle (the tile's colour when on,
// faint white when off), the title and "On" or "Off". A click taps and flips the setting; the tile
// follows the setting wherever it changes.
class QuickTile : public StyledButton {
    Q_OBJECT
public:
    QuickTile(const QString& key, const QString& title, const QString& icon, NamedColor color,
              QWidget* parent = nullptr);

    QString key() const { return m_key; }
    QString title() const { return m_title; }
    bool on() const;
    QColor circleColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void flip();
    QString m_key, m_title, m_icon;
    NamedColor m_color;
};

// The quick-settings tab: the switch tiles the "qs." keys choose, two to a row, then rows that
// open the settings window and quit the program.
class QuickSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit QuickSettingsTab(QWidget* parent = nullptr);

    struct TileRow {
        const char* key;
        const char* visible;
        const char* title;
        const char* icon;
        NamedColor color;
    };
    // The eight tiles in their fixed order.
    static const QList<TileRow>& table();
    // The tiles the "qs." keys show now.
    static QList<TileRow> chosen();

    QList<QuickTile*> tiles() const { return m_tiles; }
    QAbstractButton* allSettingsButton() const { return m_allSettings; }
    QAbstractButton* quitButton() const { return m_quit; }

private:
    QList<QuickTile*> m_tiles;
    QAbstractButton* m_allSettings;
    QAbstractButton* m_quit;
};
