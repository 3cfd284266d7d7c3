/*
 * Shares a deck or a replay with the player's corps through a small popup with a description box.
 * An Open function adds the layer, an Init stores what is shared, and InitCommon ties the button,
 * the submit key and a typed line feed to one submit action. That action builds the request and
 * puts a local echo in the chat, which the reply later replaces or an error removes. A deck share
 * closes the popup at once; a replay share keeps it open until the reply succeeds. The chat target
 * and the cool-down times are static and shared by all popups.
 */
#include "Scripts/UI/Social/CorpsSharePopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"
#include "Scripts/UI/Social/CorpsChat/ChatPostTarget.h"

#include <algorithm>

namespace Torka {
namespace {

// One target for the whole program, not owned here. It is returned by reference so that
// SetChatTarget can assign it, and replies compare their saved pointer with it.
ChatPostTarget*& ShareChatTarget()
{
    static ChatPostTarget* target = nullptr;
    return target;
}

// While a lobby exists its corps id is used even when it is empty; the account's faction data is
// asked only without a lobby.
std::string ShareCorpsId()
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    return part != nullptr ? part->CorpsId : std::string();
}

std::string ShareUserName()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->UserName : std::string();
}

// Gives 0 when there is no chat view or it has no content.
double ShareLastChatTime(ChatPostTarget* chatUI)
{
    const ChatContent* content = chatUI != nullptr ? chatUI->PostContent() : nullptr;
    return content != nullptr ? content->LastChatTime() : 0;
}

void ShareToCorpsTab()
{
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        lobby->ChangeTab(LobbyTab::Corps);
}

// Null without a chat view. Otherwise the item is the handle by which ShareMerge or ShareFailed
// finds the echo again.
ChatItem* ShareEcho(ChatPostTarget* chatUI, CorpsChatType2 kind, const std::string& message)
{
    return chatUI != nullptr ? chatUI->AddLocalChatItem(kind, message) : nullptr;
}

// The reply of a share: its lines replace the echo; an error removes it (server codes also show the
// generic notice, the server client shows its own).
// A reply reaches the chat only while the view that took the echo is still the target: a view torn down
// meanwhile has cleared it.
template <class TReply> void ShareMerge(ChatPostTarget* chatUI, const TReply& reply, ChatItem* echo)
{
    // The comparison with the current target comes before the first call through chatUI, so a
    // pointer saved before the request is followed only while it is still registered.
    if (chatUI != nullptr && chatUI == ShareChatTarget() && chatUI->PostContent() != nullptr)
        chatUI->PostContent()->AddContents(reply.Items, echo);
}

// The notice does not depend on the chat: when the view has changed, the echo is left alone and a
// code of 0 or more is still reported.
void ShareFailed(ChatPostTarget* chatUI, ChatItem* echo, int32_t code)
{
    if (chatUI != nullptr && chatUI == ShareChatTarget() && echo != nullptr)
        chatUI->RemoveLocalChatItem(echo);
    if (code >= 0)
        LobbyUtil::ShowGenericError();
}

}  // namespace

CorpsSharePopupUI::CorpsSharePopupUI() = default;
// Only the base is copied. The submit action captures the popup it was made for, so a clone must
// not take it over; it needs its own Init before it can share anything.
CorpsSharePopupUI::CorpsSharePopupUI(const CorpsSharePopupUI& other) : Cloneable(other) {}
CorpsSharePopupUI::~CorpsSharePopupUI() = default;

void CorpsSharePopupUI::SetChatTarget(ChatPostTarget* chatUI)
{
    ShareChatTarget() = chatUI;
}

ChatPostTarget* CorpsSharePopupUI::ChatTarget()
{
    return ShareChatTarget();
}

// Returns null when there is no layer manager or no normal layer, so callers must test the result.
// The record is written before that test and so also notes attempts that open nothing.
CorpsSharePopupUI* CorpsSharePopupUI::Open(Nimbra::NimbraDatayard* datayard, const DeckData& deck)
{
    std::string cards;
    if (deck.Cards)
        for (const std::string& id : *deck.Cards)
            cards += (cards.empty() ? "" : ",") + id;
    LobbyShell::Record("CorpsSharePopupUI.Init: " + deck.Category + " " + cards);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return nullptr;
    CorpsSharePopupUI* popup = manager->AddLayer<CorpsSharePopupUI>();
    // The popup gets its own DeckData object and does not depend on the caller's reference after
    // this call.
    popup->Init(datayard, std::make_shared<DeckData>(deck));
    return popup;
}

