#pragma once

#include "ui/Card.h"
#include "ui/StyledButton.h"

#include <QIcon>
#include <QList>

class Launcher;
class QGridLayout;

// One pinned application of the Apps card: its icon in 30 × 30, or the application or folder symbol
// until the icon is known or when it has none.
class AppCell : public StyledButton {
    Q_OBJECT
public:
    AppCell(const QString& path, QWidget* parent = nullptr);
    QString path() const { return m_path; }
    QIcon icon() const { return m_icon; }
    void setAppIcon(const QIcon& icon);

    QSize sizeHint() const override { return {kIcon, kIcon}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kIcon = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    QIcon m_icon;
    QString m_fallbackSymbol;
};

// The home grid's "Apps" card: the launcher's first eight applications in four columns; a click
// brings a running application forward, launches an entry or opens a folder.
class AppsCard : public Card {
    Q_OBJECT
public:
    using Opener = std::function<void(const QString& path)>;
    // Without an opener, openApp.
    AppsCard(Launcher& launcher, std::function<void()> open, Opener opener = {}, QWidget* parent = nullptr);
    ~AppsCard() override;

    const QList<AppCell*>& cells() const { return m_cells; }

    // Brings the entry's running application forward, else opens the path as the launcher does
    // (an entry is launched, a folder shown in the file manager).
    static void openApp(const QString& path);

    // The icon resolved for a path, once per path for the whole program: the entry's Icon (a theme
    // name or a file), "folder" for a folder. Read on a worker; until it lands, none.
    static std::optional<QIcon> cachedIcon(const QString& path);
    // How many paths were read for their icon so far (tests).
    static int iconReads();

    static constexpr int kColumns = 4;
    static constexpr int kShown = 8;

    // Shows the icons the cache has for the cells.
    void showIcons();

private:
    void rebuild();
    Launcher& m_launcher;
    Opener m_opener;
    QWidget* m_body;
    QGridLayout* m_grid;
    QList<AppCell*> m_cells;
};
