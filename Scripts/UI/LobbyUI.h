// The lobby: one full-screen layer on the normal stack, made by the title screen on the first login of
// the process, kept in Torka::Lobby() for the whole run and reused by every later login. It holds the
// five tab pages side by side in a swiped frame with a navigation bar, publishes the player's faction,
// commander, currencies, level and content flags to its binding node, forwards account updates and
// language changes to its pages, and offers the lobby-wide buttons. Battle mode hides it.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/System/LobbyShell.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}
namespace OstrelLib::Engine {
class LSwipeFrame;
}

namespace Torka {

struct S_Login;
class LobbyUI;
class UIHighlight;

// The tab index (the templates use the values).
// clang-format off
#define TORKA_LOBBY_TAB_LIST(X) X(Shop, 0) X(Deck, 1) X(Battle, 2) X(Corps, 3) X(Challenge, 4)
OSTREL_ENUM(LobbyTab, int32_t, TORKA_LOBBY_TAB_LIST)
// clang-format on

// The base of every tab page. The defaults do nothing; HandleBackButton false leaves the back key to the
// lobby.
class LobbyTabPage : public Host::Cloneable<LobbyTabPage, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LobbyTabPage)

    bool FullScreenUI() const override { return true; }
    virtual void Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent);
    virtual void OnTabEnter() {}
    virtual void OnTabLeave() {}
    virtual bool HandleBackButton() { return false; }
    virtual void OnTabReenter() {}
    // Whether the lobby's active page is this one.
    bool IsActivePage() const;
};

// A page that cannot be closed: the stand-in of each page until its screen exists.
class EmptyTabUI : public Host::Cloneable<EmptyTabUI, LobbyTabPage>
{
public:
    L_UI_LAYER(EmptyTabUI)
    void Close(bool /*immediate*/) override {}
};

// The navigation bar, a component added at start-up to the lobby object tagged "NavBar".
class NavBarUI : public Host::Cloneable<NavBarUI>
{
public:
    // Binds "SelectTab" (the index as text, 2 when it does not parse), renumbers its panels from
    // panelDepth and fits the notched screen.
    void Init(int32_t panelDepth, std::function<void(LobbyTab)> onTabChange);
    // Publishes "CurrentTabIndex".
    void SyncTabIndex(LobbyTab tab);
    void SetVisible(bool visible);
    void AdjustResolutionAnchor();
    void OnSelectTab(const std::string& index);

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::function<void(LobbyTab)> mOnTabChange;
};

class LobbyUI : public Host::Cloneable<LobbyUI, OstrelLib::Engine::LUILayerBase>, public ILobbyUI
{
public:
    L_UI_LAYER(LobbyUI)

    // The value setters' "the account's current value".
    static constexpr int32_t CurrValueId = -10000;

    LobbyUI();
    LobbyUI(const LobbyUI& other);
    ~LobbyUI() override;

    bool FullScreenUI() const override { return true; }

    // The seven templates the title screen preloads: "Widgets/" + Lobby, Shop, Deck, Battle, Social,
    // ChallengeLobby and Match.
    static std::vector<std::string> GetPreloadResources();
    // The start-up, one step per frame: the node and its actions, the five pages, the navigation bar,
    // the badge counter, the first ChangeTab(Battle) and account update, then the music and anchors.
    Host::Routine InitAsync();
    // Once per login, when the title screen closes.
    void AfterLogin(const S_Login& loginPkt);

    // False (nothing changes) while another normal layer is above the lobby.
    bool ChangeTab(LobbyTab tab);
    LobbyTabPage* GetTab(LobbyTab tab) const;
    template <class T> T* GetTab() const
    {
        for (const Host::Ref<LobbyTabPage>& page : mTabs)
            if (T* found = dynamic_cast<T*>(page.Get()))
                return found;
        return nullptr;
    }
    bool IsActivePage(const LobbyTabPage& page) const;
    void SetBattleMode(bool battleMode);
    void OnCompleteFactionLevelUp();
    // Back from a battle, once the lobby shows again: the corps beat, the challenge tab and the lobby's
    // entry checks after a battle.
    void OnBattleFinish();
    // The faction's running events brought in step with the data sheets (the account's events in its
    // AccountEvent list, the others in the faction's EventInfo); when that changed anything, the server
    // is asked for a fresh account with "RefreshEventInfo". At most one request is in flight, and the
    // same difference is not sent again before the next 15th beat, so a server that sees the windows
    // otherwise cannot make the account updates loop.
    void RefreshEventInfo();
    // After login: a running epic lend-lease event not yet seen by the account shows its guide pointers
    // again and is marked seen with "UpdateLendLeaseEpicEvent".
    void RefreshLendLeaseEpicEvent();
    // The player's corps home tab beats at once (after a battle and when the application resumes).
    void BeatCorpsInfo() override;
    void RefreshChallengeUI();

    // Faction switching: the full faction screen ("ChangeFaction"), the hold pop-up under
    // "AnchorSelectFactionPopup" with a 0.3 s fade ("ChangeFactionHold") and the quick previous/next
    // buttons ("ChangeFactionFast", "Prev" backwards), which skip factions without data or with an
    // unfinished tutorial.
    void OnChangeFactionButton();
    void OnChangeFactionHoldButton();
    void OnChangeFactionFastButton(const std::string& dir);
    // Switches to the faction's remembered (or first) commander; nothing for the current faction.
    void OnChangeFaction(Faction faction);
    const CorpsBasicInfo* GetCorpsInfo() const;

