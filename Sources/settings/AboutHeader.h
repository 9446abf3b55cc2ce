#pragma once

#include <QWidget>

class QLabel;

// The About pane's first row: the program's icon at 80 px, its name, tag line and version, centred.
// Without an icon of its own the program shows its symbol on the accent tile.
class AboutHeader : public QWidget {
    Q_OBJECT
public:
    explicit AboutHeader(QWidget* parent = nullptr);

    QWidget* icon() const { return m_icon; }
    QLabel* name() const { return m_name; }
    QLabel* tagline() const { return m_tagline; }
    QLabel* version() const { return m_version; }

    static constexpr int kIconSize = 80;

private:
    QWidget* m_icon;
    QLabel* m_name;
    QLabel* m_tagline;
    QLabel* m_version;
};
