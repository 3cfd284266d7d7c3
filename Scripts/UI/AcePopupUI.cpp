/*
 * Shows a faction's Ace cards in two tabs and keeps them in step with the season running now. Init
 * binds the node, builds both tabs and starts a one-second timer; that timer, like Init itself,
 * asks the server for fresh data once the running season is ahead of mCurSeason. A reply is
 * applied to the account first, and Refresh then reads the account again and rebuilds just the
 * shown tab. The static gate CheckAceRefresh shares the same send function and works without an
 * open popup. A second small popup reuses the timer to show the time left.
 */
#include "Scripts/UI/AcePopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/AcePopupTabs.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <map>
#include <memory>
#include <utility>

namespace Torka {

namespace {

// The season whose refresh each faction's banned card already had: the server may keep the card, and the
// gate must not send again for it until the season moves on.
std::map<Faction, int32_t>& BanRefreshedSeasons()
{
    // Lives for the whole process, not per popup, so closing and reopening the popup does not
    // forget a season already refreshed.
    static std::map<Faction, int32_t> seasons;
    return seasons;
}

void Run(const AcePopupUI::Action& action)
{
    // Calling an empty std::function throws, so callers may pass {} for an action they don't need.
    if (action)
        action();
}

using Nimbra::NimbraValue;

// The text of the key with the season's time left (seconds shown) as the parameter.
std::string RemainTimeText(const std::string& key, const std::string& parameter)
{
    // Without the string table the text falls back to the bare number of seconds.
    const int32_t remaining = AceInfo::GetSeasonRemainTime();
    TorkaString* strings = String();
    const OstrelLib::LStringParam param(
        parameter, strings != nullptr ? strings->RemainTimeStr(remaining, false) : std::to_string(remaining));
    return TextOrId(key, &param);
}

// Calls step now and then every interval seconds, for as long as the routine runs.
Host::Routine Repeat(std::function<void()> step, float interval)
{
    // The loop has no end of its own: the routine's owner must stop it. step is taken by value
    // because the coroutine keeps its own copy after the caller's temporary is gone. It runs
    // before the first wait, so a text is filled in without a second's delay.
    for (;;) {
        step();
        co_yield Host::Wait::Seconds(interval);
    }
}

}  // namespace

AcePopupUI::AcePopupUI() = default;

AcePopupUI::AcePopupUI(const AcePopupUI& other) : Cloneable(other) {}

AcePopupUI::~AcePopupUI() = default;

AcePopupUI* AcePopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    node.Set("PopupClose", NimbraValue::Function([this] { OnBackButton(); }));
    node.Set("OnTabButton", NimbraValue::Function([this](int32_t index) { OnTabButton(index); }));
    node.Set("SkinSelect", NimbraValue::Function([] {}));
    node.Set("ClickGuidePopup",
             NimbraValue::Function([] { Tooltip::ShowGuideTooltip(LobbyUtil::PressedWidgetObject()); }));
    mTabIndex = 0;
    node.Set("TabIndex", mTabIndex);

    for (const char* name : {"ContentNormal", "ContentChoice"})
        if (Host::SceneObject* content = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), name))
            content->SetActive(true);
    mNormalTab = std::make_unique<AcePopupNormalTab>(
        *this, Nimbra::NimbraTagFindExt::FindDatayard(node, "ContentNormal"));
    mChoiceTab = std::make_unique<AcePopupChoiceTab>(
        *this, Nimbra::NimbraTagFindExt::FindDatayard(node, "ContentChoice"));

    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* faction =
        account != nullptr ? account->GetFactionData(LobbyUtil::LobbyFaction()) : nullptr;
    // No account or no faction data counts as season 0, so any running season above 0 leads to a
    // server refresh.
    mCurSeason = faction != nullptr ? faction->AceInfo.Season : 0;
    const int32_t season = AceInfo::GetSeason();
    if (mCurSeason < season) {
        // Raised before the request goes out, so the timer does not send a second one while the
        // reply is pending. With stored season 4 and running season 5, mCurSeason becomes 5, one
        // request is sent, and the timer's check 5 <= 5 returns early.
        mCurSeason = season;
        RefreshFromServer({});
    } else {
        Refresh();
        mNormalTab->RefreshScrollView(true);
    }
    // Started last, because its step reads mDatayard and mCurSeason and may call into the tabs.
    mTimeRoutine.Start(this, Repeat([this] { OnSeasonTimer(); }, TimerIntervalSec));
    return this;
}

