// `torka screen social` and `torka screen friends`: the lobby on its social tab, on the remembered
// sub-tab (social) or on the friends tab with its rows from the server's "GetFriendsInfo" (friends).
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class SocialUI;

class SocialScreen : public LobbyScreen
{
public:
    SocialScreen(const ScreenArgs& args, bool friendsTab);

    // The lobby's start-up, then its social tab made the active one (and the friends tab selected, or the
    // sub-tab at --tab's position), the shared generator seeded with --seed (default 1).
    void Open(ScreenRunner& runner) override;
    // "SelectTab=N" as the sub-tab buttons give it; the lobby's others.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the page's keys ("Social", with "ActiveTab" the entered sub-tab's kind), the
    // friends tab's ("FriendTab", null before the first account update), its rows in their order
    // ("Friends"), the recommendation rows shown ("Recommendations") and the invitation slots
    // ("InviteSlots"); the corps search tab's ("CorpsSearchTab", its rows "CorpsSearchRows") and the corps
    // creation tab's ("CorpsGenerateTab") once made.
    boost::json::object Values() const override;

private:
    SocialUI* Page() const;

    bool mFriendsTab;
    std::optional<int32_t> mSeed;
    // --tab: the sub-tab position opened.
    std::optional<int32_t> mTab;
};

}  // namespace Torka
