/*
 * Holds the table of screens by name and the runner that plays one of them frame by frame. A
 * factory from the table makes the screen, ScreenRunner::Open opens it, and Frame then settles web
 * requests, steps the world, tells layer changes and may write a picture. Do and Type give input,
 * with Resolve turning a target's text into a pixel position, and Dump collects what the layers
 * and the screen show. SceneScreen's methods build the scene and UI layers a screen stands on.
 * While a runner lives, the shared time source follows its simulated time.
 */
#include "Scripts/Util/ScreenRunner.h"

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/AssetStore.h"
#include "Host/AssetTypes.h"
#include "Host/Camera.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/WebRequest.h"
#include "Host/World.h"
// The screens made here hold battle machines: their type is complete where they are made.
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/TooltipSetting.h"
#include "Scripts/Util/AccountScreen.h"
#include "Scripts/Util/AceScreen.h"
#include "Scripts/Util/AchievementScreen.h"
#include "Scripts/Util/ArenaInfoScreen.h"
#include "Scripts/Util/AttendanceScreen.h"
#include "Scripts/Util/BattleHistoryScreen.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/BattleTabScreen.h"
#include "Scripts/Util/BoxRewardEventScreen.h"
#include "Scripts/Util/ChallengeScreen.h"
#include "Scripts/Util/ChallengeTroopScreen.h"
#include "Scripts/Util/ChangeNameScreen.h"
#include "Scripts/Util/CmdrSkillScreen.h"
#include "Scripts/Util/CorpsDetailScreen.h"
#include "Scripts/Util/CorpsMedalScreen.h"
#include "Scripts/Util/CrateProbabilityScreen.h"
#include "Scripts/Util/CrateResultScreen.h"
#include "Scripts/Util/DailyQuestScreen.h"
#include "Scripts/Util/DeckScreen.h"
#include "Scripts/Util/DetailScreen.h"
#include "Scripts/Util/DevPanelScreen.h"
#include "Scripts/Util/FeaturedReplayScreen.h"
#include "Scripts/Util/FriendlyScreen.h"
#include "Scripts/Util/InstantDeckScreen.h"
#include "Scripts/Util/LeagueResultScreen.h"
#include "Scripts/Util/LobbyScreen.h"
#include "Scripts/Util/LogoScreen.h"
#include "Scripts/Util/MailBoxScreen.h"
#include "Scripts/Util/MatchResultScreen.h"
#include "Scripts/Util/ProfileScreen.h"
#include "Scripts/Util/RankingScreen.h"
#include "Scripts/Util/ReplayScreen.h"
#include "Scripts/Util/SelectFactionScreen.h"
#include "Scripts/Util/SettingsScreen.h"
#include "Scripts/Util/ShopScreen.h"
#include "Scripts/Util/SocialScreen.h"
#include "Scripts/Util/TeamPlayScreen.h"
#include "Scripts/Util/TitleScreen.h"
#include "Scripts/Util/WinterEventScreen.h"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Torka {

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower has undefined behaviour for a negative char, which a byte outside
// ASCII can be.
bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The camera that shows objects of that layer, as the touch input picks it: the enabled one of the
// highest depth.
Host::Camera* CameraFor(const Host::Scene& scene, int32_t layer)
{
    // Only a strictly greater depth replaces the choice, so of two cameras with equal depth the
    // first one found stays. Null means that no enabled camera draws the layer, which ScreenPoint
    // turns into an error.
    Host::Camera* best = nullptr;
    for (Host::Camera* c : scene.FindComponents<Host::Camera>())
        if (c->Enabled() && c->DrawsLayer(layer) && (best == nullptr || c->Depth > best->Depth))
            best = c;
    return best;
}

// The active NimbraButtons whose click or press expression is "{KEY}", in scene order.
std::vector<Nimbra::NimbraButton*> ButtonsOfAction(const Host::Scene& scene, std::string_view key)
{
    // The whole expression must equal the key in braces: the key OnStopButton looks for
    // "{OnStopButton}", and an expression with anything more in it does not match.
    const std::string bound = "{" + std::string(key) + "}";
    std::vector<Nimbra::NimbraButton*> buttons;
    for (Nimbra::NimbraButton* button : scene.FindComponents<Nimbra::NimbraButton>())
        if (button->Owner().ActiveInHierarchy() &&
            (button->OnClickExpr == bound || button->OnPressExpr == bound))
            buttons.push_back(button);
    return buttons;
}

Host::SceneObject* TaggedObject(const Host::Scene& scene, std::string_view tag)
{
    // Roots are tried in scene order and the first hit wins. Whether the object is active is not
    // tested here: Resolve leaves that to ScreenPoint, and Type does without it.
    for (Host::SceneObject* root : scene.Roots())
        if (Host::SceneObject* found = Nimbra::NimbraTagFindExt::FindNimbraTag(*root, tag))
            return found;
    return nullptr;
}