CorpsSharePopupUI* CorpsSharePopupUI::Open(Nimbra::NimbraDatayard* datayard, const ReplayData& replay,
                                           std::function<void()> onShareComplete)
{
    LobbyShell::Record("CorpsSharePopupUI.Init: replay " + std::to_string(replay.ReplayResult.Score1) + ":" +
                       std::to_string(replay.ReplayResult.Score2));
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return nullptr;
    CorpsSharePopupUI* popup = manager->AddLayer<CorpsSharePopupUI>();
    // onShareComplete runs only when the server accepts the share and the popup still exists;
    // closing the popup or a failed share does not call it.
    popup->Init(datayard, std::make_shared<ReplayData>(replay), std::move(onShareComplete));
    return popup;
}

CorpsSharePopupUI* CorpsSharePopupUI::OpenFeaturedReplay(Nimbra::NimbraDatayard* datayard,
                                                         const ReplayData& replay,
                                                         std::function<void()> onShareComplete,
                                                         int32_t winnerIndex)
{
    LobbyShell::Record("CorpsSharePopupUI.Init: featured " + std::to_string(winnerIndex));
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return nullptr;
    CorpsSharePopupUI* popup = manager->AddLayer<CorpsSharePopupUI>();
    popup->InitFeaturedReplay(datayard, std::make_shared<ReplayData>(replay), std::move(onShareComplete),
                              winnerIndex);
    return popup;
}

// The shared part of every Init. The payload must be stored before the player can submit, because
// the submit handlers return at once when it is null.
void CorpsSharePopupUI::InitCommon(Nimbra::NimbraDatayard* datayard, const std::string& titleKey,
                                   const std::string& defaultKey, std::function<void()> submit)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    // Taken when the popup opens. A view registered later does not get this popup's echo, and a
    // reply is merged only if this one is still the target.
    mChatUI = ShareChatTarget();
    mSubmit = std::move(submit);
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    // The widget callbacks hold a reference, so they do nothing once the popup is gone. The submit
    // action itself may capture the bare popup pointer because it is a member and is run through
    // the popup.
    Host::Ref<CorpsSharePopupUI> self = this;
    node.Set("ShareButton", Nimbra::NimbraValue::Function([self] {
                 if (CorpsSharePopupUI* popup = self.Get(); popup != nullptr && popup->mSubmit)
                     popup->mSubmit();
             }));
    node.Set("Title", TextOrId(titleKey));
    mDesc = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(Owner(), "CorpsSharePopupInputBox");
    if (Host::InputField* input = mDesc.Get()) {
        // The default text is cleaned like typed text, and it is set before the change callback is
        // added, so filling the box does not run OnInputChanged.
        input->SetValue(CleanDescription(TextOrId(defaultKey)));
        input->onChange.push_back([self] {
            if (CorpsSharePopupUI* popup = self.Get())
                popup->OnInputChanged();
        });
        input->onSubmit.push_back([self] {
            if (CorpsSharePopupUI* popup = self.Get(); popup != nullptr && popup->mSubmit)
                popup->mSubmit();
        });
    }
}

void CorpsSharePopupUI::Init(Nimbra::NimbraDatayard* datayard, std::shared_ptr<DeckData> deckData)
{
    mDeckData = std::move(deckData);
    InitCommon(datayard, "Corps.Text.DeckShareTitle", "Corps.Text.DeckShareDefaultText",
               [this] { OnDeckShareButton(); });
}

void CorpsSharePopupUI::Init(Nimbra::NimbraDatayard* datayard, std::shared_ptr<ReplayData> replayData,
                             std::function<void()> onShareComplete)
{
    mReplayData = std::move(replayData);
    mOnShareComplete = std::move(onShareComplete);
    InitCommon(datayard, "Replay.CorpsShare.Title", "Replay.CorpsShare.Desc",
               [this] { OnBattleHistoryShareButton(); });
}

