#include "platform/session/LoginPassword.h"

#include <QByteArray>

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <string.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex& configLock() {
    static std::mutex m;
    return m;
}
QByteArray& configDir() {
    static QByteArray d;
    return d;
}

// The login name of the real user, from the password database: not $USER, which anyone can set.
QByteArray loginName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name) return {};
    return QByteArray(found->pw_name);
}

// Answers every hidden prompt with the password and every visible one with nothing; PAM frees the
// answers, so the copies are made with malloc and wiped by the module that reads them (pam_unix
// does; any left over are the modules' to drop).
int converse(int count, const pam_message** messages, pam_response** responses, void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    const auto* password = static_cast<const Secret*>(data);
    auto* answers = static_cast<pam_response*>(std::calloc(size_t(count), sizeof(pam_response)));
    if (!answers) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const int style = messages[i]->msg_style;
        if (style == PAM_PROMPT_ECHO_OFF) {
            char* copy = static_cast<char*>(std::malloc(password->size() + 1));
            if (!copy) {
                for (int k = 0; k < i; ++k)
                    if (answers[k].resp) {
                        explicit_bzero(answers[k].resp, std::strlen(answers[k].resp));
                        std::free(answers[k].resp);
                    }
                std::free(answers);
                return PAM_BUF_ERR;
            }
            std::memcpy(copy, password->data(), password->size());
            copy[password->size()] = '\0';
            answers[i].resp = copy;
        } else if (style == PAM_PROMPT_ECHO_ON) {
            // A visible prompt would ask for something else (a user name, a token code): no answer.
            answers[i].resp = static_cast<char*>(std::calloc(1, 1));
        }
    }
    *responses = answers;
    return PAM_SUCCESS;
}

} // namespace

namespace LoginPassword {

void setConfigDir(const QString& dir) {
    std::lock_guard<std::mutex> hold(configLock());
    configDir() = dir.toLocal8Bit();
}

Verdict check(const Secret& password) {
    const QByteArray user = loginName();
    if (user.isEmpty()) return Verdict::Unavailable;
    // A password with a NUL byte could never be typed whole; PAM would see only its start.
    if (password.isEmpty() || std::memchr(password.data(), 0, password.size())) return Verdict::Rejected;
    QByteArray dir;
    {
        std::lock_guard<std::mutex> hold(configLock());
        dir = configDir();
    }
    const pam_conv conversation{converse, const_cast<Secret*>(&password)};
    pam_handle_t* handle = nullptr;
    int rc = dir.isEmpty() ? pam_start("lumbra", user.constData(), &conversation, &handle)
                           : pam_start_confdir("lumbra", user.constData(), &conversation, dir.constData(), &handle);
    if (rc != PAM_SUCCESS) {
        if (handle) pam_end(handle, rc);
        return Verdict::Unavailable;
    }
    // Silent: no module may print to our terminal.
    rc = pam_authenticate(handle, PAM_SILENT);
    pam_end(handle, rc);
    switch (rc) {
    case PAM_SUCCESS: return Verdict::Accepted;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_CRED_INSUFFICIENT:
    case PAM_PERM_DENIED: return Verdict::Rejected;
    default: return Verdict::Unavailable;
    }
}

} // namespace LoginPassword
