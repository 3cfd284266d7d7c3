/*
 * Runs the waiting screen of a friendly match: it shows both players, lets the host change the
 * battle rules, and lets the guest ready up before the host starts. Members hold the state, and
 * helpers copy it into the datayard node that Init installs, so Init must come before any other
 * use. Room events come in through the slot class at the end, which passes them to the popup open
 * at that moment. Button presses go out as server requests whose callbacks find the popup again
 * through a checked reference. Ready state and the chosen deck are also kept in the friendly room
 * object and are written to both places.
 */
#include "Scripts/UI/FriendlyMatchPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/ProfileInfo.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/SelectFactionUI.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Looked up anew at each use and never stored. The result is null when there is no room hub, so
// each caller tests it.
ClientFriendlyMatchRoom* FriendlyRoom()
{
    ClientRoom* hub = Room();
    return hub != nullptr ? hub->FriendlyMatchRoom() : nullptr;
}

// Empty when no account is loaded; requests built from it then carry an empty AccountId.
std::string OwnAccountId()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->Id : std::string();
}

// A system message ("System.Message.<name>") as a failure notice.
void SystemNotice(std::string_view name)
{
    LobbyUtil::ShowNotify(SystemMessageOrId(name), true);
}

// A corps name as shown: the text "Corps.Text.NoCorps" for none, else as written.
std::string CorpsLabel(const std::string& corpsName)
{
    // Names come from players, so markup in them is escaped and shows as plain characters instead
    // of styling the label.
    return corpsName.empty() ? TextOrId("Corps.Text.NoCorps") : Host::Label::EscapeMarkup(corpsName);
}

}  // namespace

// ---- FriendlyMatchPopupUI

FriendlyMatchPopupUI::FriendlyMatchPopupUI() = default;
// Only the base is copied. The popup's own members start from their defaults, so a clone does not
// take over the node, enter key or ready state of its source.
FriendlyMatchPopupUI::FriendlyMatchPopupUI(const FriendlyMatchPopupUI& other) : Cloneable(other) {}
FriendlyMatchPopupUI::~FriendlyMatchPopupUI() = default;

// A popup that is already closing counts as none. Show can therefore add a new one meanwhile, and
// room events no longer reach the old one.
FriendlyMatchPopupUI* FriendlyMatchPopupUI::Current()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    FriendlyMatchPopupUI* popup = manager != nullptr ? manager->GetLayer<FriendlyMatchPopupUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

// Returns null without a layer manager or when the layer cannot be added, so callers must test the
// result.
FriendlyMatchPopupUI* FriendlyMatchPopupUI::Show(bool isHost, Faction faction)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    // The old popup is closed at once, before the new layer is added, so two room screens do not
    // stand side by side.
    if (FriendlyMatchPopupUI* open = Current())
        open->Close(true);
    auto* popup = manager->AddLayer<FriendlyMatchPopupUI>("Friendly_Popup");
    if (popup != nullptr)
        popup->Init(NimbraRoot(), isHost, faction);
    return popup;
}