// The object at a scene path from a root; else, as a path inside the screen, the first active object
// (depth first) under which it leads to an active object.
Host::SceneObject* PathObject(const Host::Scene& scene, std::string_view path)
{
    // An object found by its full path is taken without asking whether it is active; only the
    // search below asks that.
    if (Host::SceneObject* found = scene.Find(path))
        return found;
    const std::vector<Host::SceneObject*> roots = scene.Roots();
    // The back of the vector is the next object to visit, so everything goes in reversed: the
    // roots here, the children from last to first below. With roots A and B, A is visited first,
    // then all of A's subtree, then B.
    std::vector<Host::SceneObject*> open(roots.rbegin(), roots.rend());
    while (!open.empty()) {
        Host::SceneObject* object = open.back();
        open.pop_back();
        // An inactive object is dropped together with its subtree, since nothing below it can be
        // active in the hierarchy.
        if (object == nullptr || !object->ActiveInHierarchy())
            continue;
        if (Host::SceneObject* found = object->Find(path); found != nullptr && found->ActiveInHierarchy())
            return found;
        for (int32_t i = object->ChildCount() - 1; i >= 0; --i)
            open.push_back(&object->GetChild(i));
    }
    return nullptr;
}

void WriteSorted(const boost::json::value& value, std::string& out)
{
    // Members of a boost::json object stand in insertion order, so the keys are gathered and
    // sorted by their bytes at each level. Arrays keep their order, because there it is part of
    // the value: {"b":1,"a":[2,1]} becomes {"a":[2,1],"b":1}. The views point into the object's
    // own keys, which is why it must not change during the walk.
    if (const boost::json::object* object = value.if_object()) {
        std::vector<std::string_view> keys;
        for (const auto& member : *object)
            keys.push_back(member.key());
        std::sort(keys.begin(), keys.end());
        out += '{';
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0)
                out += ',';
            // Going through a JSON string gives the key its quotes and escapes.
            out += boost::json::serialize(boost::json::value(keys[i]));
            out += ':';
            WriteSorted(object->at(keys[i]), out);
        }
        out += '}';
    } else if (const boost::json::array* array = value.if_array()) {
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i > 0)
                out += ',';
            WriteSorted((*array)[i], out);
        }
        out += ']';
    } else {
        out += boost::json::serialize(value);
    }
}

// Splits at the first separator only, so the second part may hold more of them: "A=B=C" gives "A"
// and "B=C". No separator gives no second part, while "A=" gives an empty one; callers rely on
// that difference to tell a missing argument from an empty one.
std::pair<std::string, std::optional<std::string>> SplitAt(const std::string& given, char sep)
{
    const std::size_t at = given.find(sep);
    if (at == std::string::npos)
        return {given, std::nullopt};
    return {given.substr(0, at), given.substr(at + 1)};
}

// The system's device clock and zone, with screen time as the stopwatch.
class ScreenTimeSource final : public OstrelLib::LTimeSource
{
public:
    // The screen time already run is taken off the start, so that UtcNowTicks begins exactly at
    // the wall clock. Made at screen time 2, the start lies 2 seconds back and adding the 2
    // seconds gives the present again.
    explicit ScreenTimeSource(const ScreenRunner& runner)
        : mRunner(runner), mStartTicks(mSystem.UtcNowTicks() - SecondsToTicks(runner.Time()))
    {
    }
    // The device clock runs with the screen's frames: it starts at the wall clock and advances by the
    // simulated seconds, so `--seconds S` lets the account's timers (deals, crates, passes) run S seconds.
    int64_t UtcNowTicks() const override { return mStartTicks + SecondsToTicks(mRunner.Time()); }
    int64_t LocalOffsetSeconds(int64_t utcTicks) const override
    {
        // Only the clock is simulated; the zone offset is the system's for the given moment.
        return mSystem.LocalOffsetSeconds(utcTicks);
    }
    double MonotonicSeconds() const override { return mRunner.Time(); }

private:
    static int64_t SecondsToTicks(double seconds)
    {
        return static_cast<int64_t>(seconds * static_cast<double>(OstrelLib::DateTime::TicksPerSecond));
    }

    // Members are initialised in the order of these declarations, and mStartTicks is computed from
    // mRunner and mSystem, so it has to stay last. The reference also means that the source may
    // not be asked for the time once the runner is gone.
    const ScreenRunner& mRunner;
    OstrelLib::LSystemTimeSource mSystem;
    int64_t mStartTicks;
};

}  // namespace

