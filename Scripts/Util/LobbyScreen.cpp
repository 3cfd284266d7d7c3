/*
 * Starts the lobby as it stands after a sign-in, drives it by named actions and reads its
 * published state back as JSON. Open registers the layer as the current lobby, steps frames until
 * its start-up ends, hooks the outgoing requests and only then runs the login's follow-up. After
 * that AfterFrame closes introductions and tells a crate's result, while Do and Values look the
 * layer up afresh, since it may have closed. The request hook and the current-lobby registration
 * reach beyond this object, so the destructor undoes both.
 */
#include "Scripts/Util/LobbyScreen.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/IntroducePopupUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Reward/RewardBoxResultUI.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <any>
#include <charconv>
#include <memory>
#include <utility>

namespace Torka {

namespace {

// The lobby's start-up is over after this many frames at most (it takes one a step).
constexpr int32_t kMaxInitFrames = 60;

// The published keys read back by Values, beside "CurrentTabIndex" of the navigation bar.
constexpr const char* kLobbyKeys[] = {"UserName",
                                      "Faction",
                                      "CurrentCategory",
                                      "Selection",
                                      "LockedCmdr",
                                      "SkillScore",
                                      "ArenaNum",
                                      "HaveTorkaPass",
                                      "HaveCommanderPass",
                                      "CommanderPassRedDot",
                                      "HasCommanderPassKey",
                                      "IsLeague",
                                      "LeagueName",
                                      "LeagueGrade",
                                      "TotalGold",
                                      "TotalGem",
                                      "FactionLevel",
                                      "FactionExp",
                                      "FactionExpStr",
                                      "ShopOpened",
                                      "ChallengeOpened",
                                      "PresetOpened",
                                      "HaveTutorial",
                                      "2v2ContentStatus"};

// A crate settling command's request with every field ("NoReopen":false too); empty for other commands.
std::string SettleRequest(const std::string& path, const std::any& request)
{
    // The path is compared before the record is asked for, so each record type is only tried on
    // its own command. Doubled braces in the format print as single ones, and serialize supplies
    // any quotes and escapes. A null record falls through to the empty string at the end.
    if (const auto* choice =
            path == "ChoiceSelect" ? ServerComm::SentRecord<C_ChoiceSelect>(request) : nullptr)
        return fmt::format(R"({{"SourceCard":{}}})",
                           boost::json::serialize(boost::json::value(choice->SourceCard)));
    if (const auto* draft =
            path == "DraftSelect" ? ServerComm::SentRecord<C_DraftSelect>(request) : nullptr) {
        boost::json::object picks;
        for (const auto& [key, second] : draft->Selection)
            picks[key] = second;
        return fmt::format(R"({{"Selection":{}}})", boost::json::serialize(picks));
    }
    // The flag needs no serialize: fmt prints a bool as true or false, which is JSON already, as
    // in "NoReopen":false.
    if (const auto* reopen = path == "ReopenBox" ? ServerComm::SentRecord<C_ReopenBox>(request) : nullptr)
        return fmt::format(R"({{"BoxKey":{},"NoReopen":{}}})",
                           boost::json::serialize(boost::json::value(reopen->BoxKey)), reopen->NoReopen);
    return {};
}

// Wraps the start-up so that Open can see its end: the line after the co_yield runs only when this
// routine is resumed after it. `done` points at a local of Open and must outlive the routine;
// there it is declared before `init`, so it is destroyed after it.
Host::Routine RunInit(LobbyUI* lobby, bool* done)
{
    co_yield lobby->InitAsync();
    *done = true;
}

}  // namespace

// The request hook captures this screen, so it has to go before the screen does. The current lobby
// is cleared only while it is still this screen's layer; a different lobby registered since then
// is left in place.
LobbyScreen::~LobbyScreen()
{
    ServerComm::OnSending().Remove(mSettleToken);
    if (Lobby() != nullptr && Lobby() == static_cast<ILobbyUI*>(Layer()))
        SetLobby(nullptr);
}

void LobbyScreen::Open(ScreenRunner& runner)
{
    OstrelLib::Engine::LUILayerManager& shell = OpenShell(runner, "lobby");
    LobbyUI* lobby = shell.AddLayer<LobbyUI>();
    // The aliasing constructor with an empty owner gives a shared_ptr that points at the layer but
    // owns nothing, so dropping the last copy deletes nothing and the registration does not keep
    // the layer alive. If a later step of Open throws, the destructor still clears it.
    SetLobby(std::shared_ptr<ILobbyUI>(std::shared_ptr<void>{}, lobby));
    bool done = false;
    OstrelLib::Engine::LRoutine init;
    init.Start(lobby, RunInit(lobby, &done));
    // `done` is tested before each frame: a start-up that ends in the third frame stops the loop
    // after three, and one that has not ended after 60 gives the error below.
    for (int32_t frame = 0; !done && frame < kMaxInitFrames; ++frame)
        runner.Frame();
    if (!done)
        throw ScreenError("lobby: the lobby's start-up did not end");
    // Added after the start-up, so requests sent during it are not told. The open crate's keys are
    // told before the request, which shows what the player had in view when settling it. Other
    // commands yield an empty string and pass without a line.
    mSettleToken = ServerComm::OnSending().Add([this](const std::string& path, const std::any& request) {
        if (const std::string json = SettleRequest(path, request); !json.empty()) {
            TellResultKeys();
            mRunner->Tell("send " + path + " " + json);
        }
    });
    // The client's sign-in has run; the lobby needs nothing of its reply yet. The login's content
    // introductions are left out: the lobby's queue then runs on as once a player has closed them, in the
    // same frame, so that every screen starts from the same lobby.
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    std::vector<std::shared_ptr<ContentIntroduceData>> introductions;
    if (data != nullptr)
        introductions = std::exchange(data->ContentIntroduceData, {});
    lobby->AfterLogin(S_Login{});
    // The introductions were swapped for an empty list so that AfterLogin found none; putting them
    // back afterwards leaves the game data as it was for later readers.
    if (data != nullptr)
        data->ContentIntroduceData = std::move(introductions);
}

void LobbyScreen::CloseIntroductions()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // A close may open the next introduction of the queue: bounded, as the queue's groups are.
    for (int32_t i = 0; manager != nullptr && i < 100; ++i) {
        IntroducePopupUI* popup = manager->GetLayer<IntroducePopupUI>();
        // A popup that is already closing may still be found. Closing it again would only use up
        // the passes, so the loop ends and the next frame's call looks again.
        if (popup == nullptr || popup->IsClosing())
            return;
        popup->Close(true);
    }
}

