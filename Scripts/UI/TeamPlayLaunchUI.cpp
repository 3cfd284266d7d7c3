/*
 * Runs the popup from which a player enters 2v2 play, binding its buttons to three ways out. Show
 * adds the layer and calls Init, which installs the node and binds the actions. Creating and
 * joining both hand over to a newly opened TeamPlayRoomUI, while quick match enters the match room
 * directly with a fixed code. Each button handler returns at once when the popup is already
 * closing, so a second press during the close does nothing.
 */
#include "Scripts/UI/TeamPlayLaunchUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/TeamPlayRoomUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/UserGuide.h"

#include <charconv>
#include <string_view>

namespace Torka {

namespace {

constexpr const char* kTeamPlayLaunchTemplate = "TeamPlayLaunch";

// True means the action must stop; the check has its own notice, so callers simply return. Without
// a Maintenance object the action goes on.
bool MaintenanceNotified()
{
    Maintenance* maintenance = GetMaintenance();
    return maintenance != nullptr && maintenance->CheckAndNotifyMaintenance();
}

}  // namespace

TeamPlayLaunchUI* TeamPlayLaunchUI::Show(Nimbra::NimbraDatayard* parent)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    TeamPlayLaunchUI* popup =
        manager != nullptr ? manager->AddLayer<TeamPlayLaunchUI>(kTeamPlayLaunchTemplate) : nullptr;
    if (popup != nullptr)
        popup->Init(parent);
    return popup;
}

void TeamPlayLaunchUI::Init(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    // OnBackButton is taken as a member of LUILayerBase, so the template argument is spelled out;
    // the close button thus does what the back key does.
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "CreateRoom", *this, &TeamPlayLaunchUI::OnCreateRoomButton);
    Nimbra::BindAction(node, "JoinRoom", *this, &TeamPlayLaunchUI::OnJoinRoomButton);
    Nimbra::BindAction(node, "QuickMatch", *this, &TeamPlayLaunchUI::OnQuickMatchButton);
    node.Set("RandImg", OstrelLib::LRandom::RandInt(1, PictureCount));
    if (Host::InputField* input = CodeInput()) {
        Host::Ref<TeamPlayLaunchUI> self = this;
        // The callback lives in the input field, so it reaches the popup through a Ref and not
        // through this.
        input->onSubmit.push_back([self] {
            if (TeamPlayLaunchUI* popup = self.Get())
                popup->OnJoinRoomButton();
        });
    }
}

Host::InputField* TeamPlayLaunchUI::CodeInput() const
{
    Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "EnterCodeLabel");
    return object != nullptr ? object->GetComponent<Host::InputField>() : nullptr;
}

// from_chars takes neither leading blanks nor a plus sign, so both are stripped first. The whole
// rest must be digits that fit: " +12345" gives 12345, while "12a45" stops at the letter and
// "99999999999" overflows, and both give 0. A minus sign is read, but the negative number then
// fails IsRoomCode. Returning 0 for failure works because 0 lies below FirstRoomCode.
int32_t TeamPlayLaunchUI::ParseRoomCode(const std::string& text)
{
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t' || view.back() == '\n'))
        view.remove_suffix(1);
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    int32_t code = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), code);
    return view.empty() || error != std::errc() || end != view.data() + view.size() ? 0 : code;
}

void TeamPlayLaunchUI::OnCreateRoomButton()
{
    if (IsClosing())
        return;
    // Closes before the maintenance check, so the popup goes away even when no room is opened.
    Close(false);
    if (MaintenanceNotified())
        return;
    PlayUISound1();
    if (TeamPlayRoomUI* room = TeamPlayRoomUI::Open())
        room->CreateRoom();
}

void TeamPlayLaunchUI::OnJoinRoomButton()
{
    if (IsClosing() || MaintenanceNotified())
        return;
    const Host::InputField* input = CodeInput();
    const int32_t code = input != nullptr ? ParseRoomCode(input->Value()) : 0;
    // A bad code leaves the popup open for another try; it closes only after the code has passed.
    // A missing input field counts as code 0 and ends here too.
    if (!IsRoomCode(code)) {
        PlayBuzzSound();
        LobbyUtil::ShowNotify(SystemMessageOrId("FriendlyBattleError_3"), true);
        return;
    }
    PlayUISound1();
    Close(false);
    if (TeamPlayRoomUI* room = TeamPlayRoomUI::Open())
        room->JoinRoom(code, false);
}

void TeamPlayLaunchUI::OnQuickMatchButton()
{
    if (IsClosing())
        return;
    Close(false);
    // While the tutorial has an active lobby the press only closes the popup, and no match is
    // entered.
    if (const Tutorial* tutorial = GetTutorial(); tutorial != nullptr && tutorial->ActiveLobby() != nullptr)
        return;
    LobbyUtil::PlayUISound("enterMatch");
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (BattleUI* tab = lobby->GetTab<BattleUI>())
            tab->SetLobbyMapName(TextOrFallback("2v2.Text.Title"));
    const std::shared_ptr<Account>& account = GetAccount();
    ClientRoom* hub = Room();
    if (ClientMatchRoom* match = hub != nullptr ? hub->MatchRoom() : nullptr;
        match != nullptr && account != nullptr)
        match->Enter(AccountExt::GetCmdrCategory(*account), AccountExt::GetCurrentPreset(*account),
                     SharedConst::QuickMatchCode);
    UserGuide::HideBattleFieldUp();
}

}  // namespace Torka