// Resets the state first, then installs the node and binds the buttons, and publishes last.
// RefreshUI reads both the members and mDatayard, so it has to stay at the end.
void FriendlyMatchPopupUI::Init(Nimbra::NimbraDatayard* parent, bool isHost, Faction faction)
{
    // 1.
    mIsHost = isHost;
    mLastShareTime = 0;
    mIsReady = false;
    mIsEnemyReady = false;
    mIsEnemyJoined = false;
    // Starts on, matching the fixedLevel bit put into mBattleMode below. The two describe the same
    // setting and must change together.
    mIsSameLevelBattle = true;
    mEnemyFaction = Faction::none;
    mEnemyLv = 0;
    if (ClientFriendlyMatchRoom* room = FriendlyRoom())
        room->IsHost = isHost;
    // 2.
    const std::shared_ptr<Account>& account = GetAccount();
    // The deck offered at first is the one last used with this faction. The preset is looked up
    // for that same commander, so mCmdr must be set before it; without an account it is 0.
    mCmdr = LobbyUtil::GetLastCmdrCategory(faction);
    mPreset = account != nullptr ? LobbyUtil::GetLastCmdrPreset(*account, mCmdr) : 0;
    mBattleMode =
        static_cast<int32_t>(BattleModeBits::friendly) | static_cast<int32_t>(BattleModeBits::fixedLevel);
    // 3.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    // Set before anything is published through the helpers, which silently do nothing while this
    // reference is empty.
    mDatayard = &node;
    // The close button leads to the leave question of OnBackButton, not straight to Close, because
    // leaving also has to tell the room and the server.
    Nimbra::BindAction<FriendlyMatchPopupUI>(node, "Close", *this, &FriendlyMatchPopupUI::OnBackButton);
    Nimbra::BindAction(node, "ShareFriendlyBattleCode", *this, &FriendlyMatchPopupUI::OnShareButton);
    Nimbra::BindAction(node, "ReadyToBattle", *this, &FriendlyMatchPopupUI::OnReadyToBattleButton);
    Nimbra::BindAction(node, "SetSameLevelSetting", *this, &FriendlyMatchPopupUI::OnSameLevelButton);
    Nimbra::BindAction(node, "TotalWarModeButton", *this, &FriendlyMatchPopupUI::OnTotalWarModeButton);
    Nimbra::BindAction(node, "EditMyDeck", *this, &FriendlyMatchPopupUI::OnEditMyDeck);
    // 4.
    AccountFaction* own = account != nullptr ? account->GetFactionData(faction) : nullptr;
    // The index operator would insert an empty entry for a missing faction, so it is used only
    // after GetFactionData has found one.
    mMyFactData = own != nullptr ? account->Factions[faction] : nullptr;
    std::string corpsName;
    // A corps named "Unknown" is treated like no corps at all, so both cases end up as the
    // "Corps.Text.NoCorps" text.
    if (const auto corps = CorpsCache::Get(own != nullptr ? own->CorpsId : std::string());
        corps != nullptr && corps->Name != "Unknown")
        corpsName = corps->Name;
    node.Set("MyCorpsName", CorpsLabel(corpsName));
    node.Set("MyFaction", LobbyUtil::FactionName(faction));
    node.Set("MyName", Host::Label::EscapeMarkup(account != nullptr ? account->UserName : std::string()));
    node.Set("UserHaveTorkaPass", own != nullptr && own->HaveTorkaPass());
    // 5.
    node.Set("EnemyCorpsName", std::string());
    node.Set("EnemyFaction", std::string());
    node.Set("EnemyName", std::string());
    node.Set("EnemyLevel", 0);
    node.Set("IsEnemyReady", false);
    node.Set("EnemyHaveTorkaPass", false);
    node.Set("EnterKey", std::string());
    // 6.
    RefreshUI();
}

Faction FriendlyMatchPopupUI::MyFaction() const
{
    return mMyFactData != nullptr ? mMyFactData->Faction : Faction::none;
}

// The real faction level, 0 without faction data. Replacing it by the fixed level is left to the
// code that publishes it.
int32_t FriendlyMatchPopupUI::MyLevel() const
{
    return mMyFactData != nullptr ? mMyFactData->FactionLevel.Level : 0;
}

// While a lobby screen exists its answer is final, even an empty one, which means no corps. The
// faction data is asked only when there is no lobby screen.
std::string FriendlyMatchPopupUI::MyCorpsId() const
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    return mMyFactData != nullptr ? mMyFactData->CorpsId : std::string();
}

// Changes one flag and leaves the others alone. With a flag of value 4, for example, switching it
// on turns 1 into 5, and switching it off turns 5 back into 1.
void FriendlyMatchPopupUI::SetMode(BattleModeBits bit, bool on)
{
    const auto value = static_cast<int32_t>(bit);
    mBattleMode = on ? (mBattleMode | value) : (mBattleMode & ~value);
}

void FriendlyMatchPopupUI::Propagate()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->PropagateChanges(false);
}

// Under equal levels both sides show Const::FixedLevel, but mEnemyLv and the own level stay
// untouched. With real levels 12 and 30, switching the setting off shows 12 and 30 again without
// asking the server.
void FriendlyMatchPopupUI::PublishLevels(bool sameLevel)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("EnemyLevel", sameLevel ? Const::FixedLevel : mEnemyLv);
    node->Set("FactionLevel", sameLevel ? Const::FixedLevel : MyLevel());
}

// Publishes both flags from the members, so callers change the members first and then call this.
void FriendlyMatchPopupUI::RedrawEnemyFlags()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("IsEnemyJoined", mIsEnemyJoined);
        node->Set("IsEnemyReady", mIsEnemyReady);
    }
}

// Rebuilds the own side and the rule settings from the members. The enemy's name, corps, faction
// and level are not written here; they keep what SetEnemyInfo or ClearEnemyInfo last set.
void FriendlyMatchPopupUI::RefreshUI()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("FactionLevel", mIsSameLevelBattle ? Const::FixedLevel : MyLevel());
    node->Set("IsReady", mIsReady);
    node->Set("IsEnemyJoined", mIsEnemyJoined);
    node->Set("IsHost", mIsHost);
    node->Set("SameLevelBattle", mIsSameLevelBattle);
    // Brings the mode bit back in line with the bool, since mBattleMode is what the deck chooser
    // receives.
    SetMode(BattleModeBits::fixedLevel, mIsSameLevelBattle);
    const auto& data = GetGameData();
    // The total war button stays hidden until the match data is loaded and allows it.
    node->Set("IsShowTotalWarMode", data != nullptr && data->MatchCommonData != nullptr &&
                                        data->MatchCommonData->friendlyTotalWarShowUI);
    node->Set("TotalWarMode", HasMode(BattleModeBits::totalWar));
    node->Set("HaveCorps", !MyCorpsId().empty());
    node->Set("Category", mCmdr);
    node->ReservePropagate(false);
}

