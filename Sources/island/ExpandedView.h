#pragma once

#include "core/NotchModel.h"
#include "media/CallBar.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class Header;

// The open panel below the notch: the header row, the bar of a call in progress and the body, which
// is the header page the model shows or else the current tab's view. It sets the panel's paddings
// and white text; capsule buttons inside take IslandButton's default tint, white at 0.13.
class ExpandedView : public QWidget {
    Q_OBJECT
public:
    explicit ExpandedView(NotchModel& model = NotchModel::shared(), Calls& calls = Calls::shared(),
                          QWidget* parent = nullptr);

    Header* header() const { return m_header; }
    CallBar* callBar() const { return m_callBar; }
    // The header page or the tab's content.
    QWidget* body() const { return m_body; }

    static constexpr int kSpacing = 14;
    static constexpr double kSidePadding = 32;
    static constexpr int kBottomPadding = 22;

private:
    void syncMargins();
    void syncCallBar();
    void syncBody();

    NotchModel& m_model;
    Calls& m_calls;
    QVBoxLayout* m_layout;
    Header* m_header;
    QPointer<CallBar> m_callBar;
    QPointer<QWidget> m_body;
    // What the body shows: a page, or the tab when no page is shown.
    std::optional<HeaderPage> m_bodyPage;
    std::optional<Tab> m_bodyTab;
};
