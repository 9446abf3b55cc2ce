/*
 * Keeps the button's text in step with one stored setting and passes clicks to SettingsActions.
 * The text is worked out anew from the row's label and the store at each refresh, so m_label stays
 * as given.
 */
#include "settings/ActionButton.h"

#include "platform/files/SettingsWatch.h"
#include "settings/SettingsActions.h"

namespace {
const QString kFaceOnlyKey = QStringLiteral("faceUnlockOnly");
}

ActionButton::ActionButton(const QString& title, const QString& label, const QString& pane, QWidget* parent,
                           Defaults& store)
    : IslandButton(QString(), parent), m_title(title), m_label(label), m_pane(pane), m_store(store) {
    refreshLabel();
    watchSettings(
        this, {kFaceOnlyKey}, [this] { refreshLabel(); }, m_store);
    // The row's title names the action, whatever the button reads.
    connect(this, &QAbstractButton::clicked, this, [this] { SettingsActions::run(m_title, m_pane); });
}

QString ActionButton::labelFor(const QString& title, const QString& label, bool faceOnly) {
    // The row is recognised by its title, so renaming that row means changing this text too.
    if (faceOnly && title == QLatin1String("Face Unlock Only")) return QStringLiteral("Turn Off");
    return label;
}

void ActionButton::refreshLabel() {
    setText(labelFor(m_title, m_label, m_store.boolValue(kFaceOnlyKey)));
    // The two texts can differ in width, so the layout has to ask for the size again.
    updateGeometry();
    update();
}
