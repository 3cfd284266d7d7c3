// `torka screen corps-detail --corps ID`: the corps detail popup of one corps over the lobby, as a search
// row or the corps home tab opens it, with its document from the server's "RequestCorpsData".
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <string>

namespace Torka {

class CorpsDetailInfoPopupUI;

class CorpsDetailScreen : public LobbyScreen
{
public:
    explicit CorpsDetailScreen(const ScreenArgs& args);

    // The lobby, then the popup of the corps under the lobby's node.
    void Open(ScreenRunner& runner) override;
    // "ShowMemberProfile=ID" and "WatchBattle=ID" press that member's row buttons; the lobby's others
    // (the popup's and an open profile's buttons are pressed by their actions).
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the popup's keys ("CorpsDetail", null once it has closed), its member rows in
    // their shown order ("Members", each with its "AccountId") and an open profile's keys ("Profile").
    boost::json::object Values() const override;

private:
    CorpsDetailInfoPopupUI* Popup() const;

    std::string mCorpsId;
};

}  // namespace Torka