const std::vector<ScreenInfo>& Screens()
{
    // Built at the first call and kept for the rest of the program, so references and pointers
    // into it stay valid. A factory only constructs its screen; nothing opens until
    // ScreenRunner::Open. Some classes serve two names and are told apart by the flag passed here,
    // as "social" and "friends" are. A new screen needs its entry here to be found by name.
    static const std::vector<ScreenInfo> screens = {
        {"battle", "a training battle against the battle AI on the battle HUD",
         [](const ScreenArgs& args) { return std::make_unique<BattleScreen>(args); }},
        {"logo", "the boot from the logo to the title screen: the permanent layers, then the title faded in",
         [](const ScreenArgs& args) { return std::make_unique<LogoScreen>(args); }},
        {"select-faction", "the faction choice of the first login, or of the lobby's faction button",
         [](const ScreenArgs& args) { return std::make_unique<SelectFactionScreen>(args); }},
        {"lobby", "the lobby with its five tabs, as the first login opens it",
         [](const ScreenArgs& args) { return std::make_unique<LobbyScreen>(args); }},
        {"battle-tab", "the lobby on its Battle tab: the start buttons, the commander panel, crates and menu",
         [](const ScreenArgs& args) { return std::make_unique<BattleTabScreen>(args); }},
        {"deck", "the lobby on its Deck tab: the deck slots, the card lists and their editing",
         [](const ScreenArgs& args) { return std::make_unique<DeckScreen>(args); }},
        {"unit-detail", "the unit detail of one card (--card ID, --access KIND, --level N) over the Deck tab",
         [](const ScreenArgs& args) { return std::make_unique<UnitDetailScreen>(args); }},
        {"upgrade", "a card's upgrade (--card ID) confirmed from its unit detail: the upgrade show runs",
         [](const ScreenArgs& args) { return std::make_unique<UpgradeScreen>(args); }},
        {"skill-detail", "the detail of one commander skill (--skill ID) over the Deck tab",
         [](const ScreenArgs& args) { return std::make_unique<SkillDetailScreen>(args); }},
        {"skins",
         "the skin popup of one card (--card ID) over its unit detail, from the Deck tab's skin button",
         [](const ScreenArgs& args) { return std::make_unique<SkinScreen>(args); }},
        {"command-info", "the command info popup of the Deck tab's commander: the building stats",
         [](const ScreenArgs& args) { return std::make_unique<CommandInfoScreen>(args); }},
        {"ace",
         "the Ace popup of the Deck tab on its normal tab: the season's Ace cards and additional slots",
         [](const ScreenArgs& args) { return std::make_unique<AceScreen>(args); }},
        {"cmdr-skills",
         "the lobby on its Deck tab with the commander-skill panel open: the skills and their unlocks",
         [](const ScreenArgs& args) { return std::make_unique<CmdrSkillScreen>(args); }},
        {"instant-deck",
         "the quick deck chooser over the lobby, opened as a challenge's entry opens it: commander and "
         "preset",
         [](const ScreenArgs& args) { return std::make_unique<InstantDeckScreen>(args); }},
        {"challenge",
         "the lobby on its challenge tab: the rotating challenge's entry panel, medals, time left and "
         "progress panel",
         [](const ScreenArgs& args) { return std::make_unique<ChallengeScreen>(args); }},
        {"challenge-troop",
         "the troop popup over the challenge tab: the troop of the next step of the faction's challenge",
         [](const ScreenArgs& args) { return std::make_unique<ChallengeTroopScreen>(args); }},
        {"shop",
         "the lobby on its shop tab: the daily card shop, the arena's crates, the gold and gem packs and "
         "the probability notice",
         [](const ScreenArgs& args) { return std::make_unique<ShopScreen>(args); }},
        {"daily-quest",
         "the daily quest pop-up over the battle tab: the faction's quests of the day, their rewards and "
         "the pass quests",
         [](const ScreenArgs& args) { return std::make_unique<DailyQuestScreen>(args); }},
        {"box-reward-event",
         "the box reward event pop-up over the battle tab: the point gauge, the reward steps and the time "
         "left",
         [](const ScreenArgs& args) { return std::make_unique<BoxRewardEventScreen>(args); }},
        {"attendance",
         "the attendance popup over the battle tab: the day rewards, the bingo board with its lines and "
         "tokens, "
         "the line rewards and the time left",
         [](const ScreenArgs& args) { return std::make_unique<AttendanceScreen>(args); }},
        {"achievement",
         "the achievement screen over the battle tab: each achievement's current step, its progress and "
         "reward",
         [](const ScreenArgs& args) { return std::make_unique<AchievementScreen>(args); }},
        {"winter-event",
         "the winter token event pop-up over the battle tab: the reward steps of the collected tokens, "
         "the token shop and the time left",
         [](const ScreenArgs& args) { return std::make_unique<WinterEventScreen>(args); }},
        {"match-result", "the result screen of a ranked 1v1 battle over the lobby (--result win|draw|loss)",
         [](const ScreenArgs& args) { return std::make_unique<MatchResultScreen>(args); }},
        {"replay", "a replay (--replay FILE) in the simulator's replay mode on the replay HUD",
         [](const ScreenArgs& args) { return std::make_unique<ReplayScreen>(args); }},
        {"arena-info",
         "the arena ladder after a change of arena (--from A --to B): it scrolls from A to B, a glow on a "
         "rise",
         [](const ScreenArgs& args) { return std::make_unique<ArenaInfoScreen>(args); }},
        {"crate-result",
         "the crate result screen of a fixed crate over the lobby: its cards, skin and goods rows",
         [](const ScreenArgs& args) { return std::make_unique<CrateResultScreen>(args); }},
        {"title", "the title screen of a new login: the gauge, the lobby of a first login, terms and faction",
         [](const ScreenArgs& args) { return std::make_unique<TitleScreen>(args); }},
        {"device-link", "the device link screen over the lobby: a link code asked for, or one typed and sent",
         [](const ScreenArgs& args) { return std::make_unique<DeviceLinkScreen>(args); }},
        {"delete-account", "the account deletion pop-up over the lobby: the shown number typed and confirmed",
         [](const ScreenArgs& args) { return std::make_unique<DeleteAccountScreen>(args); }},
        {"change-name",
         "the name change over the lobby, as the profile opens it: the name typed and sent, after the "
         "price pop-up once the free change is used",
         [](const ScreenArgs& args) { return std::make_unique<ChangeNameScreen>(args); }},
        {"settings",
         "the settings screen over the lobby: music, sound, language, credits and the account services",
         [](const ScreenArgs& args) { return std::make_unique<SettingsScreen>(args); }},
        {"crate-probability",
         "the crate-probability information pop-up over the lobby, as the shop tab opens it, with its web "
         "link",
         [](const ScreenArgs& args) { return std::make_unique<CrateProbabilityScreen>(args); }},
        {"profile",
         "a player's profile over the lobby: another player's (--player ID) from the server, else the own "
         "one",
         [](const ScreenArgs& args) { return std::make_unique<ProfileScreen>(args); }},
        {"battle-history",
         "the battle history over the battle tab, opened by its button: the replays of the lobby's faction "
         "from the server",
         [](const ScreenArgs& args) { return std::make_unique<BattleHistoryScreen>(args); }},
        {"featured-replay",
         "the featured replays over the battle tab, opened by its button: the latest ranked battles of the "
         "server, shown from their winners",
         [](const ScreenArgs& args) { return std::make_unique<FeaturedReplayScreen>(args); }},
        {"dev-panel",
         "the developer panel's grid over the lobby, its toggle button shown when the login's Token is the "
         "developer code; every \"Dev\" request is told with its answer",
         [](const ScreenArgs& args) { return std::make_unique<DevPanelScreen>(args); }},
        {"mail-box",
         "the mail box over the battle tab, opened by its mail button: the account's mails of the lobby's "
         "faction and of none, newest first, with their rewards",
         [](const ScreenArgs& args) { return std::make_unique<MailBoxScreen>(args); }},
        {"league-result",
         "the season result popup the lobby opens when its faction has an ended league season to hand in, "
         "then the score reset and the arena ladder",
         [](const ScreenArgs& args) { return std::make_unique<LeagueResultScreen>(args); }},
        {"ranking",
         "the rankings over the battle tab, opened by its button: the season ranking of players and of corps "
         "from the server",
         [](const ScreenArgs& args) { return std::make_unique<RankingScreen>(args); }},
        {"corps-medal",
         "the corps medal popup over the lobby, as the corps box panel opens it for the lobby's corps: both "
         "gauges and the members' medals of this season, the last one by ChangeSeason",
         [](const ScreenArgs& args) { return std::make_unique<CorpsMedalScreen>(args); }},
        {"social", "the lobby on its social tab, on the sub-tab last selected on the device",
         [](const ScreenArgs& args) { return std::make_unique<SocialScreen>(args, false); }},
        {"friends",
         "the lobby's social tab on its friends tab: the friends and the player ranked by best score, the "
         "recommended players and the friend request by tag",
         [](const ScreenArgs& args) { return std::make_unique<SocialScreen>(args, true); }},
        {"corps-detail",
         "the corps detail popup of the corps --corps ID over the lobby: its settings, box level and "
         "members, with the join, leave and watch buttons",
         [](const ScreenArgs& args) { return std::make_unique<CorpsDetailScreen>(args); }},
        {"team-play",
         "the 2v2 launch popup over the battle tab: create a party room, join one by its code, or quick "
         "match",
         [](const ScreenArgs& args) { return std::make_unique<TeamPlayScreen>(args, false); }},
        {"team-play-room",
         "the 2v2 party room over the battle tab, as the launch popup's create button makes it on the server",
         [](const ScreenArgs& args) { return std::make_unique<TeamPlayScreen>(args, true); }},
        {"team-play-intro",
         "the versus intro of a 2v2 battle over the lobby: both teams, the ally's deck and skills, its clip",
         [](const ScreenArgs& args) { return std::make_unique<TeamPlayIntroScreen>(args); }},
        {"exhibition",
         "the friendly battle pop-up over the battle tab, opened by its button: a new room, or one joined by "
         "its five-digit key",
         [](const ScreenArgs& args) { return std::make_unique<FriendlyScreen>(args, false); }},
        {"friendly-room",
         "the friendly battle room of a new room on the server, as the friendly battle pop-up's create "
         "button opens it: the two players, the host's settings, readiness and the key",
         [](const ScreenArgs& args) { return std::make_unique<FriendlyScreen>(args, true); }},
    };
    return screens;
}