    void SetGoldValue(int32_t value);
    void SetGemValue(int32_t value);
    void SetSkillScoreValue(int32_t value);
    void SetFactionLevelValue(int32_t value);

    void OnTabChangeButton(LobbyTab tab);
    void OnSettingButton();
    void OnGoToShopButton(const std::string& itemType);
    void OnStartTrainingButton();

    // LUILayerBase
    void OnAccountUpdated() override;
    void OnBackButton() override;
    void LocalizeDynamic() override;

    // ILobbyUI
    OstrelLib::LEvent<int32_t>& OnHeartBeat() override { return mOnHeartBeat; }
    Faction CurrentFaction() const override { return mCurrentFaction; }
    void OnResetAccount() override;
    bool ServerDownNotified() const override { return mServerDownNotified; }
    void SetServerDownNotified(bool notified) override { mServerDownNotified = notified; }
    const OstrelLib::Engine::LUILayerBase* Layer() const override { return this; }
    void RefreshHighlights() override;
    void TemporarilyOverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName) override;

    // Read-only state.
    NavBarUI* NavBar() const { return mNavBar.Get(); }
    OstrelLib::Engine::LSwipeFrame* SwipeFrame() const { return mSwipeFrame.Get(); }
    int32_t ActiveTab() const { return mActiveTabIndex; }
    LobbyTabPage* ActiveTabPage() const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<AccountFaction>& PrevFactData() const { return mPrevFactData; }
    const std::shared_ptr<AccountFaction>& CurrentFactData() const { return mCurrentFactData; }
    const std::string& CurrentCategory() const { return mCurrentCategory; }
    const std::shared_ptr<Torka::CmdrData>& CurrentCmdrData() const { return mCurrentCmdrData; }
    bool FactionChanged() const { return mFactionChanged; }
    bool ArenaChanged() const { return mArenaChanged; }
    bool HaveTorkaPass() const { return mHaveTorkaPass; }
    bool HaveCommanderPass() const { return mHaveCommanderPass; }
    const std::string& CorpsId() const { return mCorpsId; }
    bool HaveCorps() const { return !mCorpsId.empty(); }
    bool CorpsChanged() const { return mCorpsChanged; }
    bool IsLockedCmdr() const { return mCurrentCmdrData == nullptr; }
    bool IsBattleMode() const { return mBattleMode; }
    UIHighlight* GetUIHighlight() const { return mUIHighlight.get(); }
    bool Initialized() const { return mInitialized; }
    bool FullyLogined() const { return mFullyLogined; }
    // The highest panel depth of the lobby with its pages (the navigation bar's base).
    int32_t LobbyMaxDepth() const { return mLobbyMaxDepth; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The page component of the tab on its template's object: an EmptyTabUI until the tab's screen exists.
    virtual LobbyTabPage& AddTabPage(LobbyTab tab, Host::SceneObject& pageObj);

private:
    void AddTab(LobbyTab tab, const std::string& templateName);
    void PublishAccount(const struct Account& account);
    void InstallResetHook();
    static Host::Routine HeartBeat(Host::Ref<LobbyUI> self);
    // "RefreshEventInfo" for these edits ("-id;" and "+id;" in order), unless held back.
    void SendEventRefresh(const std::string& edits);
    // One beat's steps: the subscribers, the event refresh of every 15th beat and the lobby room.
    void Beat(int32_t beat);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<NavBarUI> mNavBar;
    std::vector<Host::Ref<LobbyTabPage>> mTabs;
    int32_t mActiveTabIndex = -1;
    Faction mCurrentFaction = Faction::none;
    std::shared_ptr<AccountFaction> mPrevFactData;
    std::shared_ptr<AccountFaction> mCurrentFactData;
    std::string mCurrentCategory;
    std::shared_ptr<Torka::CmdrData> mCurrentCmdrData;
    std::string mCorpsId;
    bool mFactionChanged = false;
    bool mArenaChanged = false;
    bool mCorpsChanged = false;
    bool mBattleMode = false;
    bool mHaveTorkaPass = false;
    bool mHaveCommanderPass = false;
    int32_t mCommanderPassChestKey = 0;
    std::shared_ptr<UIHighlight> mUIHighlight;
    bool mFullyLogined = false;
    bool mInitialized = false;
    Host::Ref<OstrelLib::Engine::LSwipeFrame> mSwipeFrame;
    OstrelLib::LEvent<int32_t> mOnHeartBeat;
    bool mServerDownNotified = false;
    OstrelLib::Engine::LRoutine mHeartBeatRoutine;
    int32_t mLobbyMaxDepth = 0;
    OstrelLib::LEvent<>::Token mBGMFlagToken = 0;
    bool mEventRefreshInFlight = false;
    // The event edits of the last "RefreshEventInfo" sent, kept until the next 15th beat, and those held
    // back since, sent at that beat.
    std::string mSentEventEdits;
    std::string mUnsentEventEdits;
};

}  // namespace Torka
