/*
 * Shows a 2v2 party room and keeps it in step with the server. CreateRoom and JoinRoom both go
 * through Init, which shows the player alone and sends the room request; the reply fills mRoomData
 * and registers a link with the party gateway. From then on each push changes mRoomData and
 * UpdateRoomData redraws everything from it. A ready press starts a routine that keeps asking the
 * gateway for the ready check, until OnBattleStart fades the room out and enters the match with
 * its code. Close stops the routines and leaves the party before the layer goes.
 */
#include "Scripts/UI/TeamPlayRoomUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DatasheetIndices.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/PartyRoomData.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/SelectFactionUI.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

constexpr const char* kTeamPlayRoomTemplate = "TeamPlayRoom";

ClientPartyGateway* PartyGatewayOf()
{
    ClientRoom* hub = Room();
    return hub != nullptr ? hub->PartyGateway() : nullptr;
}

std::string TeamPlayText(const std::string& key)
{
    return TextOrFallback(key);
}

// Forwards the gateway's callbacks to the room layer while it exists; a layer that is gone hears nothing.
class TeamPlayRoomLink : public IPartyRoomHandler
{
public:
    // Keeps a Ref rather than a pointer, since the gateway is given shared ownership of the link
    // and may call it after the layer is gone.
    explicit TeamPlayRoomLink(TeamPlayRoomUI& room) : mRoom(&room) {}
    void OnMemberUpdate(const PartyMember& member) override
    {
        if (TeamPlayRoomUI* room = mRoom.Get())
            room->OnMemberUpdate(member);
    }
    void OnMemberLeave(const std::string& memberId, const std::string& hostId) override
    {
        if (TeamPlayRoomUI* room = mRoom.Get())
            room->OnMemberLeave(memberId, hostId);
    }
    void OnRoomUpdate(const PartyRoomData& roomData) override
    {
        if (TeamPlayRoomUI* room = mRoom.Get())
            room->OnRoomUpdate(roomData);
    }
    void OnExit(bool serverClose) override
    {
        if (TeamPlayRoomUI* room = mRoom.Get())
            room->OnExit(serverClose);
    }
    void OnBattleStart(int32_t nextReadyIndex) override
    {
        if (TeamPlayRoomUI* room = mRoom.Get())
            room->OnBattleStart(nextReadyIndex);
    }
    void OnCustomPacketReceived(PartyCmd cmd, OstrelLib::LBufferStream& stream) override
    {
        if (TeamPlayRoomUI* room = mRoom.Get())
            room->OnCustomPacketReceived(cmd, stream);
    }
    void Update() override
    {
        if (TeamPlayRoomUI* room = mRoom.Get())
            room->Update();
    }

private:
    Host::Ref<TeamPlayRoomUI> mRoom;
};

}  // namespace

TeamPlayRoomUI::TeamPlayRoomUI() = default;
// Copies only the Cloneable base. The members are not named, so a clone starts with their defaults
// and takes over no room data, joined code or gateway link.
TeamPlayRoomUI::TeamPlayRoomUI(const TeamPlayRoomUI& other) : Cloneable(other), IPartyRoomHandler() {}
TeamPlayRoomUI::~TeamPlayRoomUI() = default;

TeamPlayRoomUI* TeamPlayRoomUI::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<TeamPlayRoomUI>(kTeamPlayRoomTemplate) : nullptr;
}

// A room that is closing counts as none, so FadeOut and FadeIn do not touch a layer on its way
// out.
TeamPlayRoomUI* TeamPlayRoomUI::Current()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    TeamPlayRoomUI* room = manager != nullptr ? manager->GetLayer<TeamPlayRoomUI>() : nullptr;
    return room != nullptr && !room->IsClosing() ? room : nullptr;
}

void TeamPlayRoomUI::CreateRoom()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    Init(lobby != nullptr ? lobby->Datayard() : nullptr, SharedConst::NewRoomCode);
}

