/*
 * Turns a symbol name into a character of an icon font and paints it. A fixed table maps names to
 * code points, and a hash built from it on the first lookup serves find and, through it, contains,
 * glyph and draw. Drawing either lays the character out on the caller's painter or copies a pixmap
 * kept from an earlier call with the same appearance. The hash, the family name and the pixmaps
 * are function-local statics kept until the process ends. The pixmap store has no lock, so calls
 * to draw that reach it must not overlap.
 */
#include "ui/Symbols.h"

#include "ui/PaintCache.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
// A fallback only: when the file loads, the name is read from the file, so this text need not
// match what the file calls itself.
constexpr const char* kFontFamily = "Material Icons";

// Kept sorted by symbol name.
const QList<Symbols::Entry> kTable = {
    {"1.circle", "looks_one", 0xe400},
    {"2.circle", "looks_two", 0xe401},
    {"3.circle", "looks_3", 0xe3fb},
    {"4.circle", "looks_4", 0xe3fd},
    {"accessibility", "accessibility", 0xe84e},
    {"airplayaudio", "airplay", 0xe055},
    {"airpods", "earbuds", 0xf003},
    {"airpodsmax", "headphones", 0xf01f},
    {"airpodspro", "earbuds", 0xf003},
    {"alarm", "alarm", 0xe855},
    {"antenna.radiowaves.left.and.right", "cell_tower", 0xebba},
    {"app", "crop_square", 0xe3c6},
    {"app.badge", "circle_notifications", 0xe994},
    {"app.badge.fill", "circle_notifications", 0xe994},
    {"app.fill", "apps", 0xe5c3},
    {"apple.terminal", "terminal", 0xeb8e},
    {"apple.terminal.fill", "terminal", 0xeb8e},
    {"arrow.clockwise", "refresh", 0xe5d5},
    {"arrow.clockwise.circle", "change_circle", 0xe2e7},
    {"arrow.clockwise.circle.fill", "change_circle", 0xe2e7},
    {"arrow.counterclockwise", "replay", 0xe042},
    {"arrow.counterclockwise.circle", "replay_circle_filled", 0xe9d8},
    {"arrow.down", "arrow_downward", 0xe5db},
    {"arrow.down.app.fill", "install_desktop", 0xeb71},
    {"arrow.down.circle.fill", "arrow_circle_down", 0xf181},
    {"arrow.down.right", "south_east", 0xf1e4},
    {"arrow.down.right.and.arrow.up.left", "close_fullscreen", 0xf1cf},
    {"arrow.left.and.right", "swap_horiz", 0xe8d4},
    {"arrow.left.and.right.square", "swap_horizontal_circle", 0xe933},
    {"arrow.left.arrow.right", "compare_arrows", 0xe915},
    {"arrow.left.square.fill", "arrow_back", 0xe5c4},
    {"arrow.right.square.fill", "arrow_forward", 0xe5c8},
    {"arrow.triangle.2.circlepath", "sync", 0xe627},
    {"arrow.turn.up.right", "turn_right", 0xebab},
    {"arrow.up", "arrow_upward", 0xe5d8},
    {"arrow.up.and.down", "swap_vert", 0xe8d5},
    {"arrow.up.and.down.square", "swipe_vertical", 0xeb51},
    {"arrow.up.arrow.down", "import_export", 0xe0c3},
    {"arrow.up.forward.app", "open_in_new", 0xe89e},
    {"arrow.up.left.and.arrow.down.right", "open_in_full", 0xf1ce},
    {"arrow.up.right", "north_east", 0xf1e1},
    {"arrow.uturn.backward", "undo", 0xe166},
    {"arrowtriangle.down.fill", "arrow_drop_down", 0xe5c5},
    {"arrowtriangle.up.fill", "arrow_drop_up", 0xe5c7},
    {"backward.fill", "skip_previous", 0xe045},
    {"battery.0percent", "battery_0_bar", 0xebdc},
    {"battery.100percent", "battery_full", 0xe1a4},
    {"battery.100percent.bolt", "battery_charging_full", 0xe1a3},
    {"battery.25percent", "battery_2_bar", 0xebe0},
    {"battery.50percent", "battery_4_bar", 0xebe2},
    {"battery.75percent", "battery_5_bar", 0xebd4},
    {"bed.double.fill", "bed", 0xefdf},
    {"bell", "notifications_none", 0xe7f5},
    {"bell.badge", "notifications_active", 0xe7f7},
    {"bell.badge.fill", "notifications_active", 0xe7f7},
    {"bell.fill", "notifications", 0xe7f4},
    {"blinds.horizontal.closed", "blinds_closed", 0xec1f},
    {"bolt.fill", "bolt", 0xea0b},
    {"bolt.trianglebadge.exclamationmark.fill", "offline_bolt", 0xe932},
    {"book", "book", 0xe865},
    {"book.fill", "book", 0xe865},
    {"bookmark", "bookmark_border", 0xe867},
    {"bookmark.fill", "bookmark", 0xe866},
    {"brain.head.profile", "psychology", 0xea4a},
    {"bubble.left.and.bubble.right.fill", "forum", 0xe0bf},
    {"building.2.crop.circle", "apartment", 0xea40},
    {"cable.connector", "cable", 0xefe6},
    {"calendar", "calendar_today", 0xe935},
    {"calendar.badge.checkmark", "event_available", 0xe614},
    {"calendar.badge.clock", "event_note", 0xe616},
    {"calendar.badge.plus", "edit_calendar", 0xe742},
    {"camera.viewfinder", "screenshot_monitor", 0xec08},
    {"capslock", "keyboard_capslock", 0xe318},
    {"capslock.fill", "keyboard_capslock", 0xe318},
    {"capsule.fill", "smart_button", 0xf1c1},
    {"car.fill", "directions_car", 0xe531},
    {"character.bubble", "translate", 0xe8e2},
    {"character.bubble.fill", "translate", 0xe8e2},
    {"character.cursor.ibeam", "text_fields", 0xe262},
    {"chart.bar.fill", "bar_chart", 0xe26b},
    {"chart.line.downtrend.xyaxis", "trending_down", 0xe8e3},
    {"chart.line.uptrend.xyaxis", "trending_up", 0xe8e5},
    {"chart.xyaxis.line", "show_chart", 0xe6e1},
    {"checklist", "checklist", 0xe6b1},
    {"checklist.checked", "fact_check", 0xf0c5},
    {"checkmark", "check", 0xe5ca},
    {"checkmark.circle", "check_circle_outline", 0xe92d},
    {"checkmark.circle.fill", "check_circle", 0xe86c},
    {"checkmark.seal.fill", "verified", 0xef76},
    {"checkmark.shield.fill", "verified_user", 0xe8e8},
    {"checkmark.square.fill", "check_box", 0xe834},
    {"chevron.down", "expand_more", 0xe5cf},
    {"chevron.left.forwardslash.chevron.right", "code", 0xe86f},
    {"chevron.right", "chevron_right", 0xe5cc},
    {"chevron.up", "expand_less", 0xe5ce},
    {"chevron.up.chevron.down", "unfold_more", 0xe5d7},
    {"circle", "radio_button_unchecked", 0xe836},
    {"circle.circle", "trip_origin", 0xe57b},
    {"circle.dashed", "motion_photos_on", 0xe9c1},
    {"circle.fill", "circle", 0xef4a},
    {"circle.grid.3x3.fill", "dialpad", 0xe0bc},
    {"circle.inset.filled", "radio_button_checked", 0xe837},
    {"circle.lefthalf.filled", "contrast", 0xeb37},
    {"circle.lefthalf.filled.righthalf.striped.horizontal", "tonality", 0xe427},
    {"clock", "schedule", 0xe8b5},
    {"clock.arrow.circlepath", "history", 0xe889},
    {"clock.badge.checkmark", "alarm_on", 0xe858},
    {"clock.fill", "access_time_filled", 0xefd6},
    {"cloud.bolt.rain.fill", "thunderstorm", 0xebdb},
    {"cloud.fill", "cloud", 0xe2bd},
    {"cloud.fog.fill", "foggy", 0xe818},
    {"cloud.moon.fill", "nights_stay", 0xea46},
    {"cloud.rain.fill", "umbrella", 0xf1ad},
    {"cloud.snow.fill", "ac_unit", 0xeb3b},
    {"cloud.sun.fill", "filter_drama", 0xe3dd},
    {"command", "keyboard_command_key", 0xeae7},
    {"command.square", "keyboard_command_key", 0xeae7},
    {"computermouse", "mouse", 0xe323},
    {"computermouse.fill", "mouse", 0xe323},
    {"cpu", "memory", 0xe322},
    {"cup.and.saucer", "local_cafe", 0xe541},
    {"cup.and.saucer.fill", "coffee", 0xefef},
    {"cursorarrow", "north_west", 0xf1e2},
    {"cursorarrow.motionlines", "gesture", 0xe155},
    {"cursorarrow.rays", "ads_click", 0xe762},
    {"cursorarrow.slash", "near_me_disabled", 0xf1ef},
    {"desktopcomputer", "desktop_windows", 0xe30c},
    {"dial.medium", "tune", 0xe429},
    {"display", "monitor", 0xef5b},
    {"display.2", "devices", 0xe1b1},
    {"doc.on.clipboard", "content_paste", 0xe14f},
    {"doc.on.clipboard.fill", "content_paste", 0xe14f},
    {"doc.on.doc", "content_copy", 0xe14d},
    {"doc.on.doc.fill", "file_copy", 0xe173},
    {"doc.text", "description", 0xe873},
    {"doc.text.fill", "description", 0xe873},
    {"doc.zipper", "folder_zip", 0xeb2c},
    {"dollarsign.circle", "monetization_on", 0xe263},
    {"dollarsign.circle.fill", "monetization_on", 0xe263},
    {"dot.radiowaves.left.and.right", "sensors", 0xe51e},
    {"drop.fill", "water_drop", 0xe798},
    {"ellipsis", "more_horiz", 0xe5d3},
    {"ellipsis.circle", "pending", 0xef64},
    {"envelope.badge", "mark_email_unread", 0xf18a},
    {"eraser.fill", "cleaning_services", 0xf0ff},
    {"exclamationmark.circle", "error_outline", 0xe001},
    {"exclamationmark.circle.fill", "error", 0xe000},
    {"exclamationmark.shield", "gpp_maybe", 0xf014},
    {"exclamationmark.triangle.fill", "warning", 0xe002},
    {"externaldrive", "storage", 0xe1db},
    {"externaldrive.fill", "storage", 0xe1db},
    {"eye", "visibility", 0xe8f4},
    {"eye.fill", "visibility", 0xe8f4},
    {"eye.slash", "visibility_off", 0xe8f5},
    {"eye.slash.fill", "visibility_off", 0xe8f5},
    {"eyedropper", "colorize", 0xe3b8},
    {"eyes", "remove_red_eye", 0xe417},
    {"face.smiling", "emoji_emotions", 0xea22},
    {"faceid", "face", 0xe87c},
    {"fan", "toys", 0xe332},
    {"fan.fill", "toys", 0xe332},
    {"figure.stand", "accessibility", 0xe84e},
    {"figure.walk", "directions_walk", 0xe536},
    {"figure.walk.motion", "directions_run", 0xe566},
    {"flame.fill", "local_fire_department", 0xef55},
    {"folder.fill", "folder", 0xe2c7},
    {"forward.fill", "skip_next", 0xe044},
    {"gauge.with.dots.needle.50percent", "speed", 0xe9e4},
    {"gearshape", "settings", 0xe8b8},
    {"gearshape.fill", "settings", 0xe8b8},
    {"globe", "public", 0xe80b},
    {"goforward.60", "more_time", 0xea5d},
    {"hammer", "build", 0xe869},
    {"hand.draw", "draw", 0xe746},
    {"hand.point.up.left", "touch_app", 0xe913},
    {"hand.raised.fill", "pan_tool", 0xe925},
    {"hand.tap", "touch_app", 0xe913},
    {"hand.tap.fill", "touch_app", 0xe913},
    {"hand.wave.fill", "waving_hand", 0xe766},
    {"hare.fill", "cruelty_free", 0xe799},
    {"headphones", "headset", 0xe310},
    {"heart", "favorite_border", 0xe87e},
    {"heart.fill", "favorite", 0xe87d},
    {"hexagon", "hexagon", 0xeb39},
    {"hifispeaker", "speaker", 0xe32d},
    {"hifispeaker.fill", "speaker", 0xe32d},
    {"highlighter", "border_color", 0xe22b},
    {"homekit", "home_work", 0xea09},
    {"hourglass", "hourglass_empty", 0xe88b},
    {"house", "house", 0xea44},
    {"house.fill", "home", 0xe88a},
    {"icloud", "cloud_queue", 0xe2c2},
    {"icloud.fill", "cloud", 0xe2bd},
    {"infinity", "all_inclusive", 0xeb3d},
    {"info.circle", "info_outline", 0xe88f},
    {"info.circle.fill", "info", 0xe88e},
    {"internaldrive", "sd_storage", 0xe1c2},
    {"keyboard", "keyboard", 0xe312},
    {"keyboard.badge.waveform", "keyboard_alt", 0xf028},
    {"laptopcomputer", "laptop", 0xe31e},
    {"leaf.fill", "eco", 0xea35},
    {"light.max", "light_mode", 0xe518},
    {"lightbulb.fill", "lightbulb", 0xe0f0},
    {"link", "link", 0xe157},
    {"list.bullet", "format_list_bulleted", 0xe241},
    {"list.clipboard", "assignment", 0xe85d},
    {"list.clipboard.fill", "assignment", 0xe85d},
    {"list.number", "format_list_numbered", 0xe242},
    {"location.fill", "location_on", 0xe0c8},
    {"lock", "lock", 0xe897},
    {"lock.display", "screen_lock_landscape", 0xe1be},
    {"lock.fill", "lock", 0xe897},
    {"lock.open", "lock_open", 0xe898},
    {"lock.open.fill", "lock_open", 0xe898},
    {"lock.rectangle.stack.fill", "view_carousel", 0xe8eb},
    {"lock.shield", "shield", 0xe9e0},
    {"lock.shield.fill", "security", 0xe32a},
    {"magicmouse", "mouse", 0xe323},
    {"magnifyingglass", "search", 0xe8b6},
    {"memorychip", "developer_board", 0xe30d},
    {"menubar.dock.rectangle", "call_to_action", 0xe06c},
    {"menubar.rectangle", "web_asset", 0xe069},
    {"message", "chat_bubble_outline", 0xe0cb},
    {"message.fill", "chat_bubble", 0xe0ca},
    {"mic.fill", "mic", 0xe029},
    {"mic.slash.fill", "mic_off", 0xe02b},
    {"minus", "remove", 0xe15b},
    {"moon.fill", "dark_mode", 0xe51c},
    {"moon.stars.fill", "bedtime", 0xef44},
    {"moon.zzz", "bedtime", 0xef44},
    {"music.note", "music_note", 0xe405},
    {"network", "lan", 0xeb2f},
    {"nosign", "block", 0xe14b},
    {"note.text", "sticky_note_2", 0xf1fc},
    {"number", "tag", 0xe9ef},
    {"number.square", "numbers", 0xeac7},
    {"paintbrush", "brush", 0xe3ae},
    {"paintbrush.fill", "brush", 0xe3ae},
    {"paintpalette.fill", "palette", 0xe40a},
    {"paperplane.fill", "send", 0xe163},
    {"pause.circle.fill", "pause_circle_filled", 0xe035},
    {"pause.fill", "pause", 0xe034},
    {"pencil", "edit", 0xe3c9},
    {"pencil.tip", "create", 0xe150},
    {"pencil.tip.crop.circle", "edit_note", 0xe745},
    {"person.crop.circle.badge.plus", "person_add", 0xe7fe},
    {"person.crop.circle.fill", "account_circle", 0xe853},
    {"phone.fill", "phone", 0xe0cd},
    {"photo", "photo", 0xe410},
    {"photo.fill", "image", 0xe3f4},
    {"photo.on.rectangle.angled", "photo_library", 0xe413},
    {"pin", "push_pin", 0xf10d},
    {"pin.fill", "push_pin", 0xf10d},
    {"play.circle", "play_circle_outline", 0xe039},
    {"play.circle.fill", "play_circle_filled", 0xe038},
    {"play.fill", "play_arrow", 0xe037},
    {"play.rectangle.fill", "smart_display", 0xf06a},
    {"play.square.stack", "video_library", 0xe04a},
    {"playpause.fill", "play_circle", 0xe1c4},
    {"plus", "add", 0xe145},
    {"plus.circle", "add_circle_outline", 0xe148},
    {"plus.circle.fill", "add_circle", 0xe147},
    {"plus.forwardslash.minus", "calculate", 0xea5f},
    {"plus.square", "add_box", 0xe146},
    {"power", "power_settings_new", 0xe8ac},
    {"powerplug", "power", 0xe63c},
    {"qrcode.viewfinder", "qr_code_scanner", 0xf206},
    {"questionmark.bubble.fill", "live_help", 0xe0c6},
    {"questionmark.circle", "help_outline", 0xe8fd},
    {"questionmark.circle.fill", "help", 0xe887},
    {"quote.bubble", "chat_bubble_outline", 0xe0cb},
    {"quote.bubble.fill", "format_quote", 0xe244},
    {"record.circle", "radio_button_checked", 0xe837},
    {"record.circle.fill", "fiber_manual_record", 0xe061},
    {"rectangle", "check_box_outline_blank", 0xe835},
    {"rectangle.3.group", "view_quilt", 0xe8f1},
    {"rectangle.and.hand.point.up.left", "touch_app", 0xe913},
    {"rectangle.dashed", "crop_free", 0xe3c2},
    {"rectangle.fill", "rectangle", 0xeb54},
    {"rectangle.grid.1x2", "view_agenda", 0xe8e9},
    {"rectangle.inset.filled", "fit_screen", 0xea10},
    {"rectangle.inset.topleft.filled", "border_style", 0xe231},
    {"rectangle.inset.topright.filled", "picture_in_picture", 0xe8aa},
    {"rectangle.lefthalf.filled", "align_horizontal_left", 0xe00d},
    {"rectangle.on.rectangle", "filter_none", 0xe3e0},
    {"rectangle.on.rectangle.slash", "layers_clear", 0xe53c},
    {"rectangle.righthalf.filled", "align_horizontal_right", 0xe010},
    {"rectangle.slash", "desktop_access_disabled", 0xe99d},
    {"rectangle.split.1x2", "horizontal_split", 0xe947},
    {"rectangle.split.2x1", "vertical_split", 0xe949},
    {"rectangle.split.2x1.fill", "vertical_split", 0xe949},
    {"rectangle.split.2x2.fill", "window", 0xf088},
    {"rectangle.split.3x1", "view_column", 0xe8ec},
    {"rectangle.split.3x1.fill", "view_column", 0xe8ec},
    {"rectangle.topthird.inset.filled", "vertical_align_top", 0xe25a},
    {"repeat", "repeat", 0xe040},
    {"repeat.1", "repeat_one", 0xe041},
    {"return", "keyboard_return", 0xe31b},
    {"rotate.right", "rotate_right", 0xe41a},
    {"safari", "explore", 0xe87a},
    {"scroll", "receipt_long", 0xef6e},
    {"shazam.logo", "album", 0xe019},
    {"shippingbox.circle.fill", "inventory", 0xe179},
    {"shippingbox.fill", "inventory_2", 0xe1a1},
    {"shuffle", "shuffle", 0xe043},
    {"signature", "history_edu", 0xea3e},
    {"slider.horizontal.3", "tune", 0xe429},
    {"slider.horizontal.below.rectangle", "linear_scale", 0xe260},
    {"sparkle", "auto_awesome", 0xe65f},
    {"sparkles", "auto_awesome", 0xe65f},
    {"speaker.fill", "volume_mute", 0xe04e},
    {"speaker.slash", "volume_off", 0xe04f},
    {"speaker.slash.fill", "volume_off", 0xe04f},
    {"speaker.wave.1.fill", "volume_down", 0xe04d},
    {"speaker.wave.2", "volume_up", 0xe050},
    {"speaker.wave.2.fill", "volume_up", 0xe050},
    {"speaker.wave.3.fill", "volume_up", 0xe050},
    {"speedometer", "speed", 0xe9e4},
    {"square", "check_box_outline_blank", 0xe835},
    {"square.and.arrow.up", "ios_share", 0xe6b8},
    {"square.and.pencil", "note_alt", 0xf040},
    {"square.dashed", "select_all", 0xe162},
    {"square.fill", "square", 0xeb36},
    {"square.grid.2x2", "grid_view", 0xe9b0},
    {"square.grid.2x2.fill", "grid_view", 0xe9b0},
    {"square.grid.3x2.fill", "view_module", 0xe8f0},
    {"square.grid.3x3", "apps", 0xe5c3},
    {"square.grid.3x3.fill", "apps", 0xe5c3},
    {"square.grid.3x3.square", "widgets", 0xe1bd},
    {"square.on.square", "flip_to_front", 0xe883},
    {"square.stack.3d.up.fill", "layers", 0xe53b},
    {"star", "star_border", 0xe83a},
    {"stethoscope", "monitor_heart", 0xeaa2},
    {"stop.circle", "stop_circle", 0xef71},
    {"stop.fill", "stop", 0xe047},
    {"stopwatch", "timer", 0xe425},
    {"sun.max.circle", "brightness_7", 0xe3ac},
    {"sun.max.fill", "wb_sunny", 0xe430},
    {"sun.min", "brightness_low", 0xe1ad},
    {"sun.min.fill", "brightness_5", 0xe3aa},
    {"sunrise.fill", "wb_twilight", 0xe1c6},
    {"sunset.fill", "nights_stay", 0xea46},
    {"switch.2", "toggle_on", 0xe9f6},
    {"terminal.fill", "terminal", 0xeb8e},
    {"text.alignleft", "format_align_left", 0xe236},
    {"text.badge.plus", "post_add", 0xea20},
    {"text.bubble", "comment", 0xe0b9},
    {"text.bubble.fill", "speaker_notes", 0xe8cd},
    {"text.viewfinder", "document_scanner", 0xe5fa},
    {"textformat", "text_format", 0xe165},
    {"textformat.123", "123", 0xeb8d},
    {"textformat.abc", "abc", 0xeb94},
    {"textformat.size", "format_size", 0xe245},
    {"thermometer.medium", "thermostat", 0xf076},
    {"timer", "av_timer", 0xe01b},
    {"trash", "delete_outline", 0xe92e},
    {"tray.and.arrow.down", "move_to_inbox", 0xe168},
    {"tray.and.arrow.down.fill", "move_to_inbox", 0xe168},
    {"tray.full.fill", "all_inbox", 0xe97f},
    {"tv", "tv", 0xe333},
    {"tv.fill", "tv", 0xe333},
    {"video.fill", "videocam", 0xe04b},
    {"video.slash", "videocam_off", 0xe04c},
    {"video.slash.fill", "videocam_off", 0xe04c},
    {"wand.and.stars", "auto_fix_high", 0xe663},
    {"waveform", "graphic_eq", 0xe1b8},
    {"waveform.path", "multitrack_audio", 0xe1b8},
    {"waveform.slash", "music_off", 0xe440},
    {"web.camera", "nest_cam_wired_stand", 0xec16},
    {"web.camera.fill", "video_camera_front", 0xf080},
    {"wifi", "wifi", 0xe63e},
    {"wind", "air", 0xefd8},
    {"xmark", "close", 0xe5cd},
    {"xmark.circle.fill", "cancel", 0xe5c9},
};

