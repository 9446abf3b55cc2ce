#pragma once

#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// One entry of a header menu: a title beside a symbol, a section title, or a divider.
struct HeaderMenuEntry {
    enum class Kind { Action, Section, Divider };
    Kind kind = Kind::Action;
    QString title;
    QString symbol;
    std::function<void()> action;

    static HeaderMenuEntry item(QString title, QString symbol, std::function<void()> action) {
        return {Kind::Action, std::move(title), std::move(symbol), std::move(action)};
    }
    static HeaderMenuEntry section(QString title) { return {Kind::Section, std::move(title), {}, {}}; }
    static HeaderMenuEntry divider() { return {Kind::Divider, {}, {}, {}}; }
};

namespace HeaderMenu {
// Builds the dark menu of the entries and shows it below the anchor until it closes. The island
// counts as busy while it is open, so the panel does not collapse under it.
void exec(const QList<HeaderMenuEntry>& entries, QWidget* anchor);
// The menu of the entries (tests look at it without showing it).
QMenu* build(const QList<HeaderMenuEntry>& entries, QWidget* parent);
} // namespace HeaderMenu