// Stores the key that each later request of this room carries, so it has to arrive before the
// buttons can address the right room.
void FriendlyMatchPopupUI::Enter(int32_t enterKey)
{
    mEnterKey = enterKey;
    const OstrelLib::LStringParam param("FriendlyEnterCode", std::to_string(enterKey));
    const std::string text = TextOrEmpty("FriendlyBattle.Text.EnterCode", &param);
    // Falls back to the bare number when the text is missing, so the player can still read out the
    // code.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("EnterKey", text.empty() ? std::to_string(enterKey) : text);
    if (ClientFriendlyMatchRoom* room = FriendlyRoom())
        room->OnEntered(enterKey);
}

void FriendlyMatchPopupUI::StartWaitingInvitation()
{
    mWaitInvitationRoutine.Start(this, WaitInvitation());
}

// Polls once a second until the enemy joins or the time runs out. The limit is the invitation time
// plus 5 seconds: a time of 30 gives 35 waits, and missing data leaves 5.
Host::Routine FriendlyMatchPopupUI::WaitInvitation()
{
    mWaiting = true;
    const auto& data = GetGameData();
    const int32_t wait =
        (data != nullptr && data->FriendData != nullptr ? data->FriendData->battleInvitationTime : 0) + 5;
    for (int32_t elapsed = 0; elapsed < wait; ++elapsed) {
        // Joining is noticed only here, up to a second after SetEnemyInfo has set the flag. This
        // path ends without a notice.
        if (mIsEnemyJoined) {
            mWaiting = false;
            co_return;
        }
        co_yield Host::Wait::Seconds(1);
    }
    mWaiting = false;
    // Tested once more because the enemy may have joined during the last wait, after the final
    // check inside the loop.
    if (!mIsEnemyJoined)
        LobbyUtil::ShowNotify(TextOrId("Social.Message.InvitationDecline"), false);
}

// Called when the other player's data arrives. It marks the enemy as joined, which ends
// WaitInvitation at its next check and also stops further sharing of the code. The state is
// updated even without a node.
void FriendlyMatchPopupUI::SetEnemyInfo(const std::string& name, const std::string& corpsName,
                                        int32_t enemyLevel, bool isReady, Faction faction, bool haveTorkaPass,
                                        bool isSameLevel, const std::string& battleStyle)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // 1.
    mIsEnemyJoined = true;
    mIsEnemyReady = isReady;
    mEnemyFaction = faction;
    mEnemyLv = enemyLevel;
    if (node != nullptr) {
        node->Set("EnemyName", Host::Label::EscapeMarkup(name));
        node->Set("EnemyCorpsName", CorpsLabel(corpsName));
        node->Set("EnemyFaction", LobbyUtil::FactionName(faction));
    }
    // 2. and 3.
    if (!mIsHost) {
        // The guest takes over the host's level rule. The bool and the mode bit are set together,
        // as everywhere else.
        mIsSameLevelBattle = isSameLevel;
        SetMode(BattleModeBits::fixedLevel, isSameLevel);
        if (node != nullptr) {
            node->Set("SameLevelBattle", isSameLevel);
            // An empty style counts as the normal one; any other style than NormalPlayStyle shows
            // as total war.
            node->Set("TotalWarMode", !battleStyle.empty() && battleStyle != NormalPlayStyle);
        }
    }
    // Uses the member, not the argument. On the host the member is its own setting, so an argument
    // that differs has no effect on the levels shown there.
    PublishLevels(mIsSameLevelBattle);
    // 4.
    if (node != nullptr)
        node->Set("EnemyHaveTorkaPass", haveTorkaPass);
    Propagate();
    // The joined and ready flags come last, so whatever reacts to them finds the enemy's name and
    // levels already filled in.
    RedrawEnemyFlags();
}

// The joined and ready flags are kept. The stored faction matters beyond the display:
// OnReadyToBattleButton checks it before the host may start.
void FriendlyMatchPopupUI::ChangeEnemyFaction(Faction faction, const std::string& corpsName, int32_t lv)
{
    mEnemyFaction = faction;
    mEnemyLv = lv;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("EnemyCorpsName", CorpsLabel(corpsName));
        node->Set("EnemyFaction", LobbyUtil::FactionName(faction));
        node->Set("EnemyLevel", lv);
    }
}