void TeamPlayRoomUI::JoinRoom(int32_t enterCode, bool hideOnJoin)
{
    // Hidden until the reply arrives: OnRoomReply shows the layer again, and an error closes it
    // without it having been shown.
    if (hideOnJoin)
        SetVisible(false, 0.0f, {});
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    Init(lobby != nullptr ? lobby->Datayard() : nullptr, enterCode);
}

void TeamPlayRoomUI::Init(Nimbra::NimbraDatayard* parent, int32_t enterCode)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction(node, "Close", *this, &TeamPlayRoomUI::OnCloseButton);
    Nimbra::BindAction(node, "ShareBattleCode", *this, &TeamPlayRoomUI::OnShareBattleCode);
    Nimbra::BindAction(node, "ReadyToBattle", *this, &TeamPlayRoomUI::OnReadyToBattleButton);
    Nimbra::BindAction(node, "EditMyDeck", *this, &TeamPlayRoomUI::OnChangeCmdrCategoryButton);

    // Starts from an empty room, so nothing of an earlier one is drawn. Category and preset are
    // taken from the account here and kept, because OnBattleStart enters the match with them, and
    // OnDeckApplied may replace them before that.
    mRoomData = PartyRoomData{};
    const std::shared_ptr<Account>& account = GetAccount();
    mCmdrCategory = account != nullptr ? AccountExt::GetCmdrCategory(*account) : std::string();
    mPresetIndex = account != nullptr ? AccountExt::GetCurrentPreset(*account) : 0;
    const std::string corpsName = OwnCorpsName(LobbyUtil::GetCategoryFaction(mCmdrCategory));

    const std::optional<PartyMember> me =
        account != nullptr ? PartySerializer::ConvertPartyMember(*account, mCmdrCategory, corpsName)
                           : std::nullopt;
    // Draws the player at once from the account and the partner slot as empty, so the layer has
    // content while the request is under way.
    ShowMember(1, me ? &*me : nullptr);
    ShowMember(2, nullptr);
    node.Set("EnterCode", std::string());
    node.Set("IsHost", false);
    node.Set("HaveCorps", false);
    node.Set("HaveCode", false);
    node.Set("IsStartable", false);
    node.Set("IamReady", false);

    ServerComm* comm = GetServerComm();
    // Goes through the same error path as a failed reply, which closes the layer. It must come
    // before BlockUI, because only the request's last callback lifts that block.
    if (comm == nullptr) {
        OnRoomError(static_cast<int32_t>(E_TeamPlay::Invalid));
        return;
    }
    C_TeamPlayRoom request;
    request.EnterCode = enterCode;
    request.CmdrCategory = mCmdrCategory;
    request.CorpsName = corpsName;
    LobbyFunc::BlockUI(WaitLabelDelay);
    // The callbacks can run after the layer is destroyed, so they hold a Ref; the unblocking one
    // needs no layer and captures nothing.
    Host::Ref<TeamPlayRoomUI> self = this;
    comm->Send<S_TeamPlayRoom>(
        "TeamPlayRoom", request,
        [self](const S_TeamPlayRoom& reply, const std::any&) {
            if (TeamPlayRoomUI* room = self.Get())
                room->OnRoomReply(reply);
        },
        [self](int32_t error, const std::any&) {
            if (TeamPlayRoomUI* room = self.Get())
                room->OnRoomError(error);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void TeamPlayRoomUI::OnRoomReply(const S_TeamPlayRoom& reply)
{
    if (IsClosing())
        return;
    // A reply without its room cannot be shown.
    if (reply.RoomData == nullptr) {
        OnRoomError(static_cast<int32_t>(E_TeamPlay::Invalid));
        return;
    }
    SetVisible(true, 0.0f, {});
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        lobby != nullptr && lobby->ActiveTab() != static_cast<int32_t>(LobbyTab::Battle))
        lobby->ChangeTab(LobbyTab::Battle);
    // The room data must be stored before the gateway part, which reads the code from it. The code
    // sent was NewRoomCode for a new room, so the real one is known only from this reply.
    mRoomData = *reply.RoomData;
    if (ClientPartyGateway* gateway = PartyGatewayOf()) {
        mLink = std::make_shared<TeamPlayRoomLink>(*this);
        // Kept apart from mRoomData.EnterCode as the mark of a registration: nonzero means the
        // gateway must still be told to leave, and LeaveParty and OnExit set it back to 0.
        mJoinedCode = mRoomData.EnterCode;
        gateway->RegisterHandler(mJoinedCode, mLink);
        gateway->SendPingNow();
    }
    UpdateRoomData();
}

// Each error closes the room; only the notice differs. A full room and a wrong code have their own
// texts, other values from 0 up give the generic error, and negative ones close without a notice
// from here.
void TeamPlayRoomUI::OnRoomError(int32_t error)
{
    if (error == static_cast<int32_t>(E_TeamPlay::AlreadyFull))
        LobbyUtil::ShowNotify(SystemMessageOrId("FriendlyBattleError_4"), true);
    else if (error == static_cast<int32_t>(E_TeamPlay::InvalidEnterCode))
        LobbyUtil::ShowNotify(SystemMessageOrId("FriendlyBattleError_3"), true);
    else if (error >= 0)
        LobbyUtil::ShowGenericError();
    Close(false);
}

// The corps belongs to the faction, not to the account as a whole, so the name can change with the
// chosen category. Empty when the faction has no corps or the cache does not hold it.
std::string TeamPlayRoomUI::OwnCorpsName(Faction faction) const
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return {};
    const auto part = account->Factions.find(faction);
    if (part == account->Factions.end() || part->second == nullptr || part->second->CorpsId.empty())
        return {};
    const std::shared_ptr<const CorpsBasicInfo> corps = CorpsCache::Get(part->second->CorpsId);
    return corps != nullptr ? corps->Name : std::string();
}

