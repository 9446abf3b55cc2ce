// The keyring module: Keyring's calls over libsecret (Keyring.cpp, built beside this file into a
// shared library of its own) behind KeyringTable.
#include "platform/session/KeyringModule.h"
#include "platform/base/EngineModule.h"
#include "platform/session/Keyring.h"

namespace {

const KeyringTable kTable{&Keyring::get, &Keyring::getSecret, &Keyring::foreign,
                          &Keyring::set, &Keyring::setSecret, &Keyring::lastStatus};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == KeyringTable::kVersion ? &kTable : nullptr; }
