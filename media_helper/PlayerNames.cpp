/*
 * Keeps a map from player names to the connections that own them, fed one name at a time through
 * update and read back as owners to query or senders to check.
 */
#include "media_helper/PlayerNames.h"

#include <algorithm>

namespace zorbel {

namespace {
constexpr std::string_view kPrefix = "org.mpris.MediaPlayer2.";
}

bool PlayerNames::isPlayerName(std::string_view name) {
    return name.size() > kPrefix.size() && name.substr(0, kPrefix.size()) == kPrefix;
}

bool PlayerNames::update(const std::string& name, const std::string& owner) {
    if (!isPlayerName(name)) return false;
    if (owner.empty())
        m_owners.erase(name);
    else
        m_owners[name] = owner;
    return true;
}

bool PlayerNames::isOwner(std::string_view uniqueName) const {
    if (uniqueName.empty()) return false;
    return std::any_of(m_owners.begin(), m_owners.end(), [&](const auto& kv) { return kv.second == uniqueName; });
}

std::vector<std::string> PlayerNames::owners() const {
    std::vector<std::string> out;
    // One connection may own several player names; without the search it would be listed once per
    // name.
    for (const auto& [name, owner] : m_owners)
        if (std::find(out.begin(), out.end(), owner) == out.end()) out.push_back(owner);
    return out;
}

} // namespace zorbel
