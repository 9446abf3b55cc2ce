#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// The files a reader of the user's folders must answer at once and harmlessly: cut short, far too
// large, of another type, not UTF-8, a pipe nobody writes to, a link to an endless device.
enum class Hostile { Truncated, Huge, Folder, InvalidUtf8, Fifo, LinkToZero };

struct HostileCase {
    Hostile kind;
    const char* name;
};

inline constexpr HostileCase kHostileCases[] = {
    {Hostile::Truncated, "truncated"}, {Hostile::Huge, "over the size limit"},
    {Hostile::Folder, "a folder"},     {Hostile::InvalidUtf8, "not UTF-8"},
    {Hostile::Fifo, "a pipe"},         {Hostile::LinkToZero, "a link to /dev/zero"},
};

// Puts the hostile form of `good` at `path`, replacing what was there. `huge` is the size of the
// large one, which takes no room: the file is sparse.
inline void putHostile(const QString& path, Hostile kind, const QByteArray& good, qint64 huge) {
    QFile::remove(path);
    QDir(path).removeRecursively();
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray name = QFile::encodeName(path);
    QFile f(path);
    switch (kind) {
    case Hostile::Truncated:
    case Hostile::InvalidUtf8: {
        const qsizetype half = good.size() / 2;
        const QByteArray bytes =
            kind == Hostile::Truncated ? good.left(half) : good.left(half) + "\xff\xfe\xc0" + good.mid(half);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
        return;
    }
    case Hostile::Huge:
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(good), good.size());
        ASSERT_TRUE(f.resize(huge));
        return;
    case Hostile::Folder: ASSERT_TRUE(QDir().mkpath(path + "/inside")); return;
    case Hostile::Fifo: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); return;
    case Hostile::LinkToZero: ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0); return;
    }
}