void AcePopupUI::RefreshFromServer(Action onRefreshed)
{
    // The reply can arrive after the popup is gone, so the callbacks hold a Ref and look the popup
    // up again instead of capturing this.
    Host::Ref<AcePopupUI> self(this);
    SendAceRefreshPacket(
        [self, onRefreshed = std::move(onRefreshed)] {
            AcePopupUI* popup = self.Get();
            if (popup == nullptr || popup->IsClosing())
                return;
            // The order matters: the cards are rebuilt, then the scroll is laid out for them, and
            // onRefreshed comes last so that a roll animation plays on the new widgets.
            popup->Refresh();
            popup->mNormalTab->RefreshScrollView(true);
            Run(onRefreshed);
        },
        [self] {
            if (AcePopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                popup->Close(false);
        },
        {});
}

void AcePopupUI::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Account updates can call this before Init has built the tabs. Both tabs are created together
    // there, so testing one covers the other.
    if (node == nullptr || mNormalTab == nullptr)
        return;
    const std::shared_ptr<Account>& account = GetAccount();
    const std::shared_ptr<LocalData>& local = GetLocalData();
    node->Set("TabIndex", mTabIndex);
    node->Set("TicketCount", account != nullptr && account->AccountResource != nullptr
                                 ? account->AccountResource->AceTicket
                                 : 0);
    // On until the choice tab has been opened once on this device, and also when there is no local
    // data.
    node->Set("ShowAceIconFX", local == nullptr || !local->IsChoiceTabSelectedOnAcePopup);
    if (mTabIndex == 1) {
        // The menu belongs to a card of the old list, so it is closed before that list is rebuilt.
        mChoiceTab->CloseContextMenu();
        mChoiceTab->CreateChoiceList();
    } else {
        mNormalTab->Refresh();
    }
}

void AcePopupUI::OnTabButton(int32_t index)
{
    PlayUISound1();
    // A tap on the current tab gives the sound but no rebuild; an index other than 0 or 1 is
    // ignored.
    if (index == mTabIndex || (index != 0 && index != 1))
        return;
    mTabIndex = index;
    if (index == 1)
        if (const std::shared_ptr<LocalData>& local = GetLocalData();
            local != nullptr && !local->IsChoiceTabSelectedOnAcePopup) {
            // Set before the Refresh below, which reads this flag and so turns the icon effect off
            // in the same pass.
            local->IsChoiceTabSelectedOnAcePopup = true;
            local->Save();
        }
    Refresh();
}

void AcePopupUI::OnAccountUpdated()
{
    if (!IsClosing())
        Refresh();
}

void AcePopupUI::OnSeasonTimer()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("RemainTime", RemainTimeText("Ace.Rotation.Time", "time"));
    const int32_t season = AceInfo::GetSeason();
    if (season <= mCurSeason)
        return;
    // Recorded before sending, otherwise each tick would send another request until the reply
    // came.
    mCurSeason = season;
    Host::Ref<AcePopupUI> self(this);
    RefreshFromServer([self] {
        // The tab is tested when the reply arrives, since the player may have switched while
        // waiting.
        if (AcePopupUI* popup = self.Get(); popup != nullptr && popup->mTabIndex == 0)
            popup->mNormalTab->PlayAllCardRollingAnim();
    });
}

void AcePopupUI::OnDetailButton(const std::string& cardId, int32_t cardLv)
{
    // Being static, it has to look up the open popup to play the sound; the detail opens even if
    // there is none.
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (AcePopupUI* popup = manager->GetLayer<AcePopupUI>())
            popup->PlayUISound1();
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::Ace, cardId, cardLv);
    DetailInfoUnitUI::Open(param.InitAce());
}

void AcePopupUI::OnDestroy()
{
    // The timer goes first because its step uses the tabs that are cleared next.
    mTimeRoutine.Stop();
    if (mChoiceTab != nullptr)
        mChoiceTab->Clear();
    if (mNormalTab != nullptr)
        mNormalTab->Clear();
    LUILayerBase::OnDestroy();
}

AceRemainTimePopupUI::AceRemainTimePopupUI() = default;

