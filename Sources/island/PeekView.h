#pragma once

#include "core/NotchModel.h"

#include <QPointer>
#include <QWidget>

struct IslandPill;

// The hover peek of the closed island: the view the peeked activity's feature lends, filling the
// peek, with the closed pill's row handed to it should it show one.
class PeekView : public QWidget {
    Q_OBJECT
public:
    PeekView(NotchModel& model, const IslandPill& pill, QWidget* parent = nullptr);
    Activity::Kind kind() const { return m_kind; }
    // The feature's view.
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Activity::Kind m_kind;
    QPointer<QWidget> m_content;
};