void FriendlyMatchPopupUI::SetEnemyReady(bool isReady)
{
    mIsEnemyReady = isReady;
    RedrawEnemyFlags();
}

// Also drops the player's own ready state, since it was given for the enemy who left. The level
// and total war settings stay as they are, and the code can be shared again because nobody is
// joined.
void FriendlyMatchPopupUI::ClearEnemyInfo()
{
    mIsEnemyJoined = false;
    mIsReady = false;
    mIsEnemyReady = false;
    mEnemyFaction = Faction::none;
    mEnemyLv = 0;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("EnemyName", std::string());
        node->Set("EnemyCorpsName", std::string());
        node->Set("EnemyFaction", std::string());
        node->Set("EnemyLevel", 0);
        node->Set("IsReady", false);
    }
    RedrawEnemyFlags();
}

void FriendlyMatchPopupUI::SetSameLevelUI(bool isSameLevel)
{
    // The host's own setting rules on its side; only the guest takes it.
    if (!mIsHost) {
        mIsSameLevelBattle = isSameLevel;
        SetMode(BattleModeBits::fixedLevel, isSameLevel);
        if (Nimbra::NimbraDatayard* node = mDatayard.Get())
            node->Set("SameLevelBattle", isSameLevel);
    }
    // On the host this republishes its own setting, so a call with the other value leaves its
    // levels as they were.
    PublishLevels(mIsSameLevelBattle);
}

// Ready state is held twice, here and in the room, and both copies are cleared so that they agree.
void FriendlyMatchPopupUI::ClearReady()
{
    mIsReady = false;
    mIsEnemyReady = false;
    if (ClientFriendlyMatchRoom* room = FriendlyRoom()) {
        room->IsReady = false;
        room->IsEnemyReady = false;
    }
}

// Fades first and deactivates only in the callback at the end; deactivating at once would cut the
// fade short. An inactive popup is left alone.
void FriendlyMatchPopupUI::FadeOut(float seconds)
{
    if (!IsActive())
        return;
    // The popup may be destroyed while it fades, so the callback goes through a reference that it
    // tests, not through this.
    Host::Ref<FriendlyMatchPopupUI> self = this;
    SetVisible(false, seconds, [self] {
        if (FriendlyMatchPopupUI* popup = self.Get())
            popup->SetActive(false);
    });
}

// Activates before showing, then republishes the state, because members may have changed while the
// popup was hidden.
void FriendlyMatchPopupUI::FadeIn()
{
    SetActive(true);
    SetVisible(true, 0, {});
    RefreshUI();
}

// The open question is cancelled first. Otherwise the leave question of OnBackButton could outlive
// the popup and still send a quit for a room already left.
void FriendlyMatchPopupUI::CloseAll()
{
    YesNoPopupUI::FindAndCancel();
    if (!IsClosing())
        Close(false);
}

void FriendlyMatchPopupUI::Close(bool immediate)
{
    mWaitInvitationRoutine.Stop();
    // Stopping the routine in the middle of a wait skips its own reset, so the flag is cleared
    // here.
    mWaiting = false;
    // The routine is stopped on each call, but the base close runs only once, even if the room and
    // a button both ask for it.
    if (!IsClosing())
        LUILayerBase::Close(immediate);
}

void FriendlyMatchPopupUI::OnDestroy()
{
    // Covers a popup destroyed without passing through Close; the routine works on its members and
    // must not run on.
    mWaitInvitationRoutine.Stop();
    LUILayerBase::OnDestroy();
}

void FriendlyMatchPopupUI::OnBackButton()
{
    PlayUISound2();
    // Copied now, because the answer may come after the popup is gone. The callback captures only
    // this number and no popup.
    const int32_t enterKey = mEnterKey;
    YesNoPopupUI::Show(
        TextOrId("FriendlyBattle.Text.Title"), SystemMessageOrId("FriendlyBattleExit"), [enterKey] {
            if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
                manager->PlayUISound2();
            ServerComm* comm = GetServerComm();
            // The block is lifted in the last callback of Send, or by hand below when there is
            // nothing to send with. Each exit after this line needs one of the two.
            LobbyFunc::BlockUI(WaitLabelDelay);
            // The room stops its ping and closes every open room screen.
            if (ClientFriendlyMatchRoom* room = FriendlyRoom())
                room->OnQuit();
            else if (FriendlyMatchPopupUI* open = Current())
                open->Close(false);
            if (comm == nullptr) {
                LobbyFunc::UnblockUI();
                return;
            }
            // Sent after the local side has already left, so the reply has nothing to update and a
            // failure only shows its message.
            C_QuitFriendlyMatch request;
            request.AccountId = OwnAccountId();
            request.EnterKey = enterKey;
            comm->Send<S_QuitFriendlyMatch>(
                "QuitFriendlyMatch", request, [](const S_QuitFriendlyMatch&, const std::any&) {},
                [](int32_t error, const std::any&) { HandleErrorMsg(error); },
                [](const std::any&) { LobbyFunc::UnblockUI(); });
        });
}

