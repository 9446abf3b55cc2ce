#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the URLs the desktop would have opened (QDesktopServices::setUrlHandler with "open").
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};
