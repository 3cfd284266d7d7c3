/*
 * Opens a profile popup on top of the lobby and passes actions and values between it and the base
 * screen. Open needs the lobby's node and faction, so the base Open runs first; afterwards Do and
 * Values look the popup up anew through Popup, so no pointer to it is kept between frames.
 */
#include "Scripts/Util/ProfileScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ProfileUI.h"

namespace Torka {

ProfileScreen::ProfileScreen(const ScreenArgs& args) : LobbyScreen(args), mPlayer(args.Player) {}

ProfileUI* ProfileScreen::Popup() const
{
    // A popup that is closing counts as gone, so Do refuses it and Values gives null while its
    // layer still exists.
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    ProfileUI* popup = manager != nullptr ? manager->GetLayer<ProfileUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void ProfileScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || lobby->Datayard() == nullptr)
        throw ScreenError("profile: the lobby did not open");
    // An empty player ID chooses the own profile.
    const ProfileUI* popup =
        mPlayer.empty()
            ? ProfileUI::ShowMyProfile(lobby->Datayard(), lobby->CurrentFaction())
            : ProfileUI::Show(lobby->Datayard(), mPlayer, {}, lobby->CurrentFaction(), true, true);
    if (popup == nullptr)
        throw ScreenError("profile: the profile did not open");
    // One frame runs so that the popup has been through an update before values are read or input
    // is given.
    runner.Frame();
}

bool ProfileScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "ClickFaction" && action != "SelectCategory")
        return LobbyScreen::Do(action, arg);
    ProfileUI* popup = Popup();
    if (popup == nullptr)
        throw ScreenError("--do " + action + ": the profile is not open");
    // A missing argument and an empty one ("ClickFaction=") are refused alike, after the check
    // that the popup is open.
    if (!arg || arg->empty())
        throw ScreenError("--do " + action + " needs =" + (action == "ClickFaction" ? "NAME" : "ID"));
    if (action == "ClickFaction")
        popup->OnSelectFaction(*arg);
    else
        popup->OnCmdrCategoryButton(*arg);
    return true;
}

boost::json::object ProfileScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const ProfileUI* popup = Popup();
    const Nimbra::NimbraDatayard* node = popup != nullptr ? popup->Datayard() : nullptr;
    if (node == nullptr) {
        values["Profile"] = nullptr;
        return values;
    }
    boost::json::object profile = NodeValues(node);
    // These keys are set after the node's own and replace a node key of the same name.
    profile["ShownFaction"] = std::string(OstrelLib::LEnum<Faction>::ToString(popup->CurrentFaction()));
    profile["ShownCategory"] = popup->Category();
    profile["ShownPreset"] = popup->PresetNum();
    values["Profile"] = std::move(profile);
    return values;
}

}  // namespace Torka