// Differs from the plain replay Init only in its submit action, which carries the winner index to
// the request.
void CorpsSharePopupUI::InitFeaturedReplay(Nimbra::NimbraDatayard* datayard,
                                           std::shared_ptr<ReplayData> replayData,
                                           std::function<void()> onShareComplete, int32_t winnerIndex)
{
    mReplayData = std::move(replayData);
    mOnShareComplete = std::move(onShareComplete);
    InitCommon(datayard, "Replay.CorpsShare.Title", "Replay.CorpsShare.Desc",
               [this, winnerIndex] { OnShareFeaturedReplayButton(winnerIndex); });
}

std::string CorpsSharePopupUI::CleanDescription(std::string_view text)
{
    std::string cleaned = OstrelLib::LStringValidator::ValidateExceptName(text, Const::MaxDeckShareLength);
    // The chat echoes join their fields with '|', so one inside the description would shift the
    // fields after it: "go|now" becomes "gonow". Erasing after the validation can only shorten the
    // text, so the length limit still holds.
    std::erase(cleaned, '|');
    return cleaned;
}

// Cleans once more at submit time, so the request and the echo do not rely on the change callback
// having run. Without an input the description starts from an empty text.
std::string CorpsSharePopupUI::Description() const
{
    const Host::InputField* input = mDesc.Get();
    return CleanDescription(input != nullptr ? input->Value() : std::string());
}

void CorpsSharePopupUI::OnInputChanged()
{
    Host::InputField* input = mDesc.Get();
    if (input == nullptr)
        return;
    const std::string typed = input->Value();
    const bool lineFeed = typed.find('\n') != std::string::npos;
    const std::string cleaned = CleanDescription(typed);
    if (cleaned != typed)
        input->SetValue(cleaned);
    // The cleaned text is already in the box, so the submit action reads that. The action runs
    // last because a deck share closes the popup inside it.
    if (lineFeed) {
        input->HideKeyboard();
        if (mSubmit)
            mSubmit();
    }
}

void CorpsSharePopupUI::OnDeckShareButton()
{
    // Since a share closes the popup at once, this test stops a second submit from sending the
    // deck again.
    if (IsClosing() || mDeckData == nullptr)
        return;
    const std::string corpsId = ShareCorpsId();
    if (corpsId.empty())
        return;
    const std::string desc = Description();
    // Tested before the echo and the request are made, so a refused text leaves no trace in the
    // chat and the popup stays open for editing.
    if (LobbyUtil::HaveBanWord(desc)) {
        LobbyUtil::ShowNotify(SystemTextOrId("HaveBanWord"), true);
        return;
    }
    // The datasheet is needed to serialize the deck, so without it the share stops before the
    // sound, the echo and the close.
    const auto& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
    C_ShareDeck request;
    request.LastChatTime = ShareLastChatTime(mChatUI);
    request.DeckBase64 = DeckDataSerializer::ToBase64(*data->BattleDatasheet, *mDeckData);
    request.Desc = desc;
    request.CorpsId = corpsId;
    // Copied to a local so that the reply callbacks capture no popup pointer; the popup is closed
    // before the reply can be handled.
    ChatPostTarget* chatUI = mChatUI;
    // The fields are name, description and deck, in that order, as in "player|try this|<deck>".
    ChatItem* echo = ShareEcho(chatUI, CorpsChatType2::DeckShare,
                               ShareUserName() + "|" + request.Desc + "|" + request.DeckBase64);
    // The notice waits for the server: a refused share shows only its refusal. The popup goes at once.
    if (ServerComm* comm = GetServerComm())
        comm->Send<S_ShareDeck>(
            "ShareDeck", request,
            [chatUI, echo](const S_ShareDeck& reply, const std::any&) {
                LobbyUtil::ShowNotify(SystemMessageOrId("DeckShareSuccess"), false);
                ShareMerge(chatUI, reply, echo);
                ShareToCorpsTab();
            },
            [chatUI, echo](int32_t code, const std::any&) { ShareFailed(chatUI, echo, code); });
    Close(false);
}

