#pragma once

#include "ui/PaintCache.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

// The titled, rounded frame of every card on the header pages: an optional header row (the
// title with its symbol, a chevron when the card has an action) above the caller's content, on a
// faint white gradient with a hairline border.
class Card : public QWidget {
    Q_OBJECT
public:
    // How the content sits in the card: at the top, or taking all the height (for content that
    // pushes itself down with a stretch of its own).
    enum class Content { Top, Fill };

    explicit Card(std::optional<QString> title = std::nullopt, std::optional<QString> icon = std::nullopt,
                  std::function<void()> action = {}, Content content = Content::Top, QWidget* parent = nullptr);

    std::optional<QString> title() const { return m_title; }
    // The symbol before the title: "circle" when none is given.
    QString icon() const { return m_icon.value_or(QStringLiteral("circle")); }
    void setIcon(const QString& icon);
    bool hasAction() const { return bool(m_action); }
    // Where the caller puts the content; 6 px between its items unless changed.
    QVBoxLayout* content() const { return m_content; }
    // The header row's rectangle (empty without a title); all of it takes the click.
    QRect headerRect() const;

    static constexpr int kPadding = 16;
    static constexpr int kSpacing = 8;
    static constexpr double kRadius = 18;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_title;
    std::optional<QString> m_icon;
    std::function<void()> m_action;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_content;
    PaintCache m_background;
};
