// The lobby's social page (lobby tab Corps): three sub-tabs side by side, the friends tab first and two
// corps tabs that depend on whether the player has a corps in the current faction. Each tab object is
// made once and kept; the page switches between them, remembers the last position on the device, passes
// account updates, language changes and resets on, tells of an expulsion from a corps once, and fits its
// widgets to a notched screen. It is the lobby room's social screens while it lives.
#pragma once

#include "Scripts/Room/LobbyScreens.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Social/SocialTab.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CorpsInfoTab;

class SocialUI : public Host::Cloneable<SocialUI, LobbyTabPage>, public ISocialScreens
{
public:
    L_UI_LAYER(SocialUI)

    static constexpr int32_t TotalTabCount = 3;
    // Expulsions of this many seconds before the first check are still told.
    static constexpr int32_t FirstKickedCheckWindow = 3600;

    SocialUI();
    // A copy starts without tabs: they belong to the page they were made for.
    SocialUI(const SocialUI& other);
    ~SocialUI() override;

    // Keeps the lobby, installs the node under dataParent, binds "SelectTab", fits the anchors and becomes
    // the lobby room's social screens.
    void Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent) override;
    void OnTabEnter() override;
    void OnTabLeave() override;
    // Position 0 goes to 1, 1 or 2 to 0, while a tab is entered and corps content is open.
    void OnTabReenter() override;
    void OnAccountUpdated() override;
    void LocalizeDynamic() override;
    // Every tab made so far forgets its per-account state, in creation order.
    void Reset();

    SocialTab* ActiveTab() const { return mActiveTab; }
    bool IsActiveTab(const SocialTab* tab) const { return tab != nullptr && tab == mActiveTab; }
    // The tab at position 0 when it is the friends tab; null before the first account update.
    Torka::FriendTab* FriendTab() override;
    // The tab at position 1 when it is the corps home tab, else null.
    CorpsInfoTab* InfoTab() const;
    // Corps content is not unlocked for the lobby's current faction.
    bool IsCorpsNotOpened() const;

    void UpdateTabList(bool isInit);
    void ChangeTab(int32_t index);
    // "SelectTab": a position outside 0..2 buzzes; a corps tab while corps content is locked buzzes with
    // "Corps.Text.NeedClearTutorial".
    void OnSelectTabButton(int32_t index);
    // While a corps tab is the visible sub-tab: "Corps.Text.BannedCorps" once for expulsions newer than
    // the last stored check.
    void CheckCorpsKicked();
    void AdjustResolutionAnchor();

    // ISocialScreens
    bool RefreshRequestPopup() override;
    void RefreshHighlights() override;

    LobbyUI* Lobby() const { return mLobby.Get(); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t Index() const { return mIndex; }
    // The tab at a position, or null (no list yet, or a position outside it).
    SocialTab* TabAt(int32_t position) const;
    const std::vector<std::unique_ptr<SocialTab>>& AllTabs() const { return mAllTabs; }

protected:
    void OnDestroy() override;

private:
    template <class T> T& GetOrCreateTab();
    void PublishCaptions();

    Host::Ref<LobbyUI> mLobby;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    SocialTab* mActiveTab = nullptr;
    // Null until the first account update.
    std::unique_ptr<std::vector<SocialTab*>> mSocialTabs;
    std::vector<std::unique_ptr<SocialTab>> mAllTabs;
    int32_t mIndex = 0;
};

}  // namespace Torka