// The room's own record wins because it carries the ready state; the account is converted only
// when the room does not list the player. Empty without an account or when the conversion fails.
std::optional<PartyMember> TeamPlayRoomUI::OwnMember() const
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return std::nullopt;
    const auto found = mRoomData.Members.find(account->Id);
    if (found != mRoomData.Members.end())
        return found->second;
    return PartySerializer::ConvertPartyMember(*account, mCmdrCategory,
                                               OwnCorpsName(LobbyUtil::GetCategoryFaction(mCmdrCategory)));
}

void TeamPlayRoomUI::UpdateRoomData()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::shared_ptr<Account>& account = GetAccount();
    if (node == nullptr || account == nullptr)
        return;
    const std::string code = std::to_string(mRoomData.EnterCode);
    const OstrelLib::LStringParam param("FriendlyEnterCode", code);
    const std::string codeText = TextOrEmpty("FriendlyBattle.Text.EnterCode", &param);
    // Falls back to the bare number when the text is missing, so the code can still be read out to
    // a partner.
    node->Set("EnterCode", codeText.empty() ? code : codeText);

    // Worked out anew on each update, since the host can change when a member leaves.
    // OnReadyToBattleButton relies on it to decide whether the start conditions apply.
    mIsHost = mRoomData.HostId == account->Id;
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    node->Set("IsHost", mIsHost);
    node->Set("HaveCorps", lobby != nullptr && lobby->HaveCorps());
    node->Set("HaveCode", mRoomData.EnterCode != 0);
    node->Set("IsStartable", mRoomData.IsStartable());

    // The player first, the others in the room's order. A room state without the player's own member
    // (a push that dropped it) shows the player as the account makes it; without that the room closes.
    mRelavantPlayers.clear();
    const std::optional<PartyMember> me = OwnMember();
    if (!me) {
        LobbyUtil::ShowGenericError();
        Close(false);
        return;
    }
    // The player's own record is at index 0 from here on: IamReady, the first block and the ready
    // button all take front() as the player.
    mRelavantPlayers.push_back(*me);
    for (const auto& [id, member] : mRoomData.Members)
        if (id != account->Id)
            mRelavantPlayers.push_back(member);
    node->Set("IamReady", mRelavantPlayers.front().ReadyIndex > 0);

    ShowMember(1, &mRelavantPlayers.front());
    ShowMember(2, mRelavantPlayers.size() > 1 ? &mRelavantPlayers[1] : nullptr);
}