const ScreenInfo* FindScreen(std::string_view name)
{
    // The full name has to match apart from case: "Deck" finds "deck", "dec" finds nothing. The
    // pointer leads into the static table, so the caller does not own it.
    for (const ScreenInfo& info : Screens())
        if (EqualIgnoringCase(info.Name, name))
            return &info;
    return nullptr;
}

std::string SortedJson(const boost::json::value& value)
{
    // Because keys are sorted at every level, equal values give equal text however their members
    // were inserted, and dumps can be compared as strings.
    std::string out;
    WriteSorted(value, out);
    return out;
}

ScreenRunner::ScreenRunner(Host::World& world, int32_t width, int32_t height, int32_t framesPerSecond)
    : mWorld(world), mWidth(width), mHeight(height), mFps(framesPerSecond)
{
    // Installed in the body, after the members are set, because the source reads the runner's time
    // as it is made.
    OstrelLib::LDateTime::SetTimeSource(std::make_shared<ScreenTimeSource>(*this));
}

ScreenRunner::~ScreenRunner()
{
    // The time source, the answer listener and the log sink all refer to this runner, so each is
    // taken out here; left in place, they would reach a destroyed object.
    OstrelLib::LDateTime::SetTimeSource(nullptr);
    if (mSubscribed) {
        ServerComm::OnAnswered().Remove(mAnsweredToken);
        LobbyShell::Log().SetSink({});
    }
}

