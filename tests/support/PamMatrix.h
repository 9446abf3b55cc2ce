#pragma once

#include <QString>
#include <QTemporaryDir>

// A PAM configuration folder of our own with a "lumbra" service checked by pam_wrapper's
// pam_matrix module against a password file of the test's making, so no real account is asked.
// `delayMs` runs a sleep before the check, as pam_unix waits after a wrong password.
class PamMatrix {
public:
    // False when libpam-wrapper's pam_matrix is not installed.
    bool start(const QString& password, int delayMs = 0);
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