// The index counts from 1 and picks the node Player1 or Player2. A null member writes empty values
// to each key instead of returning, so a partner who left does not stay on screen.
void TeamPlayRoomUI::ShowMember(int32_t index, const PartyMember* member)
{
    Nimbra::NimbraDatayard* root = mDatayard.Get();
    Nimbra::NimbraDatayard* node =
        root != nullptr ? root->FindDatayard("Player" + std::to_string(index)) : nullptr;
    if (node == nullptr)
        return;
    node->Set("IsJoined", member != nullptr);
    if (member == nullptr) {
        node->Set("Name", std::string());
        node->Set("CorpsName", std::string());
        node->Set("Level", 0);
        node->Set("Faction", Faction::none);
        node->Set("Category", std::string());
        node->Set("IsReady", false);
        node->Set("HaveTorkaPass", false);
        return;
    }
    const auto& data = GetGameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    // The member carries only an index for the category; the datasheet turns it into faction and
    // category. Without a sheet or a matching entry the block shows no faction and an empty
    // category, and the name and level still appear.
    const std::shared_ptr<CmdrCategoryData> category =
        sheet != nullptr && sheet->Indices != nullptr ? sheet->Indices->GetCmdrCategoryData(member->CmdrIndex)
                                                      : nullptr;
    node->Set("Name", Host::Label::EscapeMarkup(member->Name));
    node->Set("CorpsName", member->CorpsName.empty() ? TextOrEmpty("Corps.Text.NoCorps")
                                                     : Host::Label::EscapeMarkup(member->CorpsName));
    node->Set("Level", member->FactionLevel);
    node->Set("Faction", category != nullptr ? category->faction : Faction::none);
    node->Set("Category", category != nullptr ? category->category : std::string());
    node->Set("IsReady", member->ReadyIndex > 0);
    node->Set("HaveTorkaPass", member->HaveTorkaPass);
}

// ---- Pushes

void TeamPlayRoomUI::OnMemberUpdate(const PartyMember& member)
{
    // Adds a new member or replaces the known one, so a partner joining and a partner getting
    // ready take the same path.
    mRoomData.Members[member.AccountId] = member;
    UpdateRoomData();
}

void TeamPlayRoomUI::OnMemberLeave(const std::string& memberId, const std::string& hostId)
{
    // An unknown id changes nothing, so a repeated leave cannot replace the host or clear the
    // ready marks.
    if (mRoomData.Members.erase(memberId) == 0)
        return;
    mRoomData.HostId = hostId;
    // Who was ready was ready for the old party, so everyone left goes back to unready and has to
    // press again.
    for (auto it = mRoomData.Members.begin(); it != mRoomData.Members.end(); ++it)
        it.value().ReadyIndex = 0;
    UpdateRoomData();
}

// Takes over only the host, the user data and the ready index. Members and the code stay, since
// members have their own pushes.
void TeamPlayRoomUI::OnRoomUpdate(const PartyRoomData& roomData)
{
    mRoomData.HostId = roomData.HostId;
    mRoomData.UserData = roomData.UserData;
    mRoomData.ReadyIndex = roomData.ReadyIndex;
    UpdateRoomData();
}

void TeamPlayRoomUI::OnExit(bool /*serverClose*/)
{
    // The gateway lets go of the room itself.
    mJoinedCode = 0;
    // With the code at 0 and the link gone, the LeaveParty inside Close sends no exit for a room
    // that has already ended.
    mLink.reset();
    if (!IsClosing())
        Close(true);
}

void TeamPlayRoomUI::OnBattleStart(int32_t nextReadyIndex)
{
    // Stores the index for the next round, so a ready press after the battle sends the new number
    // and not the one just used.
    mRoomData.ReadyIndex = nextReadyIndex;
    mReadyRoutine.Stop();
    // The layer is hidden, not closed: closing would leave the party, and FadeIn needs the same
    // room afterwards.
    FadeOut();
    LobbyUtil::PlayUISound("enterMatch");
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (BattleUI* tab = lobby->GetTab<BattleUI>())
            tab->SetLobbyMapName(TeamPlayText("2v2.Text.Title"));
    if (ClientRoom* hub = Room())
        if (ClientMatchRoom* match = hub->MatchRoom())
            match->Enter(mCmdrCategory, mPresetIndex, mRoomData.EnterCode);
}

