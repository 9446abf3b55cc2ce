#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// A small tmpfs mounted for one test on a fresh temporary folder, or the reason this machine
// cannot give one (the test then skips saying so). Unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(const char* options = "size=64k,mode=0700") {
        if (::geteuid() != 0) {
            m_problem = "mounting a tmpfs needs root";
            return;
        }
        if (::mount("tmpfs", where().constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
            m_problem = std::string("a tmpfs could not be mounted: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(where().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool remountReadOnly() {
        return ::mount("tmpfs", where().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) ==
               0;
    }
    // Writes a filler file until the disk has no room left.
    void fill() {
        QFile filler(path() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {}
    }
    const std::string& problem() const { return m_problem; }
    QString path() const { return m_dir.path(); }

private:
    QByteArray where() const { return QFile::encodeName(m_dir.path()); }

    QTemporaryDir m_dir;
    bool m_mounted = false;
    std::string m_problem;
};
