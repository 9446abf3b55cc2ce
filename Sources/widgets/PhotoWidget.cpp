/*
 * Shows one photo, either a chosen file or the one whose turn it is in a chosen folder, and offers
 * a button to choose while there is no picture. The choice lives in Defaults: choose() writes it,
 * and the change signal brings every widget to refresh(), as does a timer. There due() turns the
 * path and the clock into a file name, load() decodes it, and paintEvent() draws the stored image
 * without touching the disk.
 */
#include "widgets/PhotoWidget.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "widgets/DesktopWidget.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One slot for the whole program, created at first use. While it holds a function, choose() calls
// that and opens no dialog.
std::function<std::optional<QString>()>& chooser() {
    static std::function<std::optional<QString>()> c;
    return c;
}

// The panel accepts a folder as well as a file: confirming with a folder selected takes it.
class PhotoDialog : public QFileDialog {
public:
    PhotoDialog() : QFileDialog(nullptr, QString()) {
        // The override of accept() below depends on Qt's own dialog; a platform panel decides for
        // itself what its button may confirm.
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::ExistingFile);
        setNameFilter(QStringLiteral("Images (*.jpg *.jpeg *.png *.heic *.gif *.tiff *.webp *.JPG *.JPEG *.PNG "
                                     "*.HEIC *.GIF *.TIFF *.WEBP)"));
        // The panel has no message line of its own: the title carries it.
        setWindowTitle(QString::fromUtf8(PhotoWidget::kPanelMessage));
    }
    // In this file mode the base class answers a folder by opening it and keeping the dialog up.
    // Finishing through done() skips that, and the folder is remembered for chosen().
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && QFileInfo(files.first()).isDir()) {
            m_folder = files.first();
            done(QDialog::Accepted);
            return;
        }
        QFileDialog::accept();
    }
    QString chosen() const {
        if (!m_folder.isEmpty()) return m_folder;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    }

private:
    QString m_folder;
};

} // namespace

const QStringList& PhotoWidget::extensions() {
    static const QStringList list{"jpg", "jpeg", "png", "heic", "gif", "tiff", "webp"};
    return list;
}

// Judges by the suffix alone, without opening a file: "A.JPG" is kept, a name without a dot is
// not.
QStringList PhotoWidget::names(const QString& folder) {
    QStringList kept;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) continue;
        if (extensions().contains(name.mid(dot + 1).toLower())) kept << name;
    }
    // Orders by code point after composing accents, so the order depends neither on the locale nor
    // on how the file system stores an accent: "B.png" comes before "a.png". due() picks by
    // position, so the order must be the same on each call.
    std::sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) {
        const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    return kept;
}

QString PhotoWidget::due(const QString& path, qint64 secondsSince1970) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (!info.isDir()) return path;
    const QStringList list = names(path);
    if (list.isEmpty()) return {};
    // Rounds down for times before 1970 as well, where plain division would round towards zero.
    // Were the period 10, second -1 would give (-1 - 10 + 1) / 10 = -1 and not 0, so no period is
    // twice as long.
    const qint64 periods =
        secondsSince1970 >= 0 ? secondsSince1970 / kPeriod : (secondsSince1970 - kPeriod + 1) / kPeriod;
    // Brings a negative remainder back into range: with 3 names, period 7 gives 1 and period -1
    // gives (-1 + 3) % 3 = 2. Adding or removing a photo can change the pick within a period.
    const qint64 index = ((periods % list.size()) + list.size()) % list.size();
    return QDir(path).filePath(list.at(index));
}