AceRemainTimePopupUI::AceRemainTimePopupUI(const AceRemainTimePopupUI& other) : Cloneable(other) {}

AceRemainTimePopupUI::~AceRemainTimePopupUI() = default;

void AceRemainTimePopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    node.Set("Close", NimbraValue::Function([this] { OnBackButton(); }));
    mTimeRoutine.Start(this, Repeat([this] { Publish(); }, AcePopupUI::TimerIntervalSec));
}

void AceRemainTimePopupUI::Publish()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("AceRemainTimeDesc", RemainTimeText("Ace.Choice.RemainTime", "RemainTime"));
}

void AceRemainTimePopupUI::Close(bool immediate)
{
    // Stopped before the base class starts closing, so no further text is published to a closing
    // popup.
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void AcePopupUI::SendAceRefreshPacket(Action onSuccess, Action onError, Action onFinish)
{
    // Read once and captured, so the reply is matched to the faction it was requested for even if
    // the lobby's faction changes meanwhile.
    const Faction faction = LobbyUtil::LobbyFaction();
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        // With no ServerComm, neither onSuccess nor onError runs. onFinish still does, so a queue
        // waiting on it moves on, and the input block taken above is released.
        Run(onFinish);
        LobbyFunc::UnblockUI();
        return;
    }
    // Shared because both callbacks need the one onFinish, and a moved function could live in only
    // one of them.
    auto finish = std::make_shared<Action>(std::move(onFinish));
    // onFinish runs after the answer is applied (or the error shown), so the next queued action sees the
    // refreshed account; the request's finally callback runs before either.
    comm->Send<S_RefreshAce>(
        "AceRefresh", C_RefreshAce{faction},
        [onSuccess = std::move(onSuccess), finish, faction](const S_RefreshAce& reply, const std::any&) {
            if (reply.Account != nullptr) {
                // Must come before onSuccess, whose Refresh reads the current account.
                AccountExt::ApplyToTorkaAccount(reply.Account);
                const auto found = reply.Account->Factions.find(faction);
                // A season is recorded only if the reply still holds a banned card; a reply
                // without one leaves nothing to suppress.
                if (found != reply.Account->Factions.end() && found->second != nullptr &&
                    found->second->AceInfo.HaveBanCard())
                    BanRefreshedSeasons()[faction] = AceInfo::GetSeason();
            }
            Run(onSuccess);
            Run(*finish);
            LobbyFunc::UnblockUI();
        },
        [onError = std::move(onError), finish](int32_t /*code*/, const std::any&) {
            LobbyUtil::ShowGenericError();
            Run(onError);
            Run(*finish);
            LobbyFunc::UnblockUI();
        });
}

bool AcePopupUI::CheckAceRefresh(Action onSuccess, Action onError, Action onFinish)
{
    const std::shared_ptr<Account>& account = GetAccount();
    const Faction faction = LobbyUtil::LobbyFaction();
    const AccountFaction* data = nullptr;
    if (account != nullptr)
        if (const auto found = account->Factions.find(faction); found != account->Factions.end())
            data = found->second.get();
    if (data != nullptr && BattleUtil::IsAceOpened(data)) {
        const int32_t season = AceInfo::GetSeason();
        const int32_t ownSeason = data->AceInfo.Season;
        const bool banned = data->AceInfo.HaveBanCard();
        const auto refreshed = BanRefreshedSeasons().find(faction);
        // Example in season 7 with own season 7 and a banned card: the first call finds no entry
        // and sends. If the reply still has the card, 7 is stored and the next call returns false.
        // In season 8 the stored 7 no longer matches, so it may send again.
        const bool banRefreshed = refreshed != BanRefreshedSeasons().end() && refreshed->second == season;
        if (ownSeason < season || (banned && !banRefreshed)) {
            SendAceRefreshPacket(std::move(onSuccess), std::move(onError), std::move(onFinish));
            return true;
        }
    }
    // On this path onFinish has already run when false is returned, and onSuccess is not called.
    // After true, the callbacks belong to the send and usually run later.
    Run(onFinish);
    return false;
}

void AcePopupUI::Reset()
{
    // A banned card can then trigger a send again, even in a season that was already recorded.
    BanRefreshedSeasons().clear();
}

}  // namespace Torka
