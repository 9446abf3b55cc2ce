/*
 * Finds external monitors and reads or writes their settings over DDC/CI with libddcutil.
 * connectors lists the connected outputs in sysfs with their I2C bus and EDID; detect matches
 * these by bus number with the displays the library reports, and remembers a library reference per
 * connector name. setVcp and getVcp open a display through that reference for a single request and
 * close it again, so detect has to run before them.
 */
#include "platform/system/Ddc.h"

#include "platform/system/SysFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QRegularExpression>

#include <ddcutil_c_api.h>

namespace Ddc {

namespace {

constexpr int kEdidBlock = 128;
// Offsets of the four 18-byte descriptors in the EDID base block. Each has a 5-byte header and 13
// bytes of text; the last ends at byte 126, inside the 128 that modelName requires.
constexpr int kDescriptors[] = {54, 72, 90, 108};
constexpr int kDescriptorText = 13;
constexpr quint8 kNameTag = 0xFC;

// "i2c-7" → 7; −1 for anything else.
int busNumber(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^i2c-(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int connectorBus(const QString& folder) {
    // The ddc link names the connector's bus directly: its target's last path component is a
    // folder such as "i2c-7". Connectors without a usable link are searched for an i2c child
    // folder instead.
    const QFileInfo link(folder + QStringLiteral("/ddc"));
    if (link.exists()) {
        const int bus = busNumber(QFileInfo(link.canonicalFilePath()).fileName());
        if (bus >= 0) return bus;
    }
    for (const QString& child : QDir(folder).entryList({QStringLiteral("i2c-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int bus = busNumber(child);
        if (bus >= 0) return bus;
    }
    return -1;
}

} // namespace

bool internal(const QString& connector) {
    // The dash belongs to the prefix: "eDP-1" is built in, while "DP-1" matches none of these.
    for (const char* kind : {"eDP-", "LVDS-", "DSI-"})
        if (connector.startsWith(QLatin1String(kind))) return true;
    return false;
}

QList<Connector> connectors(const QString& sysRoot) {
    static const QRegularExpression pattern(QStringLiteral("^card\\d+-(.+)$"));
    const QDir drm(sysRoot + QStringLiteral("/class/drm"));
    QList<Connector> found;
    for (const QString& entry : drm.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QRegularExpressionMatch m = pattern.match(entry);
        if (!m.hasMatch()) continue;
        // "card1-DP-2" gives "DP-2"; entries such as "card1" or "renderD128" have no connector
        // part and were skipped above.
        const QString name = m.captured(1);
        if (internal(name)) continue;
        const QString folder = drm.filePath(entry);
        if (SysFiles::read(folder + QStringLiteral("/status"), 64).trimmed() != "connected") continue;
        const int bus = connectorBus(folder);
        // Without a bus number the output could not be matched to a display of the library.
        if (bus < 0) continue;
        found.append({name, bus, SysFiles::read(folder + QStringLiteral("/edid"), 32768)});
    }
    return found;
}

QString modelName(const QByteArray& edid) {
    if (edid.size() < kEdidBlock) return {};
    for (const int at : kDescriptors) {
        const auto* d = reinterpret_cast<const quint8*>(edid.constData() + at);
        // A display descriptor has no pixel clock (bytes 0–1 zero) and its tag at byte 3.
        if (d[0] != 0 || d[1] != 0 || d[2] != 0 || d[3] != kNameTag) continue;
        QByteArray text(reinterpret_cast<const char*>(d + 5), kDescriptorText);
        // Names shorter than the field end with a newline and are padded after it; a name of full
        // length has no newline and is taken whole.
        const int end = text.indexOf('\n');
        if (end >= 0) text.truncate(end);
        return QString::fromLatin1(text).trimmed();
    }
    return {};
}

namespace {

// The library is loaded at first use, not with the program: loading it sets it up (it looks at
// every display adapter and may print about what it finds), which a run that never touches a
// monitor should not pay for. Without it no monitor is found.
struct Api {
    // decltype only takes the function's type from the header and does not evaluate it, so these
    // members create no link-time need for the library.
    decltype(&ddca_redetect_displays) redetect = nullptr;
    decltype(&ddca_get_display_info_list2) list = nullptr;
    decltype(&ddca_free_display_info_list) freeList = nullptr;
    decltype(&ddca_open_display2) open = nullptr;
    decltype(&ddca_close_display) close = nullptr;
    decltype(&ddca_set_non_table_vcp_value) set = nullptr;
    decltype(&ddca_get_non_table_vcp_value) get = nullptr;
    bool ok() const { return redetect && list && freeList && open && close && set && get; }
};

template <class F> void resolve(QLibrary& lib, F& f, const char* name) { f = reinterpret_cast<F>(lib.resolve(name)); }

const Api& api() {
    static const Api a = [] {
        Api r;
        auto* lib = new QLibrary(QStringLiteral("ddcutil"), 4); // kept loaded for the process
        if (!lib->load()) return r;
        resolve(*lib, r.redetect, "ddca_redetect_displays");
        resolve(*lib, r.list, "ddca_get_display_info_list2");
        resolve(*lib, r.freeList, "ddca_free_display_info_list");
        resolve(*lib, r.open, "ddca_open_display2");
        resolve(*lib, r.close, "ddca_close_display");
        resolve(*lib, r.set, "ddca_set_non_table_vcp_value");
        resolve(*lib, r.get, "ddca_get_non_table_vcp_value");
        // All or nothing: if one symbol is missing the whole table is returned empty, so callers
        // need only check ok() and not each pointer.
        return r.ok() ? r : Api{};
    }();
    return a;
}

// Channel over libddcutil. Making one loads nothing; the library comes in when detect first calls
// api().
class LibDdcutil : public Channel {
public:
    explicit LibDdcutil(QString sysRoot) : m_sysRoot(std::move(sysRoot)) {}

    QList<Monitor> detect(bool again) override {
        // References from an earlier detection are dropped first, so after an early return below
        // no connector can be opened.
        m_refs.clear();
        QHash<int, Connector> byBus;
        for (const Connector& c : connectors(m_sysRoot)) byBus.insert(c.bus, c);
        QList<Monitor> monitors;
        const Api& ddc = api();
        if (byBus.isEmpty() || !ddc.ok()) return monitors;
        if (again) ddc.redetect();
        DDCA_Display_Info_List* list = nullptr;
        if (ddc.list(false, &list) != 0 || !list) return monitors;
        for (int i = 0; i < list->ct; ++i) {
            const DDCA_Display_Info& info = list->info[i];
            // The bus number shares a union with other kinds of path and means something only for
            // I2C.
            if (info.path.io_mode != DDCA_IO_I2C) continue;
            const auto c = byBus.constFind(info.path.path.i2c_busno);
            // Displays on a bus that connectors did not report, such as a built-in panel's, are
            // left out.
            if (c == byBus.cend()) continue;
            QString model = modelName(c->edid);
            // The EDID from sysfs comes first; the library's own name serves when that has no name
            // descriptor.
            if (model.isEmpty()) model = QString::fromLatin1(info.model_name).trimmed();
            monitors.append({c->name, model});
            m_refs.insert(c->name, info.dref);
        }
        ddc.freeList(list);
        return monitors;
    }

    bool setVcp(const QString& connector, quint8 code, quint16 value) override {
        DDCA_Display_Handle handle = open(connector);
        if (!handle) return false;
        // The value travels as two bytes, high first: 300 is 0x012C and goes out as 0x01 and 0x2C.
        // The library returns 0 for success.
        const bool ok = api().set(handle, code, quint8(value >> 8), quint8(value & 0xFF)) == 0;
        api().close(handle);
        return ok;
    }

    std::optional<Reading> getVcp(const QString& connector, quint8 code) override {
        DDCA_Display_Handle handle = open(connector);
        if (!handle) return std::nullopt;
        DDCA_Non_Table_Vcp_Value value{};
        const bool ok = api().get(handle, code, &value) == 0;
        // Closed before the result is checked, so a failed read does not leave the display open.
        api().close(handle);
        if (!ok) return std::nullopt;
        // Current value first, then the maximum, each joined from its high and low byte: 0x01 and
        // 0x2C give 300.
        return Reading{value.sh << 8 | value.sl, value.mh << 8 | value.ml};
    }

private:
    DDCA_Display_Handle open(const QString& connector) {
        const auto ref = m_refs.constFind(connector);
        // A connector the last detect did not report has no reference, and callers treat the null
        // handle as failure.
        if (ref == m_refs.cend()) return nullptr;
        DDCA_Display_Handle handle = nullptr;
        if (api().open(*ref, true, &handle) != 0) return nullptr;
        return handle;
    }

    QString m_sysRoot;
    QHash<QString, DDCA_Display_Ref> m_refs;
};

} // namespace

std::unique_ptr<Channel> libddcutil(const QString& sysRoot) { return std::make_unique<LibDdcutil>(sysRoot); }

} // namespace Ddc