QImage PhotoWidget::load(const QString& file, QSize fit) {
    // Only a regular file: a pipe or a device would block or never end.
    QByteArray bytes = ReadFile::bytes(file, kMaxBytes);
    if (bytes.isEmpty()) return {};
    // The limit, in megabytes, holds for every image reader in the process, so a static sets it
    // just once. An image that would need more memory fails to decode and comes back null.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(256);
        return true;
    }();
    Q_UNUSED(limited);
    // The buffer refers to the bytes without copying them, so they must outlive the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Taken from the header without decoding, and before any rotation that the automatic transform
    // applies.
    const QSize full = reader.size();
    // Scales while decoding, which saves memory on large photos: 4000 by 2000 for a fit of 170 by
    // 170 becomes 340 by 170, still covering it. A photo that is no larger on either one of the
    // sides is read at full size, so nothing is enlarged here.
    if (fit.isValid() && full.isValid() && full.width() > fit.width() && full.height() > fit.height())
        reader.setScaledSize(full.scaled(fit, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

// The same two steps as refresh(), but decoding anew on every call.
QImage PhotoWidget::pick(const QString& path, QSize fit) {
    return load(due(path, Clock::current().now().toSecsSinceEpoch()), fit);
}

void PhotoWidget::setChooser(std::function<std::optional<QString>()> c) { chooser() = std::move(c); }

void PhotoWidget::choose() {
    std::optional<QString> chosen;
    if (chooser()) {
        chosen = chooser()();
    } else {
        PhotoDialog dialog;
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog.raise();
        dialog.activateWindow();
        if (dialog.exec() == QDialog::Accepted && !dialog.chosen().isEmpty()) chosen = dialog.chosen();
    }
    // Cancelling leaves the earlier choice in place. No widget is refreshed from here; the
    // connection to the change signal does that.
    if (chosen) Defaults::shared().set(QLatin1String(kKey), *chosen);
}

PhotoWidget::PhotoWidget(QWidget* parent) : QWidget(parent), m_prompt(new QWidget(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_prompt);
    auto* column = new QVBoxLayout(m_prompt);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(
        new SymbolView(QStringLiteral("photo.on.rectangle.angled"), 28, Look::secondaryText(), QSize(40, 34), m_prompt),
        0, Qt::AlignHCenter);
    // The column fills the widget edge to edge: the title needs nearly all of its 170 px, in the
    // island's own type (the desktop's default face is wider).
    column->setContentsMargins(0, 8, 0, 8);
    m_prompt->setFont(Look::font(12));
    auto* button = new IslandButton(QString::fromUtf8(kChooseTitle), Look::white(0.13), m_prompt);
    // Cut short on a narrower widget rather than running past its edges.
    button->setMaximumWidth(170);
    connect(button, &QAbstractButton::clicked, this, [] { PhotoWidget::choose(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kKey)) refresh();
    });
    auto* timer = new QTimer(this);
    // The period is in seconds, the timer counts milliseconds. As due() divides by the same
    // period, a folder moves on by about one photo a tick.
    timer->setInterval(kPeriod * 1000);
    connect(timer, &QTimer::timeout, this, &PhotoWidget::refresh);
    timer->start();
    refresh();
}

void PhotoWidget::refresh() {
    const QString path = Defaults::shared().stringOr(QLatin1String(kKey), QString());
    const QString file = due(path, Clock::current().now().toSecsSinceEpoch());
    const QFileInfo info(file);
    const QDateTime modified = file.isEmpty() ? QDateTime() : info.lastModified();
    const qint64 bytes = file.isEmpty() ? -1 : info.size();
    // Time and size catch a file replaced under the same name. Without a file the branch is taken
    // each time, so the previous picture is not kept.
    if (file.isEmpty() || file != m_file || modified != m_modified || bytes != m_bytes) {
        // Decoded at the window's size, which is fixed.
        const QSize fit = QSize(170, 170) * devicePixelRatioF();
        m_image = load(file, fit);
        // Remembered even when decoding failed, so a broken file is not read again at each tick,
        // only once it changes.
        m_file = file;
        m_modified = modified;
        m_bytes = bytes;
    }
    // Appears for a file that cannot be decoded as well as for no choice at all, so the user can
    // always choose another.
    m_prompt->setVisible(m_image.isNull());
    update();
}

void PhotoWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull()) {
        DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), DesktopWidget::kCorner, DesktopWidget::kCorner);
    p.setClipPath(clip);
    // Fills the widget, keeping the aspect, cropped at the edges.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // The overflow is split evenly: a 400 by 200 image in a 170 by 170 widget is drawn 340 wide
    // from x = -85, which crops 85 on the left and on the right.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    p.drawImage(target, m_image);
}
