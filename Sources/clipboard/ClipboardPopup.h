#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class ClipboardPopupView;

// The compact clipboard history dropped below the clipboard's status icon. It takes the keyboard
// while shown: Escape closes it, the digits 1 to 9 paste a clip (with "clipboard.pasteNumbers"),
// and a click anywhere else closes it.
class ClipboardPopup : public QObject {
    Q_OBJECT
public:
    static ClipboardPopup& shared();

    // Shows the popup below the icon's rectangle (global coordinates). Trays that do not tell
    // where their icon is give an empty rectangle: the popup then opens at the pointer.
    void show(const QRect& anchor);
    void close();
    void toggle(const QRect& anchor);
    bool isShown() const;
    QWidget* panel() const;

    // Where the popup goes for an icon at `anchor` on a screen whose free area is `visible`:
    // centred below it, kept 8 inside the left and right edges (the right one wins); above the
    // icon when the tray is at the bottom and there is no room below.
    static QRect frameFor(const QRect& anchor, const QRect& visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ClipboardPopupView> m_panel;
};
