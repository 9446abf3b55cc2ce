#pragma once

#include "lockscreen/FacePrints.h"
#include "lockscreen/FaceScan.h"

#include <QString>
#include <QStringList>
#include <optional>

class FrameSource;

// The "--face-probe" mode: runs the camera for a while and reports per-frame face measurements,
// one line per analysed frame under the header "t faces enroll prev first yaw,pitch".
namespace FaceProbe {

// The table as frames come: the time, the face widths, the print's distance to the stored prints,
// to the previous print and to the first print. There are no face angles: "nan" stands for them.
class Table {
public:
    explicit Table(QList<FacePrints::Print> stored) : m_stored(std::move(stored)) {}
    void add(double seconds, const FaceScan::Result& frame);
    // The header, every line and a final line feed.
    QString report() const;

private:
    QList<FacePrints::Print> m_stored;
    std::optional<FacePrints::Print> m_first, m_prev;
    QStringList m_lines;
};

// Probes the camera for that long with the stored prints; "no camera" alone without one.
QString run(double seconds);
// The same over any source of frames and reference prints.
QString run(double seconds, FrameSource& source, const QList<FacePrints::Print>& stored);

} // namespace FaceProbe
