#pragma once

#include "platform/files/Defaults.h"
#include "settings/AppMenu.h"

#include <QMainWindow>
#include <QRect>
#include <optional>

class SettingsState;
class SettingsView;

// The settings window: an ordinary top-level window with a taskbar entry and the menu bar, whose
// content is the settings view, 700 × 697 at first. Its frame is saved when it hides or the
// program quits and put back when it is made; a frame at the origin, or one no connected screen
// shows any part of, is centred on the primary screen. Closing only hides it.
class SettingsMainWindow : public QMainWindow {
    Q_OBJECT
public:
    SettingsMainWindow(SettingsState& state, Defaults& store, const AppMenu::Handlers& handlers,
                       QWidget* parent = nullptr);

    SettingsView* view() const { return m_view; }
    // Titles the window after the shown pane, "Settings" when no pane has its id.
    void retitle();
    static QString titleFor(const QString& paneID);

    static constexpr QSize kContentSize{700, 697};
    // The Defaults key the frame is kept under, and its text form "x,y,width,height".
    static inline const QString kFrameKey = QStringLiteral("frame.ZorbelSettings");
    static QString frameText(const QRect& frame);
    static std::optional<QRect> parseFrame(const QString& text);
    // Where the window opens: the saved frame, or the default size at the origin; centred on the
    // primary screen's free area when at the origin or off every screen (top-left kept on it).
    static QRect placement(const std::optional<QRect>& saved, QSize size, const QList<QRect>& screens,
                           const QRect& primary);
    // Keeps the frame, unless the window is drawn off screen only.
    void saveFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SettingsState& m_state;
    Defaults& m_store;
    SettingsView* m_view;
};
