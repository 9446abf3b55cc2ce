#pragma once

#include "home/HomeControls.h"
#include "ui/StyledButton.h"

class Spinner;

// One Home scene: its symbol on a round badge over its name, on a faint rounded card. A click runs
// the Shortcut through the runner; while it runs the badge fills with the scene colour and spins.
class HomeTile : public StyledButton {
    Q_OBJECT
public:
    HomeTile(const QString& name, bool compact, SceneRunner& runner, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    bool compact() const { return m_compact; }
    SceneLook look() const { return m_look; }
    bool runningShown() const;
    // The badge's square, where the symbol or the spinner sits.
    QRect badgeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void showRunning();
    int padding() const { return m_compact ? 8 : 12; }
    int spacing() const { return m_compact ? 4 : 10; }
    int badge() const { return m_compact ? 26 : 34; }
    int minHeight() const { return m_compact ? 64 : 92; }
    QFont nameFont() const;
    int nameHeight(int width) const;

    QString m_name;
    bool m_compact;
    SceneRunner& m_runner;
    SceneLook m_look;
    Spinner* m_spinner;
};
