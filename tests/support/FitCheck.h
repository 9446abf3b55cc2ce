#pragma once

// What a laid-out view on screen cuts: a shown child that lies outside its parent, and a text
// drawn shorter than it is (a line cut with "…", a wrapped block or label taller than its room, a
// label or button narrower than its text). Scroll areas' contents may be larger than their
// viewport; windows of their own are not children. Each fault names the widget's path.
#include "ui/IslandButton.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace FitCheck {

// True where a cut is meant (a title that may be long by nature); the widget and its text.
using Allowed = std::function<bool(const QWidget*, const QString&)>;

inline QString path(const QWidget* w, const QWidget* root) {
    QStringList parts;
    for (const QWidget* at = w; at && at != root; at = at->parentWidget())
        parts.prepend(QString::fromLatin1(at->metaObject()->className()) +
                      (at->objectName().isEmpty() ? QString() : "#" + at->objectName()));
    return parts.join('/');
}

// The text a widget draws shortened, or none.
inline std::optional<QString> cutText(const QWidget* w) {
    if (const auto* line = qobject_cast<const TextLine*>(w))
        return line->shownText() != line->text() ? std::optional(line->text()) : std::nullopt;
    if (const auto* block = qobject_cast<const TextBlock*>(w))
        return block->heightForWidth(block->width()) > block->height() + 1 ? std::optional(block->text())
                                                                           : std::nullopt;
    if (const auto* button = qobject_cast<const IslandButton*>(w))
        return !button->text().isEmpty() && button->width() < button->sizeHint().width() - 1
                   ? std::optional(button->text())
                   : std::nullopt;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return std::nullopt;
        const QRect room = label->contentsRect();
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height() + 1 ? std::optional(label->text())
                                                                               : std::nullopt;
        const QFontMetricsF fm(label->font());
        double widest = 0;
        for (const QString& l : label->text().split('\n')) widest = std::max(widest, fm.horizontalAdvance(l));
        return widest > room.width() + 1 ? std::optional(label->text()) : std::nullopt;
    }
    return std::nullopt;
}

inline void walk(const QWidget* root, const QWidget* w, const Allowed& allowed, QStringList& faults) {
    for (const QObject* o : w->children()) {
        const auto* child = qobject_cast<const QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisibleTo(root)) continue;
        const bool scrolled = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) &&
                              static_cast<const QAbstractScrollArea*>(w->parentWidget())->viewport() == w;
        if (!scrolled && !child->size().isEmpty() && !w->rect().contains(child->geometry()))
            faults << QString("%1 lies outside its parent (%2,%3 %4×%5 in %6×%7)")
                          .arg(path(child, root))
                          .arg(child->x())
                          .arg(child->y())
                          .arg(child->width())
                          .arg(child->height())
                          .arg(w->width())
                          .arg(w->height());
        if (const auto text = cutText(child); text && !(allowed && allowed(child, *text)))
            faults << QString("%1 cuts \"%2\" (%3×%4)")
                          .arg(path(child, root), *text)
                          .arg(child->width())
                          .arg(child->height());
        walk(root, child, allowed, faults);
    }
}

// Every fault under the root, in tree order.
inline QStringList faults(const QWidget* root, const Allowed& allowed = {}) {
    QStringList out;
    walk(root, root, allowed, out);
    return out;
}

} // namespace FitCheck
