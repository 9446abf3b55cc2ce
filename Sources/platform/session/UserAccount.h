#pragma once

#include <QString>

// Who runs the program, as the password database knows them.
namespace UserAccount {

// The first comma-separated field of the account's comment (GECOS) when it holds anything, else the
// login name; empty only when the database has no entry and $USER is unset.
QString fullName();

// The same choice from the two fields as the database gives them.
QString fullName(const QString& gecos, const QString& login);

} // namespace UserAccount