void CorpsSharePopupUI::OnBattleHistoryShareButton()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound2();
    if (IsClosing() || mReplayData == nullptr)
        return;
    // The popup stays open while this request is under way; SendReplayShare closes it when the
    // server accepts the share.
    C_ShareReplay request;
    request.LastChatTime = ShareLastChatTime(mChatUI);
    request.ReplayBase64 = mReplayData->ToBase64();
    request.Desc = Description();
    request.CorpsId = ShareCorpsId();
    ChatItem* echo = ShareEcho(mChatUI, CorpsChatType2::ReplayShare,
                               ShareUserName() + "|" + request.Desc + "|" + request.ReplayBase64);
    SendReplayShare<S_ShareReplay>("ShareReplay", request, echo, true);
}

void CorpsSharePopupUI::OnShareFeaturedReplayButton(int32_t winnerIndex)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound2();
    if (IsClosing() || mReplayData == nullptr)
        return;
    C_ShareFeaturedReplay request;
    request.LastChatTime = ShareLastChatTime(mChatUI);
    request.ReplayBase64 = mReplayData->ToBase64();
    request.CorpsId = ShareCorpsId();
    request.WinnerIndex = winnerIndex;
    request.Desc = Description();
    // The field order differs from the plain replay share: the replay and the winner index come
    // before the description, as in "player|<replay>|1|good game". Code that reads the message
    // must go by the chat type.
    ChatItem* echo = ShareEcho(mChatUI, CorpsChatType2::FeaturedReplayShare,
                               ShareUserName() + "|" + request.ReplayBase64 + "|" +
                                   std::to_string(winnerIndex) + "|" + request.Desc);
    SendReplayShare<S_ShareFeaturedReplay>("ShareFeaturedReplay", request, echo, false);
}

// Sends either kind of replay share and handles its reply. On an error only the echo is removed
// and the popup stays open with its text, so the player can submit again.
template <class TReply, class TRequest>
void CorpsSharePopupUI::SendReplayShare(const char* path, const TRequest& request, ChatItem* echo,
                                        bool startCooltime)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    ChatPostTarget* chatUI = mChatUI;
    // Blocked only after the server client is known to exist, because the matching UnblockUI is in
    // Send's last callback.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<CorpsSharePopupUI> self = this;
    comm->Send<TReply>(
        path, request,
        [self, chatUI, echo, startCooltime](const TReply& reply, const std::any&) {
            // If the popup has gone meanwhile, its completion callback and close are skipped, but
            // the share did succeed: the chat, the notice, the tab change and the cool-down still
            // follow.
            if (CorpsSharePopupUI* popup = self.Get()) {
                if (popup->mOnShareComplete)
                    popup->mOnShareComplete();
                popup->Close(false);
            }
            ShareMerge(chatUI, reply, echo);
            LobbyUtil::ShowNotify(TextOrId("Replay.CorpsShare.Complete"), false);
            ShareToCorpsTab();
            // Only a battle replay's share starts its faction's cool-down.
            if (startCooltime)
                SetShareCooltime();
        },
        [chatUI, echo](int32_t code, const std::any&) { ShareFailed(chatUI, echo, code); },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Holds for each faction the time at which its cool-down ends, not the time left. It outlives the
// popups, so reopening one does not shorten the wait.
std::map<Faction, int32_t>& CorpsSharePopupUI::ShareCooltime()
{
    static std::map<Faction, int32_t> until;
    return until;
}

// No entry gives 0, and an entry that has run out stays in the map and gives 0 or less, so callers
// should treat anything not above 0 as over. With an end of 1060 the result is 15 at 1045 and -10
// at 1070.
int32_t CorpsSharePopupUI::GetShareCoolRemain()
{
    const auto found = ShareCooltime().find(LobbyUtil::LobbyFaction());
    return found == ShareCooltime().end() ? 0 : found->second - OstrelLib::LDateTime::Now();
}

// Uses the lobby faction at the moment the reply arrives. A new share overwrites the old end time,
// so waits do not add up.
void CorpsSharePopupUI::SetShareCooltime()
{
    ShareCooltime()[LobbyUtil::LobbyFaction()] =
        OstrelLib::LDateTime::Now() + Const::ShareCoolTimeForBattleHistory;
}

// Drops the entries of all factions, not just the lobby's, so GetShareCoolRemain gives 0 for each
// until the next share.
void CorpsSharePopupUI::ResetShareCooltime()
{
    ShareCooltime().clear();
}

}  // namespace Torka