// Maps each name to the address of its table row. The static initialiser runs once, on the first
// call. The stored pointers stay good because kTable is const and so never reallocates. Lookups
// have to wait until kTable itself is constructed: a call from another file's static initialiser
// could come earlier and build the hash from a table not yet filled.
const QHash<QString, const Symbols::Entry*>& index() {
    static const QHash<QString, const Symbols::Entry*> byName = [] {
        QHash<QString, const Symbols::Entry*> h;
        h.reserve(kTable.size());
        // insert replaces an existing key, so if a name were listed twice the later row would win.
        // The sorting of the table plays no part in lookup.
        for (const Symbols::Entry& e : kTable) h.insert(QString::fromLatin1(e.symbol), &e);
        return h;
    }();
    return byName;
}

// The family to ask for: the file's own family once loaded, else whatever fontconfig offers.
const QString& family() {
    // Settled on the first call and then fixed: a font file that appears later does not change the
    // family for this process.
    static const QString name = [] {
        if (QFile::exists(kFontFile)) {
            const int id = QFontDatabase::addApplicationFont(kFontFile);
            // addApplicationFont returns -1 for a file it cannot load, and the family list for
            // that id is empty, so a failed load falls through to the fallback name without a test
            // of its own.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) return families.first();
        }
        // This is only a request for a family by name; nothing here checks that it is installed.
        // fontAvailable does that.
        return QString::fromLatin1(kFontFamily);
    }();
    return name;
}

