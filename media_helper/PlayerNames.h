#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

// The MPRIS names on the bus and the connections that own them. Only an owner's signals count.
class PlayerNames {
public:
    // True for "org.mpris.MediaPlayer2.<something>".
    static bool isPlayerName(std::string_view name);

    // A NameOwnerChanged (or a first listing): an empty owner removes the name.
    // Returns true when the name is a player name.
    bool update(const std::string& name, const std::string& owner);
    bool isOwner(std::string_view uniqueName) const;
    // Each owning connection once, in name order.
    std::vector<std::string> owners() const;
    bool empty() const { return m_owners.empty(); }

private:
    std::map<std::string, std::string> m_owners; // well-known name -> unique name
};

} // namespace zorbel