void TeamPlayRoomUI::OnCustomPacketReceived(PartyCmd /*cmd*/, OstrelLib::LBufferStream& /*stream*/) {}

void TeamPlayRoomUI::Update() {}

// ---- Ready and start

void TeamPlayRoomUI::OnReadyToBattleButton()
{
    const double now = OstrelLib::LDateTime::PreciseNow();
    if (now - mLastReadySec < ReadyPressInterval)
        return;
    // Set before the host's checks, so a refused press also starts the interval and quick tapping
    // does not repeat the buzz and the notice.
    mLastReadySec = now;
    // The host's press is the start request: a partner in, ready for the room's check, of one alliance.
    if (mIsHost) {
        // The first failed condition gives the notice, so a missing partner is reported before
        // readiness and alliance. The checks also run when the host wants to take back a ready
        // mark.
        std::string refusal;
        if (!mRoomData.AllJoined())
            refusal = SystemMessageOrId("FriendlyBattleError_7");
        else if (!mRoomData.IsAllReady())
            refusal = SystemMessageOrId("FriendlyBattleError_11");
        else if (!mRoomData.AllSameAlliance())
            refusal = TeamPlayText("2v2.Text.Guide_Alliance");
        if (!refusal.empty()) {
            PlayBuzzSound();
            LobbyUtil::ShowNotify(refusal, true);
            return;
        }
    }
    if (mRelavantPlayers.empty())
        return;
    PartyMember me = mRelavantPlayers.front();
    // Toggles on a copy: being ready means carrying the room's current index. With the room at 3,
    // an unready player sends 3 and the next press sends 0. The shown state is left alone here and
    // follows when a member update is pushed.
    me.ReadyIndex = me.ReadyIndex <= 0 ? mRoomData.ReadyIndex : 0;
    if (ClientPartyGateway* gateway = PartyGatewayOf())
        gateway->UpdateMember(mRoomData.EnterCode, me);
    if (me.ReadyIndex <= 0)
        mReadyRoutine.Stop();
    else
        StartReadyRoutine();
}

void TeamPlayRoomUI::StartReadyRoutine()
{
    // Stops the earlier routine first, so two loops do not ask side by side.
    mReadyRoutine.Stop();
    mReadyRoutine.Start(this, ReadyRoutine());
}

// Has no end of its own; an unready press, OnBattleStart and Close stop it. It asks before the
// first wait and reads mRoomData on each round, so a ready index changed by a push is used from
// the next check on.
Host::Routine TeamPlayRoomUI::ReadyRoutine()
{
    for (;;) {
        if (ClientPartyGateway* gateway = PartyGatewayOf())
            gateway->CheckReady(mRoomData.EnterCode, mRoomData.ReadyIndex);
        co_yield Host::Wait::Seconds(ReadyCheckInterval);
    }
}

// ---- The invited partner

void TeamPlayRoomUI::StartWaitingInvitation()
{
    const auto& data = GetGameData();
    // Without the friend data the time is 0 and only InvitationWaitExtraSec is waited.
    const int32_t invitationTime =
        data != nullptr && data->FriendData != nullptr ? data->FriendData->battleInvitationTime : 0;
    mWaitInvitationRoutine.Stop();
    mWaitingInvitation = true;
    mWaitInvitationRoutine.Start(this, WaitInvitationRoutine(invitationTime + InvitationWaitExtraSec));
}