void ScreenRunner::SetSay(Say say)
{
    mSay = std::move(say);
    // An earlier subscription is removed before a new one is made, otherwise the old answer
    // listener would stay and each request would be told twice.
    if (mSubscribed) {
        ServerComm::OnAnswered().Remove(mAnsweredToken);
        LobbyShell::Log().SetSink({});
    }
    // An empty Say turns the telling off: the old subscriptions are gone by now and no new ones
    // follow.
    mSubscribed = static_cast<bool>(mSay);
    if (!mSubscribed)
        return;
    // The layers that changed before the line come first, so the lines keep the order of the show.
    LobbyShell::Log().SetSink([this](const std::string& call) {
        SayLayers();
        mSay(call);
    });
    // The token is what SetSay and the destructor need to remove this listener again.
    mAnsweredToken =
        ServerComm::OnAnswered().Add([this](const std::string& path, std::optional<int32_t> error) {
            // A line reads "request PATH → ok", or "request PATH → error 5" when the answer
            // carries error code 5.
            std::string line = "request ";
            line += path;
            line += " → ";
            line += error ? "error " + std::to_string(*error) : std::string("ok");
            mSay(line);
        });
    // Layers that are already open when the telling starts are told at once as opened.
    SayLayers();
}

void ScreenRunner::SayLayers()
{
    if (!mSay)
        return;
    // Works by comparison: the layers open now against those told before, kept in mSeenLayers. A
    // layer that opens and closes between two calls is therefore never told. Without a manager the
    // open list is empty, so everything seen before is told as closed.
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    std::vector<OstrelLib::Engine::LUILayerBase*> open;
    if (manager != nullptr) {
        open = manager->NormalLayers();
        const std::vector<OstrelLib::Engine::LUILayerBase*> others = manager->OtherLayers();
        open.insert(open.end(), others.begin(), others.end());
    }
    const auto isOpen = [&open](const OstrelLib::Engine::LUILayerBase* layer) {
        return layer != nullptr && std::find(open.begin(), open.end(), layer) != open.end();
    };
    // Closings are told before openings. The name was copied when the layer opened, because the
    // layer itself may no longer exist and its reference may give null, which counts as closed.
    std::erase_if(mSeenLayers, [&](const SeenLayer& seen) {
        if (isOpen(seen.layer.Get()))
            return false;
        mSay("close " + seen.name);
        return true;
    });
    for (OstrelLib::Engine::LUILayerBase* layer : open) {
        const bool seen = std::any_of(mSeenLayers.begin(), mSeenLayers.end(),
                                      [layer](const SeenLayer& s) { return s.layer.Get() == layer; });
        if (seen)
            continue;
        // A layer without a panel is told with depth 0. The line reads "open NAME 40", with "
        // inactive" added if the layer is not active at that moment; a later change of either is
        // not told.
        const int32_t depth = layer->Panel() != nullptr ? layer->Panel()->Depth : 0;
        mSay("open " + layer->Owner().Name() + " " + std::to_string(depth) +
             (layer->IsActive() ? "" : " inactive"));
        mSeenLayers.push_back({Host::Ref<OstrelLib::Engine::LUILayerBase>(layer), layer->Owner().Name()});
    }
}

void ScreenRunner::Open(std::string name, std::unique_ptr<IScreen> screen)
{
    // Name and screen are stored before the screen opens, since its Open may already run frames,
    // and Frame calls AfterFrame on mScreen while errors name mScreenName. If opening throws, the
    // screen stays set.
    mScreenName = std::move(name);
    mScreen = std::move(screen);
    mScreen->Open(*this);
}

void ScreenRunner::Frame()
{
    // Each transfer ends by its answer or its own time-out.
    while (Host::WebRequest::ActiveCount() > 0)
        Host::WebRequest::AdvanceAll(10);
    // The step is fixed by the frame rate and not by real time: at 30 frames per second the world
    // advances by a thirtieth of a second, however long the frame takes to compute.
    mWorld.Frame(1.0f / static_cast<float>(mFps));
    ++mFrames;
    // The screen sees the frame first, then the layers are told and the picture is written, so
    // both include what AfterFrame changed.
    if (mScreen)
        mScreen->AfterFrame();
    SayLayers();
    WriteFrame();
}

