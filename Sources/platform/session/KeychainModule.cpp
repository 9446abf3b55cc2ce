// The keyring module: Keychain's calls over libsecret (Keychain.cpp, built beside this file into a
// shared library of its own) behind KeychainTable.
#include "platform/session/KeychainModule.h"
#include "platform/base/EngineModule.h"
#include "platform/session/Keychain.h"

namespace {

const KeychainTable kTable{&Keychain::get, &Keychain::getSecret, &Keychain::foreign,
                           &Keychain::set, &Keychain::setSecret, &Keychain::lastStatus};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == KeychainTable::kVersion ? &kTable : nullptr; }