Host::Routine TeamPlayRoomUI::WaitInvitationRoutine(int32_t waitSec)
{
    // Looks once a second, after the wait, whether the room has filled. With waitSec at 30 a
    // partner joining between the fourth and fifth look ends it at the fifth; after 30 looks
    // without one, the invitation counts as declined. Close stops the routine, so leaving the room
    // does not bring up that notice.
    for (int32_t waited = 0; waited < waitSec; ++waited) {
        co_yield Host::Wait::Seconds(1.0f);
        if (static_cast<int32_t>(mRelavantPlayers.size()) >= MaxEnterPlayers) {
            mWaitingInvitation = false;
            co_return;
        }
    }
    mWaitingInvitation = false;
    LobbyUtil::ShowNotify(TeamPlayText("Social.Message.InvitationDecline"), true);
}

// ---- Deck and faction

void TeamPlayRoomUI::OnChangeCmdrCategoryButton()
{
    PlayUISound2();
    // Prefers the manager that holds this layer and falls back to the global one.
    OstrelLib::Engine::LUILayerManager* manager = Manager() != nullptr ? Manager() : UIManager();
    SelectFactionPopupUI* popup = SelectFactionPopupUI::OpenAt(manager, Owner());
    if (popup == nullptr)
        return;
    Host::Ref<TeamPlayRoomUI> self = this;
    popup->Init(
        mDatayard.Get(),
        [self](Faction faction) {
            if (TeamPlayRoomUI* room = self.Get())
                room->OnFactionChosen(faction);
        },
        false, "Sum_SelectFaction_Popup_Friendly", true);
}

void TeamPlayRoomUI::OnFactionChosen(Faction faction)
{
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* part = nullptr;
    if (account != nullptr)
        if (const auto found = account->Factions.find(faction); found != account->Factions.end())
            part = found->second.get();
    // A faction the account lacks and one still at arena_0 both count as locked. Past this point
    // part is not null, which also means the account exists, and the dereference of account below
    // depends on that.
    if (part == nullptr || part->ArenaNum == ArenaType::arena_0) {
        LobbyUtil::ShowNotify(SystemMessageOrId("LockFaction"), true);
        return;
    }
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    auto* chooser =
        manager != nullptr ? manager->AddLayer<InstantDeckSelectorPopupUI>("Challenge_Troop_Popup") : nullptr;
    if (chooser == nullptr)
        return;
    const std::string cmdr = LobbyUtil::GetLastCmdrCategory(faction);
    Host::Ref<TeamPlayRoomUI> self = this;
    chooser->Init(
        mDatayard.Get(), cmdr, LobbyUtil::GetLastCmdrPreset(*account, cmdr),
        account->GetSharedCardUnitFactions(faction),
        [self](const std::string& category, int32_t presetIndex) {
            if (TeamPlayRoomUI* room = self.Get())
                room->OnDeckApplied(category, presetIndex);
        },
        BattleModeBits::friendly, std::string(), true);
}

void TeamPlayRoomUI::OnDeckApplied(const std::string& category, int32_t presetIndex)
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return;
    // Converted before anything is stored or sent, so a failed conversion leaves the earlier
    // category and preset in force.
    const std::optional<PartyMember> member = PartySerializer::ConvertPartyMember(
        *account, category, OwnCorpsName(LobbyUtil::GetCategoryFaction(category)));
    if (!member) {
        LobbyUtil::ShowGenericError();
        return;
    }
    // A new record is not ready: the room sees the player unready until the next ready press.
    if (ClientPartyGateway* gateway = PartyGatewayOf())
        gateway->UpdateMember(mRoomData.EnterCode, *member);
    // Both must change together: OnBattleStart enters the match with this pair, and a preset
    // number has its meaning only within its category.
    mCmdrCategory = category;
    mPresetIndex = presetIndex;
}

// ---- Sharing the code

bool TeamPlayRoomUI::CanShareToCorps() const
{
    // The comparison is strict, so at exactly ShareIntervalSec sharing is still refused.
    return static_cast<int32_t>(OstrelLib::LDateTime::Now()) - mLastShareTime > ShareIntervalSec;
}

