/*
 * Shows a Bool setting as a coloured word, set once at construction and again by the watch when
 * the key changes.
 */
#include "settings/StatusText.h"

#include "platform/files/SettingsWatch.h"
#include "ui/Look.h"

StatusText::StatusText(const QString& key, QWidget* parent, Defaults& store)
    : QLabel(parent), m_key(key), m_store(store) {
    setTextFormat(Qt::PlainText);
    setFont(Look::font(12, QFont::DemiBold));
    refresh();
    watchSettings(
        this, {m_key}, [this] { refresh(); }, m_store);
}

QColor StatusText::color() const { return isOn() ? Look::named(NamedColor::Green) : Look::secondaryText(); }

void StatusText::refresh() {
    setText(isOn() ? QStringLiteral("On") : QStringLiteral("Off"));
    QPalette pal = palette();
    // QLabel draws its plain text in the WindowText role, so the colour goes there.
    pal.setColor(QPalette::WindowText, color());
    setPalette(pal);
}
