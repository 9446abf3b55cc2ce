#pragma once

#include <QDateTime>
#include <QString>

// The face-unlock log, "log.txt" in the "FaceUnlock" support folder: one line per event, the UTC
// time in ISO 8601, a blank and the message. Never a password: callers say only whether one is
// held. Private to the user from creation; failures to write are ignored.
namespace FaceLog {

// Over this many bytes the file is cut to its last kKeepBytes (the cut may fall inside a line)
// before the next line is appended.
constexpr qsizetype kTrimAbove = 100000;
constexpr qsizetype kKeepBytes = 50000;

QString defaultPath();
void append(const QString& message, const QDateTime& at, const QString& path = defaultPath());

} // namespace FaceLog