// Rules may change only on the host and only while the guest is not ready, so the guest never
// stands ready for rules changed afterwards. Being the guest is tested first, so a guest gets that
// message whatever the ready state is.
bool FriendlyMatchPopupUI::CheckHostSetting()
{
    if (!mIsHost) {
        SystemNotice("FriendlyBattleError_9");
        return false;
    }
    if (mIsEnemyReady) {
        SystemNotice("FriendlyBattleError_13");
        return false;
    }
    return true;
}

// Expects the new setting to be in the members already and sends what they hold. The given undo
// runs when there is no server connection or the server refuses; on success nothing more is
// needed.
void FriendlyMatchPopupUI::SendSetting(bool withPlayStyle, std::function<void()> revert)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        revert();
        return;
    }
    C_ModifyFriendlyMatch request;
    request.AccountId = OwnAccountId();
    request.EnterKey = mEnterKey;
    // The level rule goes along in both cases, while the play style is filled in only when the
    // total war button caused the request.
    request.SetEqualLevel = mIsSameLevelBattle;
    if (withPlayStyle)
        request.BattlePlayStyle = HasMode(BattleModeBits::totalWar) ? TotalWarPlayStyle : NormalPlayStyle;
    LobbyFunc::BlockUI(WaitLabelDelay);
    comm->Send<S_ModifyFriendlyMatch>(
        "ModifyFriendlyMatchSetting", request, [](const S_ModifyFriendlyMatch&, const std::any&) {},
        [revert = std::move(revert)](int32_t error, const std::any&) {
            // The undo comes before the message, since HandleErrorMsg can close the popup when the
            // room has been removed.
            revert();
            HandleErrorMsg(error);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void FriendlyMatchPopupUI::OnTotalWarModeButton()
{
    PlayUISound2();
    if (!CheckHostSetting())
        return;
    // The switch shows at once, before the server has agreed, and is taken back if the request
    // fails.
    SetMode(BattleModeBits::totalWar, !HasMode(BattleModeBits::totalWar));
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("TotalWarMode", HasMode(BattleModeBits::totalWar));
    Propagate();
    Host::Ref<FriendlyMatchPopupUI> self = this;
    SendSetting(true, [self] {
        FriendlyMatchPopupUI* popup = self.Get();
        if (popup == nullptr)
            return;
        // Flips again instead of restoring a saved value: off became on, and goes back to off.
        // This holds only if the bit has not changed in between, which the UI block during the
        // request helps to ensure.
        popup->SetMode(BattleModeBits::totalWar, !popup->HasMode(BattleModeBits::totalWar));
        if (Nimbra::NimbraDatayard* node = popup->mDatayard.Get())
            node->Set("TotalWarMode", popup->HasMode(BattleModeBits::totalWar));
    });
}

void FriendlyMatchPopupUI::OnSameLevelButton()
{
    PlayUISound2();
    if (!CheckHostSetting())
        return;
    // Keeps the bool, the mode bit, the switch and both levels in step. It takes the popup as a
    // parameter and captures nothing, so the same code can be copied into the undo and used on the
    // checked reference there.
    const auto apply = [](FriendlyMatchPopupUI& popup, bool sameLevel) {
        popup.mIsSameLevelBattle = sameLevel;
        popup.SetMode(BattleModeBits::fixedLevel, sameLevel);
        if (Nimbra::NimbraDatayard* node = popup.mDatayard.Get())
            node->Set("SameLevelBattle", sameLevel);
        popup.PublishLevels(sameLevel);
    };
    apply(*this, !mIsSameLevelBattle);
    Propagate();
    Host::Ref<FriendlyMatchPopupUI> self = this;
    SendSetting(false, [self, apply] {
        if (FriendlyMatchPopupUI* popup = self.Get())
            apply(*popup, !popup->mIsSameLevelBattle);
    });
}

// One button with two meanings: for the guest it toggles ready, for the host it starts the match.
// Neither works before an enemy has joined.
void FriendlyMatchPopupUI::OnReadyToBattleButton()
{
    PlayUISound2();
    // 1.
    if (!mIsEnemyJoined) {
        SystemNotice("FriendlyBattleError_7");
        return;
    }
    ServerComm* comm = GetServerComm();
    // Compared in whole seconds. After a ready reply at 100, a press at 100 gives 0 and is
    // ignored, while one at 101 gives 1 and takes the ready back.
    const int32_t now = OstrelLib::LDateTime::Now();
    // 2.
    if (!mIsHost) {
        // An un-ready right after the ready reply is taken for a double press.
        if (mIsReady && now - mLastReadyTime < 1)
            return;
        // Only the shown value changes now; mIsReady waits for the reply. The old value is kept so
        // that the error callback can put the display back.
        const bool old = mIsReady;
        const bool next = !mIsReady;
        if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
            node->Set("IsReady", next);
            node->ReservePropagate(false);
        }
        if (comm == nullptr)
            return;
        C_ReadyFriendlyMatch request;
        request.AccountId = OwnAccountId();
        request.CmdrCategory = mCmdr;
        request.EnterKey = mEnterKey;
        request.PresetIndex = mPreset;
        request.IsReady = next;
        Host::Ref<FriendlyMatchPopupUI> self = this;
        LobbyFunc::BlockUI(WaitLabelDelay);
        comm->Send<S_ReadyFriendlyMatch>(
            "ReadyForFriendlyMatch", request,
            [self, next](const S_ReadyFriendlyMatch&, const std::any&) {
                FriendlyMatchPopupUI* popup = self.Get();
                if (popup == nullptr)
                    return;
                // Taken when the reply arrives, not at the press, so a slow server does not use up
                // the double press guard.
                popup->mLastReadyTime = OstrelLib::LDateTime::Now();
                popup->mIsReady = next;
                // The room gets the deck that was readied together with the flag. OnEditMyDeck
                // refuses changes while ready, so the two stay matched.
                if (ClientFriendlyMatchRoom* room = FriendlyRoom()) {
                    room->IsReady = next;
                    room->mCmdrCategory = popup->mCmdr;
                    room->mPresetIndex = popup->mPreset;
                }
            },
            [self, old](int32_t error, const std::any&) {
                if (FriendlyMatchPopupUI* popup = self.Get())
                    if (Nimbra::NimbraDatayard* node = popup->mDatayard.Get())
                        node->Set("IsReady", old);
                HandleErrorMsg(error);
            },
            [](const std::any&) { LobbyFunc::UnblockUI(); });
        return;
    }
    // 3.
    if (!mIsEnemyReady) {
        SystemNotice("FriendlyBattleError_11");
        return;
    }
    const auto& data = GetGameData();
    // False while the match data is missing, which leaves the stricter alliance rule in force.
    const bool unionMatch =
        data != nullptr && data->MatchCommonData != nullptr && data->MatchCommonData->allianceUnionMatch;
    const Faction mine = MyFaction();
    // With union matches only two equal factions are refused, so two different factions of one
    // alliance may fight. Otherwise the alliances must differ, and that same pair is refused.
    const bool fits = unionMatch ? mine != mEnemyFaction
                                 : BattleUtil::GetAlliance(mine) != BattleUtil::GetAlliance(mEnemyFaction);
    if (!fits) {
        SystemNotice("FriendlyBattleError_14");
        return;
    }
    if (comm == nullptr)
        return;
    C_StartFriendlyMatch request;
    request.AccountId = OwnAccountId();
    request.CmdrCategory = mCmdr;
    request.EnterKey = mEnterKey;
    request.PresetIndex = mPreset;
    // The host's deck is put into the room before sending, because the reply callback below does
    // nothing. The guest's side does this in its reply instead.
    if (ClientFriendlyMatchRoom* room = FriendlyRoom()) {
        room->mCmdrCategory = mCmdr;
        room->mPresetIndex = mPreset;
    }
    LobbyFunc::BlockUI(WaitLabelDelay);
    comm->Send<S_StartFriendlyMatch>(
        "StartFriendlyMatch", request, [](const S_StartFriendlyMatch&, const std::any&) {},
        [](int32_t error, const std::any&) { HandleErrorMsg(error); },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Shared by the callbacks of all requests and does not need a popup, so errors that arrive after
// closing still show a message. Codes without a case of their own give the generic error.
void FriendlyMatchPopupUI::HandleErrorMsg(int32_t err)
{
    switch (static_cast<E_FriendlyMatch>(err)) {
    case E_FriendlyMatch::WrongFaction:
        SystemNotice("FriendlyBattleError_14");
        break;
    case E_FriendlyMatch::RoomRemoved:
        SystemNotice("FriendlyBattleError_5");
        // The room's quit is preferred, as on leaving by button; the popup is closed directly only
        // when there is no room object.
        if (ClientFriendlyMatchRoom* room = FriendlyRoom())
            room->OnQuit();
        else if (FriendlyMatchPopupUI* open = Current())
            open->CloseAll();
        break;
    case E_FriendlyMatch::NotAllReady:
        SystemNotice("FriendlyBattleError_11");
        break;
    default:
        LobbyUtil::ShowGenericError();
        break;
    }
}

void FriendlyMatchPopupUI::OnEditMyDeck()
{
    PlayUISound2();
    // A guest must take back ready before changing the deck, since the deck was sent with it. The
    // host never sets this flag, so it is never stopped here.
    if (mIsReady)
        return;
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    SelectFactionPopupUI* popup = SelectFactionPopupUI::OpenAt(manager, Owner());
    if (popup == nullptr)
        return;
    // The choice runs through two more popups and a server reply, and this popup can close at any
    // stage. Each step therefore holds a reference and tests it.
    Host::Ref<FriendlyMatchPopupUI> self = this;
    popup->Init(
        mDatayard.Get(),
        [self](Faction faction) {
            if (FriendlyMatchPopupUI* room = self.Get())
                room->OnFactionChosen(faction);
        },
        false, "Sum_SelectFaction_Popup_Friendly", true);
}

void FriendlyMatchPopupUI::OnFactionChosen(Faction faction)
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return;
    // 1.
    const ProfileInfo profile = ProfileInfo::GatherProfile(*account);
    // No data for a faction means it is locked for this player, so the choice ends with a notice
    // before a deck chooser opens.
    const std::shared_ptr<ProfileInfo::FactData> factData = profile.GetFactionData(faction);
    if (factData == nullptr) {
        SystemNotice("LockFaction");
        return;
    }
    // 2.
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    auto* chooser =
        manager != nullptr ? manager->AddLayer<InstantDeckSelectorPopupUI>("Challenge_Troop_Popup") : nullptr;
    if (chooser == nullptr)
        return;
    // The chooser starts from the deck last used with the newly chosen faction, not from mCmdr,
    // which still belongs to the current one.
    const std::string cmdr = LobbyUtil::GetLastCmdrCategory(faction);
    Host::Ref<FriendlyMatchPopupUI> self = this;
    chooser->Init(
        mDatayard.Get(), cmdr, LobbyUtil::GetLastCmdrPreset(*account, cmdr), factData->sharedCardUnitFactions,
        [self, faction](const std::string& category, int32_t preset) {
            if (FriendlyMatchPopupUI* room = self.Get())
                room->SendSelectFaction(faction, category, preset);
        },
        static_cast<BattleModeBits>(mBattleMode), std::string(), true);
}

// Sends the choice and changes nothing locally until the server accepts it. After an error the old
// faction and deck remain in use.
void FriendlyMatchPopupUI::SendSelectFaction(Faction faction, const std::string& cmdr, int32_t preset)
{
    // 3.
    const std::shared_ptr<Account>& account = GetAccount();
    ServerComm* comm = GetServerComm();
    if (account == nullptr || comm == nullptr)
        return;
    C_SelectFriendlyMatchFaction request;
    request.AccountId = account->Id;
    request.EnterKey = mEnterKey;
    request.Faction = faction;
    // Taken from the chosen faction's own data, because MyCorpsId describes the current faction or
    // the lobby. It stays at its default when the faction has no data.
    if (const AccountFaction* data = account->GetFactionData(faction))
        request.CorpsId = data->CorpsId;
    if (const auto corps = CorpsCache::Find(request.CorpsId)) {
        request.CorpsName = corps->Name;
        request.CorpsBadge = corps->BadgeId;
    }
    Host::Ref<FriendlyMatchPopupUI> self = this;
    comm->Send<S_SelectFriendlyMatchFaction>(
        "SelectFriendlyMatchFaction", request,
        [self, faction, cmdr, preset](const S_SelectFriendlyMatchFaction&, const std::any&) {
            FriendlyMatchPopupUI* popup = self.Get();
            // The account is fetched again, as it may have been replaced or dropped while the
            // request was under way.
            const std::shared_ptr<Account>& current = GetAccount();
            if (popup == nullptr || current == nullptr)
                return;
            popup->mCmdr = cmdr;
            popup->mPreset = preset;
            // Searches instead of indexing, so a missing faction gives null and does not add an
            // empty entry to the account.
            const auto found = current->Factions.find(faction);
            popup->mMyFactData = found != current->Factions.end() ? found->second : nullptr;
            if (Nimbra::NimbraDatayard* node = popup->mDatayard.Get()) {
                node->Set("MyFaction", LobbyUtil::FactionName(faction));
                node->Set("UserHaveTorkaPass",
                          popup->mMyFactData != nullptr && popup->mMyFactData->HaveTorkaPass());
            }
            if (ClientFriendlyMatchRoom* room = FriendlyRoom()) {
                room->mCmdrCategory = cmdr;
                room->mPresetIndex = preset;
            }
            // Must follow the assignments above: it derives the level, the corps flag and the
            // category from the new members.
            popup->RefreshUI();
        },
        [](int32_t error, const std::any&) { HandleErrorMsg(error); }, [](const std::any&) {});
}

// The comparison is strict: with a share at second 1000 and a cool time of 60, for example, 1060
// is still refused and 1061 is allowed. Init sets the last time to 0, so a new popup does not
// inherit a wait.
bool FriendlyMatchPopupUI::CanShareToCorps() const
{
    return OstrelLib::LDateTime::Now() - mLastShareTime > ShareCoolSeconds;
}

void FriendlyMatchPopupUI::OnShareButton()
{
    PlayUISound2();
    if (mIsEnemyJoined) {
        LobbyUtil::ShowNotify(TextOrId("FriendlyBattle.Text.FriendlyBattleError_12"), true);
        return;
    }
    // Within the cool time the press shows the same text as a finished share, but does not share
    // again.
    if (!CanShareToCorps()) {
        LobbyUtil::ShowNotify(TextOrId("FriendlyBattle.Text.ShareEnterCodeCorps"), false);
        return;
    }
    if (MyCorpsId().empty()) {
        LobbyUtil::ShowNotify(TextOrId("Replay.CombatResult.CorpsNotJoin"), true);
        return;
    }
    ShareInviteCode();
}

void FriendlyMatchPopupUI::ShareInviteCode()
{
    // With the corps chat this sends "ShareInviteCode" {CorpsId = MyCorpsId(), InviteCode = mEnterKey,
    // LastChatTime = the chat content's last chat time, removeOld = true, PartyRoom = false}; its reply's
    // items go into the chat content before OnShared, a non-negative error shows the generic error.
    LobbyShell::Record("ShareInviteCode: " + std::to_string(mEnterKey));
    OnShared();
}

void FriendlyMatchPopupUI::OnShared()
{
    // Starts the cool time that CanShareToCorps measures.
    mLastShareTime = OstrelLib::LDateTime::Now();
    LobbyUtil::ShowNotify(TextOrId("FriendlyBattle.Text.ShareEnterCodeCorps"), false);
}

// ---- FriendlyMatchPopupSlot

void FriendlyMatchPopupSlot::Install()
{
    // From here on the room reaches the popup only through this slot object, which holds no popup
    // itself.
    ClientFriendlyMatchRoom::SetPopup(std::make_shared<FriendlyMatchPopupSlot>());
}

// createNew becomes the host flag: whoever creates the room is its host, whoever joins is the
// guest.
void FriendlyMatchPopupSlot::Open(bool createNew, Faction faction)
{
    FriendlyMatchPopupUI::Show(createNew, faction);
}

// Turns false as soon as closing begins, not when the layer is gone.
bool FriendlyMatchPopupSlot::IsOpen() const
{
    return FriendlyMatchPopupUI::Current() != nullptr;
}

// Like the calls below, this looks up the popup each time and is dropped when none is open, so the
// room may report events in any state.
void FriendlyMatchPopupSlot::Enter(int32_t enterKey)
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->Enter(enterKey);
}

// The faction arrives as a plain number and is cast without a range check, so the caller must pass
// a valid Faction value.
void FriendlyMatchPopupSlot::SetEnemyInfo(const std::string& name, const std::string& corpsName,
                                          int32_t level, bool ready, int32_t faction, bool pass,
                                          bool sameLevel, const std::string& battleStyle)
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->SetEnemyInfo(name, corpsName, level, ready, static_cast<Faction>(faction), pass, sameLevel,
                            battleStyle);
}

void FriendlyMatchPopupSlot::SetSameLevelUI(bool sameLevel)
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->SetSameLevelUI(sameLevel);
}

void FriendlyMatchPopupSlot::SetEnemyReady(bool ready)
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->SetEnemyReady(ready);
}

void FriendlyMatchPopupSlot::ChangeEnemyFaction(int32_t faction, const std::string& corpsName, int32_t level)
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->ChangeEnemyFaction(static_cast<Faction>(faction), corpsName, level);
}

void FriendlyMatchPopupSlot::ClearEnemyInfo()
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->ClearEnemyInfo();
}

void FriendlyMatchPopupSlot::ClearReady()
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->ClearReady();
}

void FriendlyMatchPopupSlot::FadeOut(float seconds)
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->FadeOut(seconds);
}

void FriendlyMatchPopupSlot::FadeIn()
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->FadeIn();
}

// Leaves an open question alone when no popup is found, since the cancelling happens inside the
// popup's own CloseAll.
void FriendlyMatchPopupSlot::CloseAll()
{
    if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Current())
        popup->CloseAll();
}

}  // namespace Torka