// Tells a flight once, by comparing the latest play of each kind with the one told before. Only
// that latest play is looked at, so of two plays of one kind begun between calls only the second
// gets a line. The remembered pointers are compared but never followed, so they may outlast their
// plays.
void LobbyScreen::TellFlights()
{
    LobbyMotion* motion = GetLobbyMotion();
    if (motion == nullptr || mRunner == nullptr)
        return;
    const auto& kinds = OstrelLib::LEnum<PointMotionType>::Entries();
    // Slots follow the order of the enum's entries, not their values. Resizing keeps what was told
    // and fills new slots with null, so a kind's first play always counts as new.
    mToldFlights.resize(kinds.size(), nullptr);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const PointMotionType kind = kinds[i].value;
        const PointMotion::Handler* handler = motion->GetPointMotion().GetHandler(kind);
        const PointMotion::PlayInst* play = handler != nullptr ? handler->LastInst.get() : nullptr;
        if (play == nullptr || play == mToldFlights[i])
            continue;
        mToldFlights[i] = play;
        const Host::Vector3& from = play->StartPos();
        // Coordinates are cut to two decimals: an amount of 50 from (1, 2.5, 0) ends in "50 from
        // (1.00, 2.50, 0.00)".
        std::string line = fmt::format("flight {} {} from ({:.2f}, {:.2f}, {:.2f})",
                                       OstrelLib::LEnum<PointMotionType>::ToString(kind), play->Amount(),
                                       from.x, from.y, from.z);
        if (!play->AssetName().empty())
            line += " icon " + play->AssetName();
        mRunner->Tell(line);
    }
}

// Introductions are closed before anything else is looked at. A crate result is told once, in the
// first frame that finds its items shown; mToldResult remembers which popup that was. The request
// hook ignores that mark and tells the keys again, as they may have changed by then.
void LobbyScreen::AfterFrame()
{
    CloseIntroductions();
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const RewardBoxResultUI* result = manager != nullptr ? manager->GetLayer<RewardBoxResultUI>() : nullptr;
    if (result == nullptr || !result->ItemsShown() || result == mToldResult)
        return;
    mToldResult = result;
    TellResultKeys();
}

// Looks the popup up itself, because the request hook has none at hand; when no crate result is
// open, nothing is told.
void LobbyScreen::TellResultKeys() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const RewardBoxResultUI* result = manager != nullptr ? manager->GetLayer<RewardBoxResultUI>() : nullptr;
    if (result != nullptr && mRunner != nullptr)
        mRunner->Tell("RewardBoxResult " + SortedJson(NodeValues(result->Datayard())));
}

LobbyUI* LobbyScreen::Layer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<LobbyUI>() : nullptr;
}

// False means the name is not one of the lobby's, while a known action that cannot be carried out
// throws. The name is tested before the layer, so an unknown name gives false even after the lobby
// has closed.
bool LobbyScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "tab" && action != "back" && action != "training" && action != "GoToShop")
        return false;
    LobbyUI* lobby = Layer();
    if (lobby == nullptr)
        throw ScreenError("--do " + action + ": the lobby has closed");
    if (action == "GoToShop") {
        lobby->OnGoToShopButton(arg.value_or(std::string()));
        return true;
    }
    if (action == "back") {
        if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
            manager->OnBackButton();
        return true;
    }
    if (action == "training") {
        lobby->OnStartTrainingButton();
        return true;
    }
    std::optional<LobbyTab> tab;
    if (arg) {
        int32_t index = -1;
        const char* end = arg->data() + arg->size();
        // An argument counts as an index only when the number takes up all of it. "2" selects
        // index 2; "5" and "-1" parse but are out of range, so no tab is set and the error below
        // follows; "2x" stops early and is tried as a tab name instead.
        if (const auto [at, ec] = std::from_chars(arg->data(), end, index); ec == std::errc{} && at == end) {
            if (index >= 0 && index <= static_cast<int32_t>(LobbyTab::Challenge))
                tab = static_cast<LobbyTab>(index);
        } else {
            tab = OstrelLib::LEnum<LobbyTab>::FromName(*arg);
        }
    }
    if (!tab)
        throw ScreenError("--do tab=NAME|INDEX: give Shop, Deck, Battle, Corps, Challenge or 0 to 4");
    lobby->OnTabChangeButton(*tab);
    return true;
}

