#include "core/Links.h"

#include "core/NotchModel.h"
#include "platform/session/SystemSettingsLinks.h"

#include <QDesktopServices>
#include <QUrl>

void Links::open(const QString& url) {
    if (SystemSettingsLinks::isSettingsLink(url)) {
        if (!SystemSettingsLinks::open(url))
            NotchModel::shared().flash(HUD::message("gearshape.fill", "Not available in this desktop's settings",
                                                    NamedColors::color(NamedColor::Orange)),
                                       3);
        return;
    }
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid() || link.scheme().isEmpty()) return;
    QDesktopServices::openUrl(link);
}