void ScreenRunner::WriteFrames(std::filesystem::path dir, int32_t every)
{
    // WriteFrame takes the frame number modulo this value, so zero must never be stored.
    if (every < 1)
        throw std::invalid_argument("frames: every must be at least 1");
    mFrameDir = std::move(dir);
    mFrameEvery = every;
}

void ScreenRunner::WriteFrame()
{
    // The counter has already moved on, so the frame just run is one less and the first is frame
    // 0. With every = 3, frames 0, 3 and 6 are written under their own numbers. An empty directory
    // means that no pictures are wanted.
    const int64_t frame = mFrames - 1;
    if (mFrameDir.empty() || mScreen == nullptr || frame % mFrameEvery != 0)
        return;
    // A screen that has nothing to draw gives no target, and the frame then leaves no file.
    if (const std::optional<Host::RenderTarget> drawn = mScreen->Draw(mWidth, mHeight))
        Host::WritePng((mFrameDir / BattleFrames::FrameName(static_cast<int32_t>(frame))).string(),
                       drawn->ColorBuffer());
}

void ScreenRunner::RunUntil(double seconds)
{
    // The limit is a point in screen time, not a duration: at time 3, a limit of 5 runs two more
    // seconds, and a limit already passed runs no frame. An ended screen stops the loop early.
    while (Time() < seconds && !(mScreen && mScreen->Ended()))
        Frame();
}

void ScreenRunner::RunToEnd(std::optional<double> seconds)
{
    // Without a limit the screen's end is the only way out of this loop. A given limit is compared
    // with the total screen time, as in RunUntil.
    while (!(mScreen && mScreen->Ended()) && (!seconds || Time() < *seconds))
        Frame();
}

void ScreenRunner::Do(const std::string& given)
{
    const auto [action, arg] = SplitAt(given, '=');
    // The screen is asked first and returns true if it has dealt with the action. False leaves the
    // click to the code below, which ReplayScreen uses: its Do runs frames until the button is
    // there, then returns false. The argument plays no part in that click.
    if (mScreen && mScreen->Do(action, arg))
        return;
    // Checked before Resolve so that an unknown action is reported with the screen's name; a
    // button that exists but cannot be pressed gets Resolve's own reason.
    if (ButtonsOfAction(mWorld.GetScene(), action).empty())
        throw ScreenError("--do " + given + ": the screen " + mScreenName + " has no action \"" + action +
                          "\"");
    // A click as a finger gives it: down and up on the button's point.
    const Host::Vector3 at = Resolve("action:" + action);
    Host::TouchInput::Press(at.x, at.y);
    Host::TouchInput::Release(at.x, at.y);
}

void ScreenRunner::Type(const std::string& given)
{
    // The first "=" ends the tag, so the text may contain more of them. "TAG=" is valid and gives
    // empty text; only a missing "=" is an error.
    const auto [tag, text] = SplitAt(given, '=');
    if (!text)
        throw ScreenError("--type " + given + ": give TAG=TEXT");
    Type(tag, *text);
}

void ScreenRunner::Type(const std::string& tag, const std::string& text)
{
    // "path:A/B" names the field by its place on the screen instead of its tag.
    Host::SceneObject* object = tag.starts_with("path:") ? PathObject(mWorld.GetScene(), tag.substr(5))
                                                         : TaggedObject(mWorld.GetScene(), tag);
    // An input field takes precedence over a label on the same object, and it receives keys
    // through TypeText instead of having its text replaced.
    if (Host::InputField* input = object != nullptr ? object->GetComponent<Host::InputField>() : nullptr) {
        // Keys as a keyboard gives them; "\n" written on a command line is the enter key too.
        std::string keys = text;
        // Two characters become one, and the search goes on just behind the newline put in: a,
        // backslash, n, b turns from four characters into three.
        for (std::size_t at = keys.find("\\n"); at != std::string::npos; at = keys.find("\\n", at + 1))
            keys.replace(at, 2, "\n");
        input->TypeText(keys);
        return;
    }
    // A missing object and one with neither a field nor a label end in the same error.
    Host::Label* label = object != nullptr ? object->GetComponent<Host::Label>() : nullptr;
    if (label == nullptr)
        throw ScreenError("--type " + tag + "=" + text + ": the screen " + mScreenName +
                          " has no text tagged \"" + tag + "\"");
    // A plain label has no typing of its own, so its whole text is replaced and the written "\n"
    // stays as it is.
    label->Text = text;
}

