/*
 * Holds two lobby-based screens: the team-play launch popup, optionally followed by its room, and
 * the 2v2 intro. The first presses the popup's create button and runs frames while server requests
 * are pending. The second builds a match from four predefined AI decks, loads it into a battle
 * machine and opens the intro with that machine's first player. Both report null for a part that
 * is not showing.
 */
#include "Scripts/Util/TeamPlayScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/TeamPlayIntroUI.h"
#include "Scripts/UI/TeamPlayLaunchUI.h"
#include "Scripts/UI/TeamPlayRoomUI.h"

namespace Torka {

namespace {

TeamPlayLaunchUI* OpenLaunchPopup()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    TeamPlayLaunchUI* popup = manager != nullptr ? manager->GetLayer<TeamPlayLaunchUI>() : nullptr;
    // A popup that is already closing counts as gone, so Values does not report it as open.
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
    // A negative seed keeps its sign when widened: -1 becomes 18446744073709551615, and no option
    // gives 1. Seeding comes before the popup is shown and the room is created.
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
    // Gives the server at most 400 frames to answer and stops as soon as nothing is in flight. If
    // the last answer lands in the third frame, the loop ends after three and the call below makes
    // four. Reaching the limit is not an error here, and without a ServerComm there is no wait.
    for (int i = 0; i < 400 && comm != nullptr && comm->InFlight() > 0; ++i)
        runner.Frame();
    runner.Frame();
}

boost::json::object TeamPlayScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const TeamPlayLaunchUI* popup = OpenLaunchPopup();
    values["TeamPlayLaunch"] = popup != nullptr ? boost::json::value(NodeValues(popup->Datayard())) : nullptr;
    // The room is found through its own Current, not through the layer manager as the popup is.
    const TeamPlayRoomUI* room = TeamPlayRoomUI::Current();
    if (room == nullptr || room->Datayard() == nullptr) {
        values["TeamPlayRoom"] = nullptr;
        return values;
    }
    boost::json::object shown = NodeValues(room->Datayard());
    // Each player's block is a node of its own inside the room's, so it is looked up by name and
    // written as a nested object.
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

// Defined here, where BattleMachine's header is included, because deleting through the unique_ptr
// needs the complete type.
TeamPlayIntroScreen::~TeamPlayIntroScreen() = default;

void TeamPlayIntroScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    const auto& data = GetGameData();
    // The count guards the iterator arithmetic below, which would run past the end of a shorter
    // list.
    if (data == nullptr || data->BattleDatasheet == nullptr || data->AIPredefinedDeckList.size() < 4)
        throw ScreenError("team-play-intro: the tables hold fewer than four battle-AI decks");
    const std::vector<std::shared_ptr<const AIDeckData>> decks(data->AIPredefinedDeckList.begin(),
                                                               data->AIPredefinedDeckList.begin() + 4);
    MatchInfoData match = Simulator::AIDeckMatchInfo(*data, decks, 1);
    // Only the first player takes the account's name, and only a non-empty one; otherwise the name
    // from the deck match stays.
    if (const std::shared_ptr<Account>& account = GetAccount();
        account != nullptr && !account->UserName.empty())
        match.Players[0].UserName = account->UserName;
    // Kept in a member so that the machine lives on after Open returns, since the intro is given a
    // player from it. The match is set before that player is fetched.
    mMachine = std::make_unique<BattleMachine>(data->BattleDatasheet);
    mMachine->SetMatchInfo(match);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        throw ScreenError("team-play-intro: no UI layers");
    MatchScreenUtil::OpenIntro<TeamPlayIntroUI>(*manager, "", mMachine->GetPlayer(0), "2v2", false, {});
    runner.Frame();
}

boost::json::object TeamPlayIntroScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const TeamPlayIntroUI* intro = manager != nullptr ? manager->GetLayer<TeamPlayIntroUI>() : nullptr;
    // A closing intro is reported as null, the same as none at all.
    if (intro == nullptr || intro->IsClosing() || intro->Datayard() == nullptr) {
        values["TeamPlayIntro"] = nullptr;
        return values;
    }
    boost::json::object shown = NodeValues(intro->Datayard());
    for (const char* block : {"Ally1", "Ally2", "Enemy1", "Enemy2", "AllyDeck"})
        shown[block] = NodeValues(intro->Datayard()->FindDatayard(block));
    const SkippableAnimation* clip = intro->Animation();
    // An intro without a clip reports 1, the end of the ratio, so it does not look like one still
    // at its start.
    shown["ClipPosition"] = clip != nullptr ? clip->AnimPositionRatio() : 1.0f;
    values["TeamPlayIntro"] = std::move(shown);
    return values;
}

}  // namespace Torka
