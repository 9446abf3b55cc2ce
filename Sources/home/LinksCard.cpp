/*
 * Turns the saved text into up to four rows and opens a row's address when it is clicked.
 * `rebuild` runs at construction and after a change of the setting, replacing the rows. The
 * address is checked at the click and not while building, so a line that `target` refuses still
 * gets its row, which then does nothing.
 */
#include "home/LinksCard.h"

#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/ClearLayout.h"
#include "ui/LineButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QDesktopServices>
#include <QVBoxLayout>

LinksCard::LinksCard(QWidget* parent)
    : Card(QStringLiteral("Saved Links"), QStringLiteral("link"), {}, Content::Top, parent), m_body(new QWidget(this)),
      m_rows(new QVBoxLayout(m_body)) {
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    content()->addWidget(m_body);
    watchSettings(this, {QString::fromLatin1(kKey)}, [this] { rebuild(); });
    rebuild();
}

QStringList LinksCard::lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

QString LinksCard::label(const QString& line) { return line.section(QLatin1Char('|'), 0, 0); }

std::optional<QUrl> LinksCard::target(const QString& line) {
    // Label and address come from opposite ends: "Docs|x|y" reads "Docs" and has the address "y",
    // and the middle piece is ignored.
    const QString address = line.section(QLatin1Char('|'), -1);
    // Spaces are not trimmed, and an address with them is no URL.
    if (address.isEmpty() || address.trimmed().size() != address.size()) return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    // Only what a browser or mail program opens: a saved "file:" or custom-scheme line could
    // otherwise run whatever handler the desktop has for it.
    const QString scheme = url.scheme().toLower();
    // A mail address has no host; it sits in the path, so that is what must not be empty.
    if (scheme == QLatin1String("mailto")) return url.path().isEmpty() ? std::nullopt : std::optional(url);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    if (url.host().isEmpty()) return std::nullopt;
    return url;
}

void LinksCard::rebuild() {
    clearLayout(m_rows);
    m_shown.clear();
    // The old line went with the layout's content, so `empty()` must give null unless a new one is
    // made below.
    m_empty = nullptr;
    const QStringList saved = lines(Defaults::shared().stringOr(QString::fromLatin1(kKey), QString()));
    if (saved.isEmpty()) {
        m_empty = new TextLine(QStringLiteral("Add links in Settings › Home"), 11, QFont::Normal, Look::secondaryText(),
                               m_body);
        m_rows->addWidget(m_empty);
    }
    for (const QString& line : saved.mid(0, kRows)) {
        auto* button = new LineButton(label(line), 11, Look::named(NamedColor::Blue), m_body);
        connect(button, &QAbstractButton::clicked, this, [line] {
            if (const std::optional<QUrl> url = target(line)) QDesktopServices::openUrl(*url);
        });
        m_rows->addWidget(button);
        m_shown << button;
    }
}
