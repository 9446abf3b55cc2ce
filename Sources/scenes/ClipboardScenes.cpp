/*
 * Supplies two clipboard scenes: the island's clipboard tab and the standalone popup. The tab
 * scene writes a real image file into the history's image location, then fills the shared
 * clipboard with four clips, one of which refers to that file by name. The popup scene sets no
 * clips itself and shows whatever the shared clipboard holds. Several clean-up paths remove the
 * image file, and removing it twice does no harm because a missing file merely makes the call
 * return false.
 */
#include "scenes/SceneLists.h"

#include "clipboard/ClipHistory.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardPopupView.h"
#include "core/NotchModel.h"
#include "diagnostics/SnapshotWindow.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace Snapshot {

namespace {

constexpr const char* kSample = "snapshot-sample.png";

// The sample image is the run's own; it goes 2 s after the scene and, should the run end first,
// when the program exits.
struct SampleFile {
    // Empty until a sample has been written, which makes the destructor do nothing in a run
    // without one.
    QString path;
    ~SampleFile() {
        if (!path.isEmpty()) QFile::remove(path);
    }
};
SampleFile& sampleFile() {
    // A function-local static is created on first use and destroyed at normal program exit, which
    // is when its destructor removes the file.
    static SampleFile file;
    return file;
}

QImage programIcon() {
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull()) return icon.pixmap(128, 128).toImage();
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::gradient(Look::accent(), QRectF(0, 0, 128, 128)));
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    Symbols::draw(p, "rectangle.topthird.inset.filled", QRectF(0, 0, 128, 128), 64, Qt::white);
    return image;
}

void writeSample() {
    const QString path = ClipHistory::imagePath(QString::fromLatin1(kSample));
    // No usable path means no sample file; the clip that names it is still added to the list.
    if (path.isEmpty()) return;
    const QImage icon = programIcon();
    if (icon.isNull() || !icon.save(path, "PNG")) return;
    // Recorded only after the save succeeded, so the clean-up never targets a file this run did
    // not write.
    sampleFile().path = path;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { QFile::remove(sampleFile().path); });
    // The path is captured by value because the timer fires after this function has returned.
    QTimer::singleShot(2000, qApp, [path] { QFile::remove(path); });
}

// A clip here has either text or an image file name, with the other left as nullopt. Name and
// recognised text are optional extras that only the image clip uses.
Clip sampleClip(std::optional<QString> text, std::optional<QString> image, QString app, bool pinned,
                std::optional<QString> name = std::nullopt, std::optional<QString> ocr = std::nullopt) {
    Clip c;
    c.text = std::move(text);
    c.imageFile = std::move(image);
    c.app = std::move(app);
    c.pinned = pinned;
    c.name = std::move(name);
    c.ocr = std::move(ocr);
    return c;
}

void setSampleClips() {
    // The file has to be in place before the items go in, since the first clip refers to it by
    // name.
    writeSample();
    Clipboard::shared().setItems({
        sampleClip(std::nullopt, QString::fromLatin1(kSample), "com.apple.Preview", false, "Screenshot 12.33.56",
                   "Hello"),
        sampleClip("https://www.example.com/macbook-air/?utm_source=x", std::nullopt, "sample.browser", false),
        sampleClip("#5AC8FA", std::nullopt, "sample.designer", true),
        sampleClip("Meeting notes\nShip the notch build on Friday and send the stats card screenshots", std::nullopt,
                   "com.apple.Notes", false),
    });
}

// The popup on a light wash, 30 clear around it.
class PopupSheet : public QWidget {
public:
    PopupSheet() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(30, 30, 30, 30);
        auto* popup = new ClipboardPopupView([] {}, this);
        popup->setFixedSize(ClipboardPopupView::kWidth, ClipboardPopupView::kHeight);
        column->addWidget(popup, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Look::white(0.35)); }
};

} // namespace

QList<Scene> clipboardScenes() {
    return {
        {"55-clipboard",
         [](SnapshotWindow& w) {
             w.showIsland();
             setSampleClips();
             // An open header page is cleared before the tab is chosen, and the island opens last,
             // with its content already set.
             NotchModel::shared().setPage(std::nullopt);
             NotchModel::shared().setTab(Tab::Clipboard);
             NotchModel::shared().setOpen(true);
         }},
        {"55-clipboard-popup", [](SnapshotWindow& w) { w.setRoot(new PopupSheet); }},
    };
}

} // namespace Snapshot
