#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Agenda;
class Defaults;
class QLocale;

// The calendar status item, shown while "calendar.menuBar" is on: a calendar icon (or today's
// date drawn as one) with the time until the next event, and a click that opens the month below
// it. The text is the label beside the icon where the tray host shows one, and the tooltip.
class CalendarMenu : public QObject {
    Q_OBJECT
public:
    // One icon in the desktop's tray, as the tray code makes it.
    class Item {
    public:
        virtual ~Item() = default;
        virtual void setImage(const QImage& image) = 0;
        virtual void setTitle(const QString& text) = 0;
        // Where the icon lies on the screen; empty when the tray does not say.
        virtual QRect geometry() const = 0;
        // What a click on the icon does.
        virtual void setClick(std::function<void()> click) = 0;
    };
    // Makes a tray icon; none while the desktop has no tray.
    using MakeItem = std::function<std::unique_ptr<Item>()>;
    // The month view shown in the popup.
    using MakeContent = std::function<QWidget*(QWidget* parent)>;
    struct Next {
        QString title;
        QDateTime start;
    };
    static constexpr int kPopupWidth = 364;
    static constexpr int kPopupHeight = 382;

    static CalendarMenu& shared();
    CalendarMenu(Agenda& agenda, Defaults& defaults, QObject* parent = nullptr);
    ~CalendarMenu() override;

    void setMakeItem(MakeItem make);
    void setMakeContent(MakeContent make);

    // Shows or removes the item to match "calendar.menuBar", then updates it.
    void sync();
    // Refreshes the item's image and the next event's text; nothing without an item.
    void update();
    // Closes the open month; otherwise reloads the agenda and opens it below the icon.
    void click();

    Item* item() const { return m_item.get(); }
    QWidget* popup() const { return m_popup; }
    // The month view the current item opens; none before an item was made.
    QWidget* content() const { return m_content; }

    // The item's text: " Title · in 1h 5m", the countdown alone without the title, " now" once it
    // started; empty with no event or one twelve hours or more away.
    static QString label(const std::optional<Next>& next, const QDateTime& now, bool showTitle);
    // Today's abbreviated month cut out of a band over the day number, 18 × 16 points at `scale`
    // pixels a point, in `ink`.
    static QImage dateIcon(const QDate& today, const QLocale& locale, const QColor& ink, double scale = 2);
    // Today's, in the tray's ink.
    static QImage dateIcon();
    // An icon drawn in a square, as trays show icons.
    static QImage square(const QImage& icon);
    // Where the popup's top left goes: centred below the icon (above it when the icon is at the
    // bottom of the screen), at the pointer when the tray gives no place; kept on the screen.
    static QPoint popupPosition(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& screen);

private:
    CalendarMenu();
    QImage image() const;

    Agenda& m_agenda;
    Defaults& m_defaults;
    MakeItem m_make;
    MakeContent m_makeContent;
    std::unique_ptr<Item> m_item;
    QWidget* m_popup;
    QPointer<QWidget> m_content;
    bool m_saidNoTray = false;
};