// One drawn symbol: which, how large, in what colour, at which place within its pixel.
struct Picture {
    // The key holds the code point and not the symbol name, so names with the same glyph, such as
    // "lock" and "lock.fill" (both 0xe897), share a picture.
    char32_t codepoint;
    int pixelSize;
    // Alpha is included, so a translucent and an opaque form of one colour get separate pictures.
    // Each channel has 8 bits here; finer differences in a QColor are not told apart.
    QRgb color;
    // Device pixels per logical pixel. At ratio 2 a picture has four times the pixels it has at
    // ratio 1, so the two cannot stand in for each other.
    qreal dpr;
    // The symbol's box inside the pixmap, in logical pixels: the fraction left from the target
    // position plus a margin, with the size of the target. Moving a symbol by whole pixels leaves
    // this unchanged, so the same picture serves.
    QRectF within;
    // Covers every field, new ones included. Anything added that alters the pixels must become a
    // field, or draw would return a picture made for another look; leaving it out of qHash would
    // cost only collisions.
    bool operator==(const Picture&) const = default;
};

// QHash finds this overload by argument-dependent lookup, so it has to stay in the same namespace
// as Picture.
size_t qHash(const Picture& p, size_t seed = 0) {
    return qHashMulti(seed, uint(p.codepoint), p.pixelSize, p.color, p.dpr, p.within.x(), p.within.y(),
                      p.within.width(), p.within.height());
}

} // namespace