Host::Vector3 ScreenRunner::Resolve(const std::string& target) const
{
    // Only the first colon separates the kind, so the rest may contain others.
    const auto [kind, rest] = SplitAt(target, ':');
    if (!rest)
        throw ScreenError("target \"" + target + "\": give px:X,Y, tag:NAME, action:KEY or path:A/B");
    const Host::Scene& scene = mWorld.GetScene();
    // Pixels are returned as given, with no camera and no check against the screen's size:
    // "px:12,34" gives x 12 and y 34.
    if (kind == "px") {
        const auto [xs, ys] = SplitAt(*rest, ',');
        float x = 0;
        float y = 0;
        const auto number = [](const std::string& text, float& out) {
            // std::from_chars stops quietly at the first character that does not fit, so the end
            // must be compared as well, or "12a" would pass as 12.
            const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
            return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
        };
        if (!ys || !number(xs, x) || !number(*ys, y))
            throw ScreenError("target \"" + target + "\": px takes two numbers X,Y");
        return {x, y, 0};
    }
    Host::SceneObject* object = nullptr;
    if (kind == "tag") {
        object = TaggedObject(scene, *rest);
    } else if (kind == "action") {
        // Pages off the screen (the lobby's other tabs) may bind the same action: the button shown wins.
        const std::vector<Nimbra::NimbraButton*> buttons = ButtonsOfAction(scene, *rest);
        // Every button but the last is tried here and its error dropped; the last is left for the
        // common ScreenPoint call below, outside the try, so its error reaches the caller. With
        // three buttons, 0 and 1 are tried here and 2 below.
        for (std::size_t i = 1; i < buttons.size(); ++i) {
            try {
                return ScreenPoint(buttons[i - 1]->Owner(), target, false);
            } catch (const ScreenError&) {
            }
        }
        // The last one (or the only one) tells why it cannot be pressed.
        object = !buttons.empty() ? &buttons.back()->Owner() : nullptr;
    } else if (kind == "path") {
        object = PathObject(scene, *rest);
    } else if (const std::optional<Host::Vector3> own =
                   mScreen ? mScreen->Target(kind, *rest) : std::nullopt) {
        // The screen's own kinds are asked for only after the built-in ones, so a screen cannot
        // redefine px, tag, action or path. No point from the screen means that the kind is
        // unknown.
        return *own;
    } else {
        throw ScreenError("target \"" + target + "\": unknown kind \"" + kind +
                          "\" (px, tag, action or path)");
    }
    if (object == nullptr)
        throw ScreenError("target \"" + target + "\": no such object on the screen");
    return ScreenPoint(*object, target, false);
}

Host::Vector3 ScreenRunner::ScreenPoint(const Host::SceneObject& object, const std::string& target,
                                        bool offScreen) const
{
    // The checks go from the object to the camera to the position, so the error names the first
    // thing that keeps the object from being reached.
    if (!object.ActiveInHierarchy())
        throw ScreenError("target \"" + target + "\": the object is not on screen (inactive)");
    Host::Camera* camera = CameraFor(mWorld.GetScene(), object.Layer());
    if (camera == nullptr)
        throw ScreenError("target \"" + target + "\": no camera shows the object");
    // The camera must have the runner's pixel size before it projects, as the point is compared
    // with mWidth and mHeight and used for touches in the same pixels.
    camera->SetPixelSize(mWidth, mHeight);
    Host::Vector3 point = camera->WorldToScreenPoint(object.GetTransform().Position());
    point.z = 0;
    // The borders themselves count as on the screen: with a width of 640, x = 640 passes and 640.5
    // does not. offScreen = true skips only this check; the object must still be active and have a
    // camera.
    if (!offScreen && (point.x < 0 || point.y < 0 || point.x > static_cast<float>(mWidth) ||
                       point.y > static_cast<float>(mHeight)))
        throw ScreenError("target \"" + target + "\": the object is off the screen");
    return point;
}

void EnsureUIRoot(Host::Scene& scene)
{
    // "Widgets" marks the root as made, so repeated calls add no second set of cameras.
    // InitUILayers looks for the same name, so the two have to change together.
    if (scene.Find("Widgets") != nullptr)
        return;
    // The backdrop camera clears the frame and draws nothing, so that 3D views (the skin preview's)
    // draw between it and the UI camera, which draws over them.
    Host::SceneObject& backdrop = scene.CreateObject("Backdrop Camera");
    // The mask of 0 leaves the camera no layer to draw, and its depth of -100 lies far below the
    // UI camera's 10.
    auto& clear = backdrop.AddComponent<Host::Camera>();
    clear.CullingMask = 0;
    clear.Depth = -100;
    Host::SceneObject& widgets = scene.CreateObject("Widgets");
    widgets.SetLayer(5);
    Host::SceneObject& cam = scene.CreateObject("Camera", &widgets);
    cam.SetLayer(5);
    cam.GetTransform().SetLocalPosition({0, 0, -100});
    // The mask 1 << 5 matches layer 5, set on the widgets above, so this camera draws that layer
    // alone; an object on another layer needs another camera, or ScreenPoint fails for it.
    // ClearColor is off because clearing here would wipe out what cameras of lower depth have
    // drawn.
    auto& camera = cam.AddComponent<Host::Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = 180;
    camera.NearClipPlane = 1;
    camera.FarClipPlane = 1000;
    camera.CullingMask = 1 << 5;
    camera.Depth = 10;
    camera.ClearColor = false;
}

