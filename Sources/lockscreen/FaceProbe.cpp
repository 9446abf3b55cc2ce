#include "lockscreen/FaceProbe.h"

namespace FaceProbe {

QString run(double) { return QStringLiteral("Face probe is not available yet.\n"); }

} // namespace FaceProbe
