/*
 * Forwards each call to a table of functions from the calendars module, passing the opaque store
 * the module made. Only start() opens the module; until then reading() is empty and both task
 * calls answer false straight away.
 */
#include "platform/session/EdsCalendars.h"

#include "platform/base/EngineModule.h"
#include "platform/session/EdsCalendarsModule.h"

namespace {

const EdsCalendarsTable* module() {
    return static_cast<const EdsCalendarsTable*>(
        EngineModule::table(QStringLiteral("calendars"), EdsCalendarsTable::kVersion));
}

} // namespace

EdsCalendars::EdsCalendars(QObject* parent) : DesktopCalendars(parent) {}

EdsCalendars::~EdsCalendars() {
    // A store exists only once m_table is set. Closing it here, while the QObject base is still
    // alive, keeps the owner pointer valid for the store's last messages.
    if (m_store) m_table->close(m_store);
}

// The module is opened at the first start, not when the agenda is made.
bool EdsCalendars::opened() {
    if (m_store) return true;
    m_table = module();
    if (!m_table) {
        qInfo("The desktop's calendars are not read: %s",
              qPrintable(EngineModule::failure(QStringLiteral("calendars"))));
        // Nothing is remembered about the failure, so the next start() tries again.
        return false;
    }
    m_store = m_table->open(this, [this] { emit changed(); });
    return m_store != nullptr;
}

void EdsCalendars::start() {
    if (opened()) m_table->start(m_store);
}

DesktopCalendars::Reading EdsCalendars::reading() const { return m_store ? m_table->reading(m_store) : Reading{}; }

void EdsCalendars::addTask(const QByteArray& vtodo, std::function<void(bool)> done) {
    if (!m_store) return done(false);
    m_table->addTask(m_store, vtodo, std::move(done));
}

void EdsCalendars::completeTask(const QString& listId, const QString& uid, const QDateTime& when,
                                std::function<void(bool)> done) {
    if (!m_store) return done(false);
    m_table->completeTask(m_store, listId, uid, when, std::move(done));
}
