#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Finds web links in free text (event notes, locations): "http://" and "https://" links, and
// links written without a scheme that begin with "www." or with a meeting service's host.
namespace LinkFinder {

struct Link {
    QUrl url;
    qsizetype start = 0; // where the link's text begins
    qsizetype length = 0;
};

// Every link in the order of the text. Trailing punctuation of the sentence is not part of a link.
QList<Link> find(const QString& text);

// The hosts of the video-meeting services, in the order they are tried.
const QStringList& meetingDomains();
// The host is a meeting domain or a subdomain of one ("company.zoom.us"); a look-alike such as
// "notzoom.us" or "zoom.us.example.com" is none.
bool isMeetingHost(const QString& host);
// An http or https link to a meeting host.
bool isMeetingLink(const QUrl& url);

} // namespace LinkFinder
