#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QMimeData;

// One shelved file: its icon in a size × size frame and, above 40, its name cut in the middle.
// Dragging it carries the file's URL, a double click opens it, its menu opens, reveals, sends it to
// a phone, copies the path and takes it off the shelf (sending and removing through what the owner
// gives).
class FileTile : public QWidget {
    Q_OBJECT
public:
    FileTile(const QUrl& url, int size, QWidget* parent = nullptr);

    QUrl url() const { return m_url; }
    int iconSize() const { return m_size; }
    void setOnRemove(std::function<void()> remove) { m_onRemove = std::move(remove); }
    // "Send to Phone": without a sender, or with a reason it cannot send, the entry is disabled and
    // its tooltip gives the reason.
    void setOnSend(std::function<void()> send, const QString& unavailable) {
        m_onSend = std::move(send);
        m_sendUnavailable = unavailable;
    }
    bool showsName() const { return m_size > 40; }
    // The name as drawn (tests).
    QString shownName() const;
    // What a drag out of the tile carries.
    QMimeData* dragData() const;
    // The context menu's entries, dividers as empty strings.
    static QStringList menuEntries();
    void open() const;
    void reveal() const;
    void copyPath() const;

    static constexpr int kNamedWidth = 76;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QUrl m_url;
    int m_size;
    QPixmap m_icon;
    QPoint m_pressAt;
    std::function<void()> m_onRemove;
    std::function<void()> m_onSend;
    QString m_sendUnavailable;
};
