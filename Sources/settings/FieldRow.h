#pragma once

#include "platform/files/Defaults.h"

#include <QWidget>

class IslandButton;
class QLineEdit;

// A text field row: only the field, its placeholder the prompt. A plain key stores every edit as
// text. A key ending in "token" holds a secret: the field is masked, nothing is written while
// typing, and Return or Save puts the text in the keyring (the empty text removes it); the
// settings store never sees it. Keyring calls run on a worker; the text read for a shown row is
// applied only while that row is still shown. A save that fails says so and keeps the text.
class FieldRow : public QWidget {
    Q_OBJECT
public:
    FieldRow(const QString& key, const QString& placeholder, QWidget* parent = nullptr,
             Defaults& store = Defaults::shared());

    QString key() const { return m_key; }
    bool secret() const { return m_secret; }
    QLineEdit* field() const { return m_field; }
    IslandButton* saveButton() const { return m_save; }

    // The case-sensitive suffix test.
    static bool isSecretKey(const QString& key);
    static QString saveFailedText();

    // Stores the field's secret, as Return or Save do.
    void save();

signals:
    // A secret read finished and was applied or dropped; a save finished (tests wait on these).
    void loaded();
    void saved(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    QString m_key;
    bool m_secret;
    Defaults& m_store;
    QLineEdit* m_field;
    IslandButton* m_save = nullptr;
    quint64 m_shown = 0; // counts the times the row came into view
    bool m_visible = false;
};
