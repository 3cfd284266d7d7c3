/*
 * Starts the lobby and reaches the friendly battle pop-up through the callable that the battle tab
 * binds to its button, so that binding is tried as well. Each step of Open needs the one before
 * it, and a missing link ends it with a ScreenError. Values holds no pointer to either pop-up: it
 * asks their Current() on every call.
 */
#include "Scripts/Util/FriendlyScreen.h"

#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/ExhibitionPopupUI.h"
#include "Scripts/UI/FriendlyMatchPopupUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <vector>

namespace Torka {

FriendlyScreen::FriendlyScreen(const ScreenArgs& args, bool createRoom)
    : LobbyScreen(args), mCreateRoom(createRoom)
{
}

void FriendlyScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("exhibition: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    // Null when the tab or its datayard is missing and when the value under the key is no
    // callable, so one error below covers all three.
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("OpenExhibition").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("exhibition: the battle tab has no friendly battle button");
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    ExhibitionPopupUI* popup = ExhibitionPopupUI::Current();
    if (popup == nullptr)
        throw ScreenError("exhibition: the friendly battle pop-up did not open");
    // The entry pop-up gets a frame of its own before the create button is pressed; without a room
    // wanted the screen stays at that point.
    runner.Frame();
    if (!mCreateRoom)
        return;
    popup->OnCreateFriendlyBattle();
    runner.Frame();
}

boost::json::object FriendlyScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const ExhibitionPopupUI* popup = ExhibitionPopupUI::Current();
    values["Exhibition"] = popup != nullptr ? boost::json::value(NodeValues(popup->Datayard())) : nullptr;
    const FriendlyMatchPopupUI* room = FriendlyMatchPopupUI::Current();
    if (room == nullptr) {
        values["FriendlyRoom"] = nullptr;
        return values;
    }
    // The datayard's values are copied first, so the state set below wins where a key has the same
    // name.
    boost::json::object shown = NodeValues(room->Datayard());
    shown["Key"] = room->EnterKey();
    shown["IsHost"] = room->IsHost();
    shown["IsReady"] = room->IsReady();
    shown["IsEnemyReady"] = room->IsEnemyReady();
    shown["IsEnemyJoined"] = room->IsEnemyJoined();
    shown["BattleMode"] = room->BattleMode();
    values["FriendlyRoom"] = std::move(shown);
    return values;
}

}  // namespace Torka
