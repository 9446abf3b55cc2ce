// Text field rows: plain keys write every edit to the settings; token keys keep their text in a
// real Secret Service (gnome-keyring on a private bus) and never in the settings.
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/session/Keyring.h"
#include "settings/FieldRow.h"
#include "settings/SettingsData.h"
#include "settings/SettingsHooks.h"
#include "support/KeyringDaemon.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"
#include "ui/IslandButton.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A key that FieldRow::isSecretKey() accepts, so rows built on it use the keyring.
const QString kKey = QStringLiteral("todoist.token");

// With this configuration the bus starts no service on demand, so only a keyring the test itself
// launched can answer.
QString noActivationConfig() { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"); }

// Asks the keyring directly instead of the row, so a test sees what was really stored. No value
// means there is no such item. The lookup runs off the main thread.
std::optional<QString> stored() {
    return offMain([] { return Keyring::get(kKey, false); });
}

// Shows the row and waits for its keyring read.
void show(FieldRow& row) {
    // The spy exists before show(), so a read that ends inside show() is counted. wait() sees only
    // later signals and would then run out its ten seconds, which is why the count is tested
    // first.
    QSignalSpy loaded(&row, &FieldRow::loaded);
    row.show();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
}

// Returns the result carried by the saved signal, or false when none comes within ten seconds.
// wait() counts only signals sent after it begins, so saved has to arrive from the event loop, not
// from within the click or key press.
bool save(FieldRow& row, bool byReturn) {
    QSignalSpy saved(&row, &FieldRow::saved);
    if (byReturn)
        QTest::keyClick(row.field(), Qt::Key_Return);
    else
        QTest::mouseClick(row.saveButton(), Qt::LeftButton);
    if (!saved.wait(10000)) return false;
    return saved.first().first().toBool();
}

// Secrets may be read only while a test of this fixture runs; TearDown turns reading off again for
// whatever runs next.
class SecretsReadable : public ::testing::Test {
protected:
    void SetUp() override {
        registerSettingDefaults();
        SettingsHooks::setSecretsReadable(true);
    }
    void TearDown() override { SettingsHooks::setSecretsReadable(false); }
    Defaults& d = Defaults::shared();
};

// The bus has to run first, because the daemon is given its address. Where either cannot start,
// the test is skipped, not failed. The daemon is declared after the bus and so is destroyed before
// it.
class PeerTokenField : public SecretsReadable {
protected:
    void SetUp() override {
        SecretsReadable::SetUp();
        QString why;
        if (!m_bus.start(&why, noActivationConfig())) GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (!m_keyring.start(m_bus.address(), &why))
            GTEST_SKIP() << "gnome-keyring-daemon did not start: " << why.toStdString();
    }
    PrivateBus m_bus;
    KeyringDaemon m_keyring;
};

} // namespace

TEST_F(PeerTokenField, TheSecretGoesToTheKeyringOnlyOnSave) {
    // Watches the settings from before the row exists, so a write at any step below would show in
    // the final count.
    QSignalSpy changes(&d, &Defaults::changed);
    FieldRow row(kKey, "API token", nullptr, d);
    ASSERT_TRUE(row.secret());
    EXPECT_EQ(row.field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(row.field()->placeholderText(), "API token");
    show(row);
    EXPECT_EQ(row.field()->text(), "");

    QTest::keyClicks(row.field(), "s3cret");
    EXPECT_EQ(stored(), std::nullopt) << "typing stores nothing";
    EXPECT_TRUE(save(row, false));
    EXPECT_EQ(stored(), "s3cret");

    // Shown again: the text comes back from the keyring.
    row.hide();
    // Hiding empties the field, so the text seen after the next show() can only have come from the
    // keyring.
    EXPECT_EQ(row.field()->text(), "");
    show(row);
    EXPECT_EQ(row.field()->text(), "s3cret");

    // Return saves too; the empty text removes the item.
    row.field()->clear();
    EXPECT_TRUE(save(row, true));
    EXPECT_EQ(stored(), std::nullopt);

    EXPECT_FALSE(d.contains(kKey));
    EXPECT_EQ(changes.count(), 0) << "the settings never see the secret";
}

TEST_F(PeerTokenField, DiagnosticRunsNeverReadTheSecret) {
    // The item is there beforehand, so an empty field means the read was held back, not that
    // nothing was stored. The row still reports loaded, or show() would fail.
    ASSERT_TRUE(offMain([] { return Keyring::set(kKey, "s3cret"); }));
    SettingsHooks::setSecretsReadable(false);
    FieldRow row(kKey, "API token", nullptr, d);
    show(row);
    EXPECT_EQ(row.field()->text(), "");
}

TEST_F(SecretsReadable, WithoutASecretServiceTheSaveFailsAloudAndKeepsTheText) {
    // A bus on which nothing can be started on demand, so no keyring answers.
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, noActivationConfig())) GTEST_SKIP() << "no private session bus: " << why.toStdString();
    // Clears any earlier message, so the one found below comes from this save.
    NotchModel::shared().setHUD(std::nullopt);
    FieldRow row(kKey, "API token", nullptr, d);
    show(row);
    QTest::keyClicks(row.field(), "s3cret");
    EXPECT_FALSE(save(row, false));
    ASSERT_TRUE(NotchModel::shared().hud().has_value());
    EXPECT_EQ(NotchModel::shared().hud()->text, FieldRow::saveFailedText());
    EXPECT_EQ(row.field()->text(), "s3cret");
    EXPECT_FALSE(d.contains(kKey)) << "no clear-text fallback";
}

TEST_F(SecretsReadable, PlainFieldsStoreEveryEdit) {
    d.set("weather.city", "Oslo");
    FieldRow row("weather.city", "City", nullptr, d);
    EXPECT_FALSE(row.secret());
    EXPECT_EQ(row.saveButton(), nullptr);
    row.show();
    EXPECT_EQ(row.field()->text(), "Oslo");
    row.field()->clear();
    // Created after clear(), so only the three typed letters are counted.
    QSignalSpy changes(&d, &Defaults::changed);
    QTest::keyClicks(row.field(), "Rio");
    EXPECT_EQ(d.string("weather.city"), "Rio");
    EXPECT_EQ(changes.count(), 3) << "R, Ri, Rio";
    // A token-like key with another case is a plain field.
    EXPECT_FALSE(FieldRow::isSecretKey("todoist.Token"));
    EXPECT_TRUE(FieldRow::isSecretKey("todoist.token"));
}
