#include "Scripts/Util/TeamPlayScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/TeamPlayLaunchUI.h"
#include "Scripts/UI/TeamPlayRoomUI.h"

namespace Torka {

namespace {

TeamPlayLaunchUI* OpenLaunchPopup()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    TeamPlayLaunchUI* popup = manager != nullptr ? manager->GetLayer<TeamPlayLaunchUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

}  // namespace

TeamPlayScreen::TeamPlayScreen(const ScreenArgs& args, bool room)
    : LobbyScreen(args), mRoom(room), mSeed(args.Seed)
{
}

void TeamPlayScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("team-play: the lobby has no battle tab");
    const auto seed = static_cast<uint64_t>(static_cast<int64_t>(mSeed.value_or(1)));
    OstrelLib::LRandom::Seed(seed, seed);
    // The 2v2 button opens the popup only while the content is open in the tables; the screen shows it
    // either way.
    TeamPlayLaunchUI* popup = TeamPlayLaunchUI::Show(lobby->Datayard());
    if (popup == nullptr)
        throw ScreenError("team-play: the launch popup did not open");
    runner.Frame();
    if (!mRoom)
        return;
    popup->OnCreateRoomButton();
    ServerComm* comm = GetServerComm();
    for (int i = 0; i < 400 && comm != nullptr && comm->InFlight() > 0; ++i)
        runner.Frame();
    runner.Frame();
}

boost::json::object TeamPlayScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const TeamPlayLaunchUI* popup = OpenLaunchPopup();
    values["TeamPlayLaunch"] = popup != nullptr ? boost::json::value(NodeValues(popup->Datayard())) : nullptr;
    const TeamPlayRoomUI* room = TeamPlayRoomUI::Current();
    if (room == nullptr || room->Datayard() == nullptr) {
        values["TeamPlayRoom"] = nullptr;
        return values;
    }
    boost::json::object shown = NodeValues(room->Datayard());
    for (const char* block : {"Player1", "Player2"})
        shown[block] = NodeValues(room->Datayard()->FindDatayard(block));
    shown["Joined"] = room->Joined();
    boost::json::array members;
    for (const PartyMember& member : room->RelavantPlayers())
        members.push_back(boost::json::value(member.AccountId));
    shown["Members"] = std::move(members);
    values["TeamPlayRoom"] = std::move(shown);
    return values;
}

}  // namespace Torka