namespace Symbols {

const QList<Entry>& table() { return kTable; }

// Matches the whole name exactly, case included, and strips no suffix: "bed.double.fill" is in the
// table, so "bed.double" gives nullptr. The result points into the table, so the caller does not
// own it.
const Entry* find(const QString& symbol) { return index().value(symbol, nullptr); }

// Looks at the table only. A true result does not mean the icon font is there to draw with.
bool contains(const QString& symbol) { return find(symbol) != nullptr; }

QFont font(int pixelSize) {
    // The first call may load the font file, and Qt's font database needs a QGuiApplication, so no
    // font may be asked for before that exists.
    QFont f(family());
    // setPixelSize refuses zero and negative sizes and leaves the font's size as it was, so those
    // are raised to 1.
    f.setPixelSize(std::max(1, pixelSize));
    // The table's code points lie in the Private Use Area (U+E000 to U+F8FF), where fonts assign
    // glyphs as they please. Without this, a character missing from the icon font could be filled
    // in from another font as an unrelated picture.
    f.setStyleStrategy(QFont::NoFontMerging);
    // Hinting can pull outlines onto the pixel grid; with it off, an icon keeps its proportions
    // from one size to the next.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The test is by name against the families Qt knows, so an installed family can satisfy it without
// the file at kFontFile.
bool fontAvailable() { return QFontDatabase::families().contains(family()); }

QString glyph(const QString& symbol) {
    const Entry* e = find(symbol);
    if (!e) return {};
    const char32_t cp = e->codepoint;
    // The length counts code points, not QChars. Every value in the table is below 0x10000, so the
    // string holds one QChar: "house.fill" gives U+E88A. A larger value would become a surrogate
    // pair of length 2.
    return QString::fromUcs4(&cp, 1);
}

void draw(QPainter& painter, const QString& symbol, const QRectF& rect, int pixelSize, const QColor& color) {
    const Entry* e = find(symbol);
    // An unknown name leaves the painter untouched and adds nothing to the picture store.
    if (!e) return;
    const QString text = QString::fromUcs4(&e->codepoint, 1);
    // Both paths go through this one lambda, so a stored picture is made by the same calls as a
    // direct drawing; only the painter and the box differ.
    const auto paint = [&](QPainter& p, const QRectF& r) {
        // On the direct path p is the caller's painter, so its font and pen have to come back as
        // they were. A transform already set, such as the rotation from SymbolView, still applies.
        p.save();
        p.setFont(font(pixelSize));
        p.setPen(color);
        p.drawText(r, Qt::AlignCenter, text);
        p.restore();
    };
    if (!PaintCache::lands(painter)) {
        paint(painter, rect);
        return;
    }
    // Laying out even one glyph costs more than copying it: each symbol is drawn once per size,
    // colour and place within a pixel, with room around it for a glyph wider than its box.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // floor, not truncation, keeps the remainder from 0 up to 1 for negative positions too: x =
    // -0.25 gives -1 and a remainder of 0.75, where truncation would give 0 and -0.25.
    const QPointF whole(std::floor(rect.x()), std::floor(rect.y()));
    // The box is moved in by pixelSize on both axes to leave a margin at the left and top. For a
    // 20 by 20 rect at (10.25, 4) and pixelSize 16, whole is (10, 4) and within starts at (16.25,
    // 16).
    const QRectF within(rect.topLeft() - whole + QPointF(pixelSize, pixelSize), rect.size());
    const Picture key{e->codepoint, pixelSize, color.rgba(), dpr, within};
    static QHash<Picture, QPixmap> pictures;
    // This is a const iterator, and the one returned by insert converts to it, so after the branch
    // it points at the wanted picture whether that was found or just made.
    auto it = pictures.constFind(key);
    if (it == pictures.cend()) {
        // Bounds the store without tracking age. The test comes before the insert, so the store
        // can reach 2049 pictures; the next miss empties it, and symbols are then drawn again as
        // they are asked for. Clearing after the insert would invalidate the iterator used for the
        // copy.
        if (pictures.size() > 2048) pictures.clear();
        // Right and bottom already include the left and top margin, so one more pixelSize gives
        // the same room on the far sides. In the example above, 36.25 rounds up to 37 and 36
        // stays, which makes 53 by 52 logical pixels.
        const QSize size(int(std::ceil(within.right())) + pixelSize, int(std::ceil(within.bottom())) + pixelSize);
        QPixmap pixmap(size * dpr);
        // Has to be set before the painter opens, so that painting uses logical coordinates.
        // Without it, at ratio 2 the symbol would fill only a quarter of the pixmap and the copy
        // would come out twice as wide and high.
        pixmap.setDevicePixelRatio(dpr);
        // A new QPixmap has undefined content. The transparent fill also gives it an alpha
        // channel, so the copy leaves the background around the glyph visible.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // A new painter does not inherit the caller's hints, so without this an antialiasing
        // request would not reach the picture.
        p.setRenderHints(painter.renderHints());
        paint(p, within);
        // Painting must be over before insert copies the pixmap: copying one that still has an
        // active painter makes a deep copy instead of sharing the data.
        p.end();
        it = pictures.insert(key, pixmap);
    }
    // Stepping back by the margin puts the box where it was asked for. In the example the pixmap
    // goes to (-6, -12), and the box inside it, at (16.25, 16), lands on (10.25, 4).
    painter.drawPixmap(whole - QPointF(pixelSize, pixelSize), *it);
}

} // namespace Symbols
