#include "settings/SettingsPanes.h"

using enum NamedColor;

QList<Section> SettingsPanes::callsSections() {
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("phone.fill", Green, "Call Controls",
                                "FaceTime, WhatsApp, Teams and other calls show up in the notch, where you can "
                                "answer, mute or hang up.",
                                "calls.controls", RowKind::toggle(false)),
                        makeRow("video.fill", Green, "Meeting Calls",
                                "Live duration island while you're in a Teams, Zoom, Slack or Discord call — and "
                                "keeps call audio out of Now Playing",
                                "calls.meetings", RowKind::toggle(true)),
                        makeRow("message.fill", Blue, "iMessage",
                                "New-message island with inline reply. Teams, Slack and other apps follow Mirror App "
                                "Notifications.",
                                "calls.imessage", RowKind::toggle(false)),
                    }),
        makeSection(
            "App Notifications",
            {
                makeRow("app.badge.fill", Red, "Mirror App Notifications",
                        "Banners from Outlook, Teams, Slack and any other app appear as islands and collect "
                        "in the Notifications tab",
                        "notifications.mirror", RowKind::toggle(false)),
                makeRow("rectangle.inset.topright.filled", Purple, "Notification Banner Position",
                        "Move the desktop's notification banner out of the notch's corner — or anywhere else on "
                        "screen",
                        "notifications.bannerPosition",
                        RowKind::picker({"macOS Default", "Top Left", "Bottom Right", "Bottom Left"}, "macOS Default")),
                makeRow("info.circle", Blue,
                        "Preview only. Returning to the default restores positions still owned by Lumbra.", "", "",
                        RowKind::info()),
                makeRow("photo", Gray, "Notification Size",
                        "Full Size shows the whole message, like a desktop banner. Expand on Hover grows a "
                        "compact one.",
                        "notifications.size", RowKind::picker({"Compact", "Full Size", "Expand on Hover"}, "Compact")),
                makeRow("moon.fill", Purple, "Show During Focus",
                        "Keep mirroring app notifications while a Focus is on — for setups where the "
                        "desktop's banners are turned off and the notch is the only place they show",
                        "notifications.duringFocus", RowKind::toggle(false)),
            }),
    };
}
