#pragma once

#include "platform/files/Defaults.h"
#include "ui/StyledButton.h"

#include <QPointer>
#include <QStringList>

class QMenu;
class QPainter;

// The menu picker of a picker row: shows the stored option and offers every option, in table
// order and verbatim, in a menu; choosing one stores exactly its text. A stored value that is no
// option is shown as it is and never rewritten by the control.
class PickerControl : public StyledButton {
    Q_OBJECT
public:
    PickerControl(const QString& key, const QStringList& options, const QString& fallback, QWidget* parent = nullptr,
                  Defaults& store = Defaults::shared());

    QString key() const { return m_key; }
    QStringList options() const { return m_options; }
    QString value() const;
    // The menu of the options, the current one checked; a click shows it below the control.
    QMenu* buildMenu();
    QMenu* menu() const;
    // Stores the option, as choosing it in the menu does.
    void choose(const QString& option);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 22;

    // The control's face with a text, and the width that fits the widest of the texts; menus of
    // their own (the display picker) share them.
    static void paintFace(QPainter& painter, const QRect& rect, const QString& text, const Look::ButtonState& state);
    static int faceWidth(const QStringList& texts);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QString m_key;
    QStringList m_options;
    QString m_fallback;
    Defaults& m_store;
    QPointer<QMenu> m_menu;
};
