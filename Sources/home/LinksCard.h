#pragma once

#include "ui/Card.h"

#include <QList>
#include <QUrl>
#include <optional>

class LineButton;
class QVBoxLayout;
class TextLine;

// The home grid's "Saved Links" card over "links.saved": one link a line, "label|address" or the
// address alone; the first four as rows that open their address in the browser.
class LinksCard : public Card {
    Q_OBJECT
public:
    explicit LinksCard(QWidget* parent = nullptr);

    // The lines of the setting, blank ones dropped, nothing trimmed.
    static QStringList lines(const QString& text);
    // What a line's row reads: the text before its first "|", else the whole line.
    static QString label(const QString& line);
    // What a line's row opens: the text after its last "|", else the whole line, when that is a web
    // or mail address. Other schemes (files, custom handlers) open nothing, as text that is no URL.
    static std::optional<QUrl> target(const QString& line);

    const QList<LineButton*>& rows() const { return m_shown; }
    TextLine* empty() const { return m_empty; }

    static constexpr auto kKey = "links.saved";
    static constexpr int kRows = 4;

private:
    void rebuild();
    QWidget* m_body;
    QVBoxLayout* m_rows;
    QList<LineButton*> m_shown;
    TextLine* m_empty = nullptr;
};