void TeamPlayRoomUI::OnShareBattleCode()
{
    PlayUISound1();
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    // The order sets which reason the player hears: a room with a partner needs no invitation, so
    // that comes before the interval and the missing corps.
    if (mRoomData.Members.size() > 1)
        LobbyUtil::ShowNotify(TeamPlayText("FriendlyBattle.Text.FriendlyBattleError_12"), true);
    else if (!CanShareToCorps())
        LobbyUtil::ShowNotify(TeamPlayText("FriendlyBattle.Text.ShareEnterCodeCorps"), true);
    else if (lobby != nullptr && lobby->HaveCorps())
        ShareInviteCode();
    else
        LobbyUtil::ShowNotify(TeamPlayText("Replay.CombatResult.CorpsNotJoin"), true);
}

void TeamPlayRoomUI::ShareInviteCode()
{
    // The request ("ShareInviteCode" with the lobby's corps, the room code and the chat content's last chat
    // time) and its chat lines come with the corps chat; until then the share is only recorded.
    LobbyShell::Record("ShareInviteCode " + std::to_string(mRoomData.EnterCode));
}

// ---- Leaving

void TeamPlayRoomUI::OnCloseButton()
{
    PlayUISound1();
    // The question can outlast the room, for instance when the server ends it meanwhile, so the
    // answer goes through a Ref.
    Host::Ref<TeamPlayRoomUI> self = this;
    YesNoPopupUI::Show(TeamPlayText("2v2.Text.Title"), TeamPlayText("2v2.Text.ExitRoom"), [self] {
        if (TeamPlayRoomUI* room = self.Get())
            room->Close(false);
    });
}

void TeamPlayRoomUI::OnBackButton()
{
    OnCloseButton();
}

// Can be called more than once: the first call sends the exit and sets the code to 0, later ones
// find 0 and send nothing. Close and OnDestroy both depend on this.
void TeamPlayRoomUI::LeaveParty()
{
    if (mJoinedCode != 0)
        if (ClientPartyGateway* gateway = PartyGatewayOf())
            gateway->ExitRoom(mJoinedCode);
    mJoinedCode = 0;
    mLink.reset();
}

void TeamPlayRoomUI::Close(bool immediate)
{
    // Lets the clean-up below run once, even when a push or a button asks for a close that is
    // already going on.
    if (IsClosing())
        return;
    mWaitInvitationRoutine.Stop();
    mWaitingInvitation = false;
    mReadyRoutine.Stop();
    LeaveParty();
    LUILayerBase::Close(immediate);
}

void TeamPlayRoomUI::OnDestroy()
{
    // Covers a layer destroyed without Close, which would otherwise stay registered with the
    // gateway; after a normal close it sends nothing.
    LeaveParty();
    LUILayerBase::OnDestroy();
}

// ---- Hidden during the battle

void TeamPlayRoomUI::FadeOut()
{
    TeamPlayRoomUI* room = Current();
    if (room == nullptr || !room->IsActive())
        return;
    Host::Ref<TeamPlayRoomUI> self = room;
    // Deactivated only once the fade is over, as an earlier SetActive would cut the fade short.
    room->SetVisible(false, FadeOutSeconds, [self] {
        if (TeamPlayRoomUI* shown = self.Get())
            shown->SetActive(false);
    });
}

void TeamPlayRoomUI::FadeIn()
{
    TeamPlayRoomUI* room = Current();
    LobbyMotion* motion = GetLobbyMotion();
    if (room == nullptr || motion == nullptr)
        return;
    Host::Ref<TeamPlayRoomUI> self = room;
    // Runs when the motion queue reaches it, so the room is looked up and checked for closing
    // again at that point.
    motion->QueueAction([self](std::shared_ptr<LobbyMotion::Context> ctx) {
        if (TeamPlayRoomUI* shown = self.Get(); shown != nullptr && !shown->IsClosing()) {
            shown->SetActive(true);
            shown->SetVisible(true, 0.0f, {});
            // Asks for the room's state anew, since it may have changed while the layer was
            // hidden.
            if (ClientPartyGateway* gateway = PartyGatewayOf())
                gateway->RequestUpdate(shown->mRoomData.EnterCode);
        }
        // Reported also when the room is gone or closing, so the queue learns that this action has
        // ended either way.
        if (ctx)
            ctx->Done();
    });
}

}  // namespace Torka
