#pragma once

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

// One picture on the desktop: a chosen image, or one of a chosen folder's, the next every half
// hour. Without a usable picture, a prompt to choose one.
class PhotoWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kKey = "widget.photoPath";
    static constexpr int kPeriod = 1800;
    // Larger files are not opened at all.
    static constexpr qint64 kMaxBytes = 64ll * 1024 * 1024;
    static constexpr auto kChooseTitle = "Choose Photo or Folder…";
    static constexpr auto kPanelMessage = "Pick a photo, or a folder to rotate through";

    static const QStringList& extensions();
    // The picture names of a folder, one level, sorted by their composed code points.
    static QStringList names(const QString& folder);
    // The file due at `secondsSince1970` for the path: the path itself unless it is a folder, else
    // the folder's name for this half hour. Empty for none.
    static QString due(const QString& path, qint64 secondsSince1970);
    // The image a regular file decodes to, scaled down to cover `fit` when given; null for none.
    static QImage load(const QString& file, QSize fit = {});
    // The picture for the path at this moment; null for none.
    static QImage pick(const QString& path, QSize fit = {});

    // Asks for a picture or a folder and stores the choice; a cancelled panel changes nothing.
    static void choose();
    // Stands in for the panel (tests): returns the chosen path, none when cancelled.
    static void setChooser(std::function<std::optional<QString>()> chooser);

    explicit PhotoWidget(QWidget* parent = nullptr);
    // Picks again (at the period, when the path changes).
    void refresh();
    bool showsImage() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }
    QWidget* prompt() const { return m_prompt; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QWidget* m_prompt;
    // What the shown image was decoded from, so an unchanged file is not decoded again.
    QString m_file;
    QDateTime m_modified;
    qint64 m_bytes = -1;
};
