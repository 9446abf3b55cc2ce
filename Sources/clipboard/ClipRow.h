#pragma once

#include "clipboard/Clip.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class SymbolButton;
class QAbstractButton;

// One clip of the clipboard list: kind badge, preview, title and subtitle, the source
// application's icon and an optional position number; action buttons while the pointer is over
// it. A click pastes (with `done`) or copies the clip. Rows are recycled by the list, so
// everything shown is derived from the clip handed to `setClip`.
class ClipRow : public QWidget {
    Q_OBJECT
public:
    struct Kind {
        QString name;
        QString icon;
        QColor tint;
        bool operator==(const Kind&) const = default;
    };
    // One hover action: its symbol and tooltip.
    struct Action {
        QString icon;
        QString tip;
        bool operator==(const Action&) const = default;
    };

    static Kind kind(const Clip& clip);
    static bool isEmail(const Clip& clip);
    static QStringList lines(const Clip& clip);
    static QString title(const Clip& clip);
    static QString subtitle(const Clip& clip);
    // The hover buttons for the clip in order, under the current "clipboard.trackingLinks".
    static QList<Action> actions(const Clip& clip);

    explicit ClipRow(QWidget* parent = nullptr);

    void setClip(const Clip& clip, std::optional<int> number);
    void setDone(std::function<void()> done) { m_done = std::move(done); }
    const Clip& clip() const { return m_clip; }
    std::optional<int> number() const { return m_number; }
    bool hover() const { return m_hover; }
    void setHover(bool on);
    // The visible hover buttons, left to right (tests).
    QList<SymbolButton*> actionButtons() const;
    // The "TEXT" button of an image with recognised text; null otherwise.
    QAbstractButton* textBadge() const;
    // Whether the row draws the source application's icon.
    bool showsAppIcon() const { return !m_appIcon.isNull(); }
    // What a click does: pastes with `done`, else copies and says "Copied".
    void activate();
    // The context menu's entries, dividers as empty strings.
    QStringList menuEntries() const;

    static constexpr int kHeight = 58;

    QSize sizeHint() const override { return {340, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildButtons();
    void layoutChildren();
    void runAction(const QString& icon);
    void copyRecognised();
    // Where the texts start and where the trailing items (buttons, icon, number) begin.
    double textLeft() const;
    double trailingLeft() const;

    Clip m_clip;
    std::optional<int> m_number;
    std::function<void()> m_done;
    bool m_hover = false;
    QImage m_appIcon;
    std::optional<QImage> m_thumb; // read once per clip shown
    QList<SymbolButton*> m_buttons;
    QAbstractButton* m_textBadge = nullptr;
};
