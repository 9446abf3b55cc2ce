#include "selftest/CheckLists.h"

#include "platform/files/SaveFile.h"
#include "widgets/PhotoWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

namespace Checks {

namespace {

// A folder with a real picture and a text file beside it: the folder and the picture each give an
// image, the empty path none.
bool photoPicks() {
    const QString folder =
        QDir::temp().filePath(QStringLiteral("zorbel-photos-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    const QString picture = QDir(folder).filePath(QStringLiteral("a.png"));
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(picture, "PNG");
    SaveFile::write(QDir(folder).filePath(QStringLiteral("notes.txt")), "not an image");
    const bool ok = !PhotoWidget::pick(folder).isNull() && PhotoWidget::pick(QString()).isNull() &&
                    !PhotoWidget::pick(picture).isNull();
    QDir(folder).removeRecursively();
    return ok;
}

} // namespace

QList<Check> photoWidgetChecks() { return {Check::that("photo widget picks from a folder or file", photoPicks)}; }

} // namespace Checks
