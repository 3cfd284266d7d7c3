/*
 * Lets the player create a friendly match or join one by its key. Open adds the layer and Init
 * binds the buttons. Both presses first test for a closing pop-up and for maintenance, then build
 * the request in MakeEnterPacket and pass it through TryEnter to the friendly match room. The
 * pop-up closes only in the callback given to that room, so until then it stays open.
 */
#include "Scripts/UI/ExhibitionPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <charconv>
#include <string>
#include <utility>

namespace Torka {

namespace {

// Without a Maintenance object the answer is false and the press goes on.
bool UnderMaintenance()
{
    Maintenance* maintenance = GetMaintenance();
    return maintenance != nullptr && maintenance->CheckAndNotifyMaintenance();
}

std::string TrimmedKey(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone gives an empty key, which the length test then turns away.
    if (first == std::string::npos)
        return {};
    // For "  1234 " first is 2 and the last character is at 5, so 5 - 2 + 1 = 4 characters remain.
    // Blanks inside the text stay.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

ExhibitionPopupUI::ExhibitionPopupUI() = default;
ExhibitionPopupUI::ExhibitionPopupUI(const ExhibitionPopupUI& other) : Cloneable(other) {}
ExhibitionPopupUI::~ExhibitionPopupUI() = default;

ExhibitionPopupUI* ExhibitionPopupUI::Open(Nimbra::NimbraDatayard* parent)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    auto* popup =
        manager != nullptr ? manager->AddLayer<ExhibitionPopupUI>("Friendly_Training_Popup") : nullptr;
    if (popup != nullptr)
        popup->Init(parent);
    return popup;
}

ExhibitionPopupUI* ExhibitionPopupUI::Current()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    ExhibitionPopupUI* popup = manager != nullptr ? manager->GetLayer<ExhibitionPopupUI>() : nullptr;
    // A layer that is already closing counts as none, so callers do not get a pop-up about to go.
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void ExhibitionPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    // LUILayerBase is named explicitly because the bound method is a member of the base, not of
    // this class.
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "CreateFriendlyBattle", *this, &ExhibitionPopupUI::OnCreateFriendlyBattle);
    Nimbra::BindAction(node, "JoinFriendlyBattle", *this, &ExhibitionPopupUI::OnJoinFriendlyBattle);
}

// Parts that are missing, such as the account, the corps or the battle datasheet, leave their
// fields at the packet's defaults; the request is built all the same.
C_EnterFriendlyMatch ExhibitionPopupUI::MakeEnterPacket(bool isNew, int32_t enterKey)
{
    C_EnterFriendlyMatch request;
    if (const std::shared_ptr<Account>& account = GetAccount())
        request.AccountId = account->Id;
    request.Faction = LobbyUtil::LobbyFaction();
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (const CorpsBasicInfo* corps = lobby->GetCorpsInfo()) {
            request.CorpsId = corps->Id;
            request.CorpsName = corps->Name;
            request.CorpsBadge = corps->BadgeId;
        }
    request.CreateNew = isNew;
    request.EnterKey = enterKey;
    if (const auto& data = GetGameData(); data != nullptr && data->BattleDatasheet != nullptr)
        request.DatasheetHash = data->BattleDatasheet->Hash;
    return request;
}

void ExhibitionPopupUI::TryEnter(C_EnterFriendlyMatch request)
{
    ClientRoom* hub = Room();
    ClientFriendlyMatchRoom* room = hub != nullptr ? hub->FriendlyMatchRoom() : nullptr;
    if (room == nullptr)
        return;
    Host::Ref<ExhibitionPopupUI> self = this;
    // The callback may run after the pop-up is gone, so it holds a reference and closes only a
    // live one that is not closing yet.
    room->TryEnter(std::move(request), [self] {
        if (ExhibitionPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
            popup->Close(false);
    });
}

void ExhibitionPopupUI::OnCreateFriendlyBattle()
{
    // The closing test comes first, so a pop-up on its way out does not run the maintenance check
    // and its notice.
    if (IsClosing() || UnderMaintenance())
        return;
    // A new match has no key yet, so 0 goes out with CreateNew set.
    TryEnter(MakeEnterPacket(true, 0));
}

void ExhibitionPopupUI::OnJoinFriendlyBattle()
{
    if (IsClosing() || UnderMaintenance())
        return;
    const Host::Label* label =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Label>(Owner(), "FrendlyBattleEnterKey");
    // A missing label reads as an empty key and ends in the same message as a key of the wrong
    // length.
    const std::string key = TrimmedKey(label != nullptr ? label->Text : std::string());
    if (key.size() != EnterKeyLength) {
        LobbyUtil::ShowNotify(SystemMessageOrId("FriendlyBattleError_3"), true);
        return;
    }
    int32_t enterKey = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), enterKey);
    // from_chars stops at the first character that is no digit, so "12a4" would read as 12;
    // comparing the end rejects it. A number too large for 32 bits is caught by the error code.
    // Leading zeros are dropped: "0042" becomes 42.
    if (error != std::errc() || end != key.data() + key.size())
        return;
    TryEnter(MakeEnterPacket(false, enterKey));
}

}  // namespace Torka
