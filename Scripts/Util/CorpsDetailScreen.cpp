/*
 * Opens the detail popup of one corps over the lobby, presses buttons on its member rows and
 * reports what it shows. The corps id is fixed at construction and used once, when Open shows the
 * popup under the lobby's node. Do and Values then look the popup up again on each call, so they
 * notice when it has closed. Both reach the member rows by account id through the popup's map.
 */
#include "Scripts/Util/CorpsDetailScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"

namespace Torka {

// The id is only stored here; an empty one is not rejected until Open.
CorpsDetailScreen::CorpsDetailScreen(const ScreenArgs& args) : LobbyScreen(args), mCorpsId(args.Corps) {}

CorpsDetailInfoPopupUI* CorpsDetailScreen::Popup() const
{
    return CorpsDetailInfoPopupUI::Find();
}

void CorpsDetailScreen::Open(ScreenRunner& runner)
{
    // Checked before the base call, so a missing id fails without the lobby being opened.
    if (mCorpsId.empty())
        throw ScreenError("corps-detail: give the corps with --corps ID");
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || lobby->Datayard() == nullptr)
        throw ScreenError("corps-detail: the lobby did not open");
    // The returned popup is only tested for null and not stored; later calls get it from Popup().
    if (CorpsDetailInfoPopupUI::Show(lobby->Datayard(), mCorpsId) == nullptr)
        throw ScreenError("corps-detail: the popup did not open");
    // Runs one frame with the popup already in place before Open returns.
    runner.Frame();
}

bool CorpsDetailScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "ShowMemberProfile" && action != "WatchBattle")
        return LobbyScreen::Do(action, arg);
    CorpsDetailInfoPopupUI* popup = Popup();
    if (popup == nullptr)
        throw ScreenError("--do " + action + ": the corps detail popup is not open");
    if (!arg || arg->empty())
        throw ScreenError("--do " + action + " needs =ID, a member's account id");
    const auto row = popup->MemberDatayards().find(*arg);
    // Null covers two cases, an account without a row and a row whose node is null, and both end
    // in the same error.
    Nimbra::NimbraDatayard* node = row != popup->MemberDatayards().end() ? row->second.Get() : nullptr;
    if (node == nullptr)
        throw ScreenError("--do " + action + "=" + *arg + ": no member row of that account");
    // The action's name is also the key of the button in the row's node, so the two names accepted
    // above must stay equal to those keys.
    const Nimbra::NimbraValue pressed = node->Get(action);
    if (pressed.AsCallable() == nullptr)
        throw ScreenError("--do " + action + "=" + *arg + ": the row has no such button");
    std::vector<Nimbra::NimbraValue> none;
    pressed.AsCallable()->Invoke(none);
    return true;
}

boost::json::object CorpsDetailScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const CorpsDetailInfoPopupUI* popup = Popup();
    if (popup == nullptr || popup->Datayard() == nullptr) {
        // Only this key is written when there is no popup; "Members" is then left out altogether.
        values["CorpsDetail"] = nullptr;
    } else {
        values["CorpsDetail"] = NodeValues(popup->Datayard());
        boost::json::array members;
        // The order comes from RowOrder, as the map serves only to find a row by its id.
        for (const std::string& id : popup->RowOrder()) {
            const auto row = popup->MemberDatayards().find(id);
            boost::json::object shown =
                NodeValues(row != popup->MemberDatayards().end() ? row->second.Get() : nullptr);
            // Set after the node's keys, so the id from the row order wins over a key of the same
            // name.
            shown["AccountId"] = id;
            members.push_back(std::move(shown));
        }
        values["Members"] = std::move(members);
    }
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const ProfileUI* profile = manager != nullptr ? manager->GetLayer<ProfileUI>() : nullptr;
    // A profile that is still a layer but already closing counts as closed.
    values["Profile"] = profile != nullptr && !profile->IsClosing()
                            ? boost::json::value(NodeValues(profile->Datayard()))
                            : nullptr;
    return values;
}

}  // namespace Torka