std::optional<Host::RenderTarget> SceneScreen::Draw(int32_t width, int32_t height)
{
    // There is no runner until PrepareScene has been called, so a frame before that has no
    // picture. Each call draws into a new target of the size asked for.
    if (mRunner == nullptr)
        return std::nullopt;
    Host::RenderTarget target(width, height);
    Host::Rasterizer::RenderAll(mRunner->World().GetScene(), target);
    return target;
}

void SceneScreen::PrepareScene(ScreenRunner& runner)
{
    // Only a pointer is kept, so the runner has to outlive the screen's use of it. Draw and the
    // derived screens depend on this having been set.
    mRunner = &runner;
    // An empty asset root leaves the store's present setting alone.
    if (!mAssetRoot.empty())
        Host::AssetStore::SetBuiltInRoot(mAssetRoot);
    Nimbra::RegisterTemplateComponents();
    RegisterTooltipSetting();
    EnsureUIRoot(runner.World().GetScene());
}

OstrelLib::Engine::LUILayerManager& SceneScreen::OpenShell(ScreenRunner& runner, std::string_view screen)
{
    // The order matters: PrepareScene makes the "Widgets" root, without which InitUILayers does
    // nothing, and only then can the manager be expected to exist. The error covers a missing
    // manager as well as one without its normal layers. The returned reference is to the shared
    // manager, not to something the caller owns.
    PrepareScene(runner);
    runner.InitUILayers();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        throw ScreenError(std::string(screen) + ": the client has no UI layers");
    // The layer is added and initialised only if it is not there yet, so opening a second shell
    // does not double it.
    if (manager->GetLayer<LobbyFunc>() == nullptr)
        manager->AddLayer<LobbyFunc>(900, "LobbyFunc")->Init();
    // As the boot does: an answered request's account reaches the open layers.
    LogoUI::RelayAccountUpdates();
    return *manager;
}

void ScreenRunner::InitUILayers()
{
    // A scene without the UI root is skipped silently; the caller finds out by asking for the
    // manager, as OpenShell does.
    if (mWorld.GetScene().Find("Widgets") != nullptr)
        LogoUI::InitUI();
}

boost::json::object ScreenRunner::Dump() const
{
    boost::json::object layers;
    // One counter runs through both lists, so with two normal layers and one other the orders are
    // 0, 1 and 2. Entries are keyed by object name, so of two layers with the same name the later
    // one remains. Without a manager "layers" is an empty object.
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager()) {
        int64_t order = 0;
        const auto add = [&layers, &order](const std::vector<OstrelLib::Engine::LUILayerBase*>& list) {
            for (const OstrelLib::Engine::LUILayerBase* layer : list) {
                boost::json::object entry;
                entry["active"] = layer->IsActive();
                // This is the layer's greatest depth, whereas the "open" lines of SayLayers give
                // its panel's depth, so the two numbers may differ.
                entry["depth"] = layer->MaxDepth();
                entry["order"] = order++;
                layers[layer->Owner().Name()] = std::move(entry);
            }
        };
        add(manager->NormalLayers());
        add(manager->OtherLayers());
    }
    boost::json::object dump;
    dump["layers"] = std::move(layers);
    dump["screen"] = mScreenName;
    // Without a screen this is an empty object, so all three keys are present in every dump.
    dump["values"] = mScreen ? mScreen->Values() : boost::json::object();
    return dump;
}

std::string ScreenRunner::DumpText() const
{
    // The sorted form keeps the text the same for the same state.
    return SortedJson(Dump());
}

std::optional<boost::json::value> ScreenRunner::DumpValue(const boost::json::object& dump,
                                                          std::string_view key)
{
    // Walks down from the dump one member at a time, cutting the used name and its dot off the
    // key. "values.Ranking.ExSeason" takes "values", then "Ranking", then "ExSeason", and returns
    // a copy of that value. An array has no members here, so a key that goes on below one finds
    // nothing.
    const boost::json::value* at = nullptr;
    const boost::json::object* object = &dump;
    std::string_view rest = key;
    // Names hold no dot but the last may (a layer's name does not): each step takes the longest member
    // name that matches.
    while (object != nullptr) {
        const boost::json::value* found = nullptr;
        std::size_t used = 0;
        // A name matches only if the key ends or has a dot right behind it, so "val" does not
        // match "values". If an object holds both "A" and "A.B", the key "A.B" takes the longer
        // name and returns its value.
        for (const auto& member : *object) {
            const std::string_view name = member.key();
            if (rest.substr(0, name.size()) == name &&
                (rest.size() == name.size() || rest[name.size()] == '.') && name.size() >= used) {
                found = &member.value();
                used = name.size();
            }
        }
        // The longest name is final: a shorter match is not tried again when the rest of the key
        // then leads nowhere. An unknown key gives no value, while a member that holds null gives
        // a JSON null.
        if (found == nullptr)
            return std::nullopt;
        at = found;
        if (used == rest.size())
            return *at;
        rest.remove_prefix(used + 1);
        object = at->if_object();
    }
    return std::nullopt;
}

}  // namespace Torka