boost::json::object LobbyScreen::Values() const
{
    boost::json::object values = ValuesOf(Layer());
    // "ShopScrollY" is present only while the shop tab and its swipe page exist; otherwise the key
    // is missing rather than null.
    if (const LobbyUI* lobby = Layer())
        if (const ShopUI* shop = lobby->GetTab<ShopUI>())
            if (const OstrelLib::Engine::LSwipeFramePage* page = shop->SwipePage())
                values["ShopScrollY"] = page->ScrollY();
    if (const std::shared_ptr<Account>& account = GetAccount())
        values["Account"] = boost::json::parse(OstrelLib::LJson::ToJson(*account, false, true));
    return values;
}

// Tries the plain types one after another. A value of another kind, such as a callable, ends as
// null, and NodeValues takes that null as the sign to leave the key out.
boost::json::value LobbyScreen::ValueJson(const Nimbra::NimbraValue& value)
{
    if (const auto* text = value.Get<std::string>())
        return boost::json::value(*text);
    if (const auto* i = value.Get<int32_t>())
        return boost::json::value(*i);
    // JSON numbers here are doubles, so a float is widened with its rounding showing: 0.1f reads
    // as about 0.1000000015.
    if (const auto* f = value.Get<float>())
        return boost::json::value(static_cast<double>(*f));
    if (const auto* b = value.Get<bool>())
        return boost::json::value(*b);
    if (const auto* l = value.Get<int64_t>())
        return boost::json::value(*l);
    if (const auto* d = value.Get<double>())
        return boost::json::value(*d);
    return boost::json::value(nullptr);
}

// A null node or one without data gives an empty object, so callers may pass a datayard without
// testing it first.
boost::json::object LobbyScreen::NodeValues(const Nimbra::NimbraDatayard* node)
{
    boost::json::object values;
    if (node == nullptr || node->Data() == nullptr)
        return values;
    for (const auto& [key, value] : node->Data()->GetItems()) {
        boost::json::value json = ValueJson(value);
        if (!json.is_null())
            values[key] = std::move(json);
    }
    return values;
}

// The account is added before the lobby is tested, so after the lobby has closed the result still
// holds it beside "Open": false. The other keys need a layer and are then missing, not null.
boost::json::object LobbyScreen::ValuesOf(const LobbyUI* lobby)
{
    boost::json::object values;
    values["Open"] = lobby != nullptr;
    if (const std::shared_ptr<Account>& account = GetAccount())
        values["Account"] = boost::json::parse(OstrelLib::LJson::ToJson(*account, false, true));
    if (lobby == nullptr)
        return values;
    // The lobby node's own values only (a missing key would read the string table's empty text).
    if (const Nimbra::NimbraDatayard* node = lobby->Datayard(); node != nullptr && node->Data() != nullptr)
        for (const char* key : kLobbyKeys)
            if (const auto found = node->Data()->GetItems().find(key);
                found != node->Data()->GetItems().end())
                values[key] = ValueJson(found->second);
    // The badge counters' four values of every badge path.
    if (const Nimbra::NimbraDatayard* node = lobby->Datayard(); node != nullptr && node->Data() != nullptr)
        for (const auto& [key, value] : node->Data()->GetItems())
            if (std::string_view(key).starts_with("UIHL."))
                values[key] = ValueJson(value);
    // This index sits on the datayard of the navigation bar's own object, not on the lobby's node,
    // so the key loops above cannot find it.
    if (const NavBarUI* navBar = lobby->NavBar())
        if (const auto* node = navBar->Owner().GetComponent<Nimbra::NimbraDatayard>())
            values["CurrentTabIndex"] = ValueJson(node->Get("CurrentTabIndex"));
    // A negative index means that no tab is active and gives null; any other is reported by the
    // tab's enum name, not its number.
    const int32_t active = lobby->ActiveTab();
    values["ActiveTab"] =
        active >= 0 ? boost::json::value(
                          std::string(OstrelLib::LEnum<LobbyTab>::ToString(static_cast<LobbyTab>(active))))
                    : boost::json::value(nullptr);
    // Without a tutorial the phase reads 0 rather than null, so an open lobby always reports a
    // number here.
    const Tutorial* tutorial = GetTutorial();
    values["TutorialPhase"] = tutorial != nullptr ? tutorial->ActivePhase() : 0;
    return values;
}

}  // namespace Torka
