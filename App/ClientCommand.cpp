/*
 * Registers the `client` subcommand and plays online battles, or the whole client, without a
 * person at it. The command's callback checks which options go together, and RunClient then picks
 * one of four runs: a battle from a room info file, a battle or spectated battle after a sign-in,
 * the client on its screens, or one tank-ace run. The first two run on a steady clock and share
 * BattleLog, which drives and records the battle, and SilenceWatch, which gives up on a quiet
 * relay. The other two are stepped by a ScreenRunner. Rooms, frame writer and window depend on one
 * another, so their declaration order matters.
 */
#include "App/ClientCommand.h"

#include "App/CommandLine.h"
#include "App/DatasheetCommand.h"
#include "App/FrameOptions.h"
#include "App/LoginCommand.h"
#include "App/ScreenCommand.h"
#include "App/StopSignals.h"
#include "Host/DataFolder.h"
#include "Host/Platform.h"
#include "Host/WebRequest.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/Util/BattleRobot.h"
#include "Scripts/Util/ClientScreen.h"
#include "Scripts/Util/DozadiRidRun.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Scripts/Util/TorkaRobo.h"
#include "Scripts/Util/TouchScript.h"
#include "Scripts/Util/TutorialWalk.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace TorkaApp {

namespace {

// The main HUD layer as the headless client holds it: says once when the network warning first shows, and
// each new spectator count.
class ClientHud : public Torka::IHudUI
{
public:
    // Wraps the real layer and passes each call on to it, so the game behaves as without the
    // wrapper. `tick` is asked at the time of each message, since the room it reads may open after
    // the layer is installed.
    ClientHud(std::shared_ptr<Torka::IHudUI> hud, std::function<int32_t()> tick)
        : mHud(std::move(hud)), mTick(std::move(tick))
    {
    }
    void ShowNetworkWarning(double seconds) override
    {
        // Guards the printed line alone; the real layer still gets each warning.
        if (!mWarned) {
            mWarned = true;
            std::cout << "network warning at tick " << mTick() << std::endl;
        }
        mHud->ShowNetworkWarning(seconds);
    }
    std::string GetItemDebugName(bool isSkill, int32_t itemIndex) override
    {
        return mHud->GetItemDebugName(isSkill, itemIndex);
    }
    void OnUseItemNetworkFail(bool isSkill, int32_t itemIndex) override
    {
        mHud->OnUseItemNetworkFail(isSkill, itemIndex);
    }
    void ShowWatchingCount(int32_t count) override
    {
        // Compared with the last count, which starts at 0: the calls 0, 2, 2, 1 print 2 and then
        // 1.
        if (count != mWatchers)
            std::cout << "torka client: watched by " << count << std::endl;
        mWatchers = count;
        mHud->ShowWatchingCount(count);
    }
    void OnTeamPreview(Torka::TeamPreviewCmd cmd, const Torka::UnitData* unit, OstrelLib::DVector2 pos,
                       Torka::MapEntrance* entrance) override
    {
        std::cout << "torka client: ally preview " << OstrelLib::LEnum<Torka::TeamPreviewCmd>::ToString(cmd)
                  << " at tick " << mTick() << std::endl;
        mHud->OnTeamPreview(cmd, unit, pos, entrance);
    }

private:
    std::shared_ptr<Torka::IHudUI> mHud;
    std::function<int32_t()> mTick;
    bool mWarned = false;
    int32_t mWatchers = 0;
};

// After a drawn battle: every asset that failed is named once; a run that went well then exits 3.
int WithAssetFailures(int exit)
{
    // Asked whatever the exit code is, since this call is also what names the failed assets.
    const std::size_t failures = ReportAssetFailures("client");
    // Only a good exit is replaced: two failed assets turn Ok into AssetFailed, while a run that
    // already failed keeps its own code.
    return failures > 0 && exit == Exit::Ok ? Exit::AssetFailed : exit;
}

// The main HUD layer in Torka::Hud(), wrapped for the headless client.
void InstallClientHud(std::function<int32_t()> tick)
{
    // The factory takes `tick` by reference and moves it into the wrapper, so it has to run during
    // this call, and once.
    Torka::HudUI::Install([&tick](const std::shared_ptr<Torka::HudUI>& hud) {
        return std::make_shared<ClientHud>(hud, std::move(tick));
    });
}

Torka::BattleRoomInfo ReadRoomInfo(const std::string& file)
{
    // Read outside the try block, so an error of reading the file keeps its own message and is not
    // reported as a bad room info.
    const std::string text = ReadInputFile(file);
    try {
        return OstrelLib::LJson::FromJson<Torka::BattleRoomInfo>(text, true);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": not a room info (" + e.what() + ")");
    }
}

// "TEXT@SECONDS" of --log-error (the last '@' splits), or none.
std::optional<std::pair<std::string, double>> ParseLogError(const std::string& value)
{
    // The last '@' is taken so that the text may hold others: "a@b@5" is the text "a@b" at 5
    // seconds. An '@' in first place leaves no text and is refused.
    const size_t at = value.rfind('@');
    if (at == std::string::npos || at == 0)
        return std::nullopt;
    const std::string seconds = value.substr(at + 1);
    double parsed = 0;
    const auto [end, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), parsed);
    // The whole remainder has to be a number: "2.5s" stops at the 's' and is refused, as is an
    // empty remainder. Written as !(parsed >= 0) and not parsed < 0, so that NaN, which from_chars
    // can read, is refused along with negative times.
    if (ec != std::errc{} || end != seconds.data() + seconds.size() || !(parsed >= 0))
        return std::nullopt;
    return std::pair{value.substr(0, at), parsed};
}

}  // namespace

void AddClientCommand(CLI::App& app, CommandLine& line)
{
    // Shared between the option bindings, which fill it during parsing, and the callback, which
    // reads it afterwards; the callback's copy keeps it alive.
    auto options = std::make_shared<ClientOptions>();
    CLI::App* cmd = app.add_subcommand(
        "client",
        "Play one online battle headless.\n"
        "--room-info FILE is the player's room info (torka relay --room-info-dir writes it). Or the client\n"
        "signs in at the game server --server H:P (torka serve) as --account ID (home --home DIR, else a\n"
        "folder of its own in the temporary folder), then enters match-making (--matchmaking, commander\n"
        "--category CAT, else the current one) or watches the battle of --watch ACCOUNT. The player is\n"
        "played by the battle AI (--ai) or by its commands in --script MATCHFILE. --speed K must be the\n"
        "relay's. Prints \"TICK HASH\" every 10th tick with --hashes, then \"result: my=M your=Y ticks=T\"\n"
        "when the relay reports the result. After --timeout S seconds (default 30) without a datagram from\n"
        "the relay that a room took it prints \"relay silent for S s at tick T (N datagrams dropped)\". "
        "When\n"
        "the relay ends the battle early because the other side went silent, it says so on standard error\n"
        "after the result.\n"
        "--frames DIR [--every N] [--size WxH] draws the battle as the client's player (or the spectator)\n"
        "sees it (--view blue|red: as that side's first player does) and --sound-log FILE writes its sound\n"
        "cues; what the client prints does not change, and every asset that failed is named once on\n"
        "standard error. --window (--scale K) shows it in a window as --frames draws it; closing the\n"
        "window ends the client with \"torka client: window closed at tick T\" on standard error (exit 0).\n"
        "Not with --friendly or --party.\n"
        "Exit: 0 the result came, 1 bad input or a failed login or request, 3 the relay or the opponent\n"
        "fell silent, match-making ended without a battle or an asset of the drawn battle failed, 4 stopped "
        "by SIGINT or SIGTERM (the application "
        "quits: a\n"
        "spectator's quit and the lobby's leave go out first), 100 and above a bad command line.\n"
        "With --friendly (create [--invite ACCOUNT] | join KEY | accept) the whole client runs on its\n"
        "screens (as with --lobby) and plays --rounds N friendly battles in a friendly room: it creates one\n"
        "from the battle tab (printing \"torka client: friendly room KEY\"), or from the friend's menu on\n"
        "the friends tab with --invite, enters the room of KEY, or waits on the friends tab and accepts the\n"
        "first friendly invitation's slot. It presses ready, the host starting once the guest is ready,\n"
        "plays each battle (--ai), closes the result screen and readies again for the next round. After\n"
        "each press, and whenever it changes, it prints the room screen's state (\"friendly: IsHost=true\n"
        "EnterKey=... IsEnemyJoined=false ...\"). --party (create [--invite ACCOUNT] | join KEY | accept)\n"
        "does the same with a 2v2 party room (\"torka client: party room KEY created\", \"party: ...\"),\n"
        "whose start enters match-making, where two parties make a 2v2; the party plays one battle.\n"
        "Outside battles a friendly walk gives up after --timeout S seconds without a change (exit 3).\n"
        "With --lobby the whole client runs on its screens, from the logo through the title (which signs\n"
        "in as --account) into the lobby, on a hand-stepped clock of 30 frames a second (a request holds it "
        "until\n"
        "answered): --touches FILE plays a touch script (Data/Touches/README.md), --seconds S of screen\n"
        "time (default 10), --dump prints the layer stack and the lobby's values as JSON, --out FILE\n"
        "writes the last frame as PNG (--size), --window shows it. It prints each layer opened\n"
        "(\"open NAME DEPTH\", \" inactive\" when it is) and closed, and each request with its answer\n"
        "(\"request CMD → ok\" or \"→ error N\"). With --watch ACCOUNT, once in the lobby, it spectates\n"
        "that account's battle on the spectator HUD and returns to the lobby after it. With --ai the battle\n"
        "AI plays the player's battles and the tank-ace robot the tank-ace runs the lobby starts (the\n"
        "touches play the screens around them). With --tutorial-walk it plays the lobby faction's tutorial\n"
        "as a person would (it closes the dialogs, plays the guided card, presses the highlighted widget,\n"
        "types a name and lets the battle AI play the free part of a battle), printing\n"
        "\"tutorial: phase=P step=S type=T value=V\" as each step starts, \"tutorial: sent Tutorial\n"
        "completed=P next=N\" as each finished phase is answered and last \"tutorial: finished\" (exit 0); "
        "a\n"
        "step that waits past its time-out prints \"tutorial: stuck at ...\" (exit 3).\n"
        "With --dozadirid ACE it plays one tank-ace run of that ace (an ArcadePlayerData id): it enters\n"
        "through the tank-ace entry popup, the ace chosen in it, with the medal cost --cost C (default: the\n"
        "challenge's first listed cost) or after a watched ad (--ad), seeds the shared generator with\n"
        "--seed N (default 1) and steps the run at --fps F frames a second (default 30; a request holds\n"
        "the clock until answered); --touches FILE plays a touch\n"
        "script on the tank-ace HUD (its targets field:X,Y, upgrade:N and skill:N, the skill button N of\n"
        "0 and 1: tapped, then a tap or drag on the field, or dragged from the button onto the field; its\n"
        "step dev: SkipRound or Finish), --ai lets the tank-ace robot play by the same touches (it also\n"
        "uses a ready skill at the nearest enemy). --frames DIR [--every N] [--size WxH] draws the run as\n"
        "the player sees it (the HUD, the skills, the labels, the intro and the result screen) into\n"
        "DIR/frame_NNNNNN.png; what it prints does not change, and a folder that cannot be written ends\n"
        "the command (exit 1) before the run. After the result screen's clip it presses \"Close\" once\n"
        "the account is loaded; the return to the lobby ends the run. It prints \"entered: ace=ID\n"
        "set=S seed=N\", \"upgrade: slot=N effect=ID mp=M\" for each purchase, \"save: win-count=W\" for\n"
        "each save sent, \"TICK HASH\" every 10th tick with --hashes (\"TICK DIGEST\" with --digest) and\n"
        "last \"result: rounds=R ace=alive|destroyed ticks=T\". A refused entry prints its reason (the\n"
        "challenge error's name) and a bad touch script its file and step; both exit 1.");
    // The returned options are kept in variables so that later ones can name them in needs() and
    // excludes(). Rules between two options are stated that way; those that span several options,
    // or look at values, are checked in the callback.
    auto* roomInfo = cmd->add_option("--room-info", options->roomInfo, "The player's room info (JSON)");
    auto* server = AddServerOption(*cmd, options->server);
    // The room info and the sign-in are two sources of the same battle, so one command line may
    // name one of them.
    roomInfo->excludes(server);
    cmd->add_option("--account", options->account, "Account signed in at the server")->needs(server);
    AddHomeOption(*cmd, options->home)->needs(server);
    auto* matchmaking =
        cmd->add_flag("--matchmaking", options->matchmaking, "Enter match-making")->needs(server);
    cmd->add_option("--category", options->category, "Commander category of match-making")->needs(server);
    auto* watch = cmd->add_option("--watch", options->watch, "Watch this account's battle")->needs(server);
    watch->excludes(matchmaking);
    auto* ai = cmd->add_flag(
        "--ai", options->ai,
        "The battle AI plays (dozadirid: the tank-ace robot; lobby: the AI its battles, the robot its runs)");
    // Both would drive the same player.
    cmd->add_option("--script", options->script, "A match file: this player's commands are issued")
        ->excludes(ai);
    cmd->add_option("--speed", options->speed, "Clock speed factor (the relay's)")->check(Positive());
    cmd->add_flag("--hashes", options->hashes, "Print the state hash of every 10th tick");
    cmd->add_option("--timeout", options->timeout, "Seconds without the relay before giving up")
        ->check(Positive());
    AddDataOption(*cmd, options->data);
    AddFriendBattleOptions(*cmd, options->friendly, options->party);
    AddFrameOptions(*cmd, options->show, false, "the client's own player");
    auto* lobby =
        cmd->add_flag("--lobby", options->lobby, "Run the whole client on its screens")->needs(server);
    lobby->excludes(matchmaking);
    auto* dozadiRid = cmd->add_option("--dozadirid", options->dozadiRid, "Play one tank-ace run of this ace")
                          ->needs(server);
    dozadiRid->excludes(matchmaking)->excludes(watch)->excludes(lobby);
    cmd->add_option("--cost", options->cost, "dozadirid: the medal cost of the entry")->needs(dozadiRid);
    cmd->add_flag("--ad", options->ad, "dozadirid: enter as after a watched ad")->needs(dozadiRid);
    cmd->add_option("--seed", options->seed, "dozadirid: the seed of the shared generator (default 1)")
        ->needs(dozadiRid);
    cmd->add_option("--fps", options->fps, "dozadirid: frames a second (default 30)")
        ->check(Between(1, 1000))
        ->needs(dozadiRid);
    cmd->add_flag("--digest", options->digest, "dozadirid: print the state digest of every 10th tick")
        ->needs(dozadiRid);
    AddPlatformLogOption(*cmd, options->platformLog);
    cmd->add_option("--answer-dialogs", options->answerDialogs,
                    "Answer every native dialog that opens with this button")
        ->check(CLI::IsMember({"positive", "negative", "neutral", "cancel"}));
    // Has no needs() because two modes accept it, and needs() would ask for both at once; the
    // callback checks for either.
    cmd->add_option("--touches", options->touches, "lobby, dozadirid: play the touch script FILE");
    cmd->add_option("--seconds", options->seconds, "lobby: run for S seconds of screen time")
        ->check(Between(0, 1e6))
        ->needs(lobby);
    cmd->add_flag("--tutorial-walk", options->tutorialWalk,
                  "lobby: play the faction's tutorial as a person would")
        ->needs(lobby);
    cmd->add_flag("--dump", options->dump, "lobby: print the layer stack and the lobby's values as JSON")
        ->needs(lobby);
    cmd->add_option("--out", options->out, "lobby: write the last frame as PNG to FILE")->needs(lobby);
    cmd->add_option("--log-error", options->logError,
                    "lobby: log the error TEXT through the host log at SECONDS of screen time (TEXT@SECONDS)")
        ->check([](const std::string& value) {
            // CLI11 takes an empty string from a check as success and other text as the error
            // message.
            return ParseLogError(value) ? std::string() : std::string("is TEXT@SECONDS, not " + value);
        })
        ->needs(lobby);
    // Runs once parsing has succeeded, so the values are complete here. The errors thrown are
    // CLI11's own, so a bad combination ends like a misspelled option, before a data folder is
    // looked up or a server is asked.
    cmd->callback([options, &line] {
        if (options->server.empty() && options->roomInfo.empty())
            throw CLI::RequiredError("--room-info or --server");
        const bool dozadiRid = !options->dozadiRid.empty();
        // The ways to use a server. A bare --server with an account would sign in and have nothing
        // to play, so one of these is required.
        const bool mode = options->matchmaking || !options->watch.empty() || options->friendly.Active() ||
                          !options->party.empty() || options->lobby || dozadiRid;
        if (!options->server.empty() && (options->account.empty() || !mode))
            throw CLI::ValidationError("--server", "needs --account and --matchmaking, --watch ACCOUNT, "
                                                   "--friendly, --party, --lobby or --dozadirid ACE");
        if (dozadiRid && (options->friendly.Active() || !options->party.empty()))
            throw CLI::ValidationError("--dozadirid", "does not go with --friendly or --party");
        // The run is drawn as its own player sees it, into frames only.
        if (dozadiRid && (options->show.window || !options->show.view.empty()))
            throw CLI::ValidationError("--dozadirid", "does not go with --window or --view");
        // The robot plays the run by touches of its own, which a script would cross. In the lobby
        // the two go together: there the touches play the screens around the battles.
        if (dozadiRid && options->ai && !options->touches.empty())
            throw CLI::ValidationError("--ai", "the tank-ace robot plays without --touches");
        if (!options->touches.empty() && !options->lobby && !dozadiRid)
            throw CLI::ValidationError("--touches", "goes with --lobby or --dozadirid");
        // The walk chooses its own touches and its own end. `seconds` counts as given even when it
        // is 0, since it is the presence of the option that is tested.
        if (options->tutorialWalk &&
            (!options->touches.empty() || options->seconds || !options->watch.empty()))
            throw CLI::ValidationError("--tutorial-walk", "does not go with --touches, --seconds or --watch");
        const bool withFriends = options->friendly.Active() || !options->party.empty();
        if (options->lobby && withFriends)
            throw CLI::ValidationError("--lobby", "does not go with --friendly or --party");
        // The lobby can be seen in a window or as its last frame; writing a battle's frames and
        // sound cues belongs to the other modes.
        if (options->lobby && (!options->show.frames.empty() || !options->show.soundLog.empty()))
            throw CLI::ValidationError(
                "--lobby", "shows its screens with --window or --out, not --frames or --sound-log");
        if (withFriends && (!options->show.frames.empty() || !options->show.soundLog.empty()))
            throw CLI::ValidationError(options->party.empty() ? "--friendly" : "--party",
                                       "shows its screens with --window, not --frames or --sound-log");
        if (withFriends && !options->script.empty())
            throw CLI::ValidationError("--script",
                                       "does not go with --friendly or --party: --ai plays their battles");
        // The first word of either option names what to do. Active() and empty() are tested first,
        // because front() must not be called on an empty list.
        const bool creates = (options->friendly.Active() && options->friendly.friendly.front() == "create") ||
                             (!options->party.empty() && options->party.front() == "create");
        // An invitation needs a room to invite to, and only the creating side has one to offer.
        if (!options->friendly.invite.empty() && !creates)
            throw CLI::ValidationError("--invite", "goes with --friendly create or --party create");
        line.SetExit(RunClient(*options, line.DataDir(options->data), line.ProgramDir(), line.Version()));
    });
}

namespace {

// The window shows an online battle at most this often.
constexpr int32_t ClientFramesPerSecond = 30;

// The frame writer of --frames and --sound-log on the client's world, showing the battle in the window of
// --window too (opened into `window`) as the client's steady clock runs.
std::unique_ptr<DriverFrames> ShowFrames(Host::World& world, const FrameOptions& show,
                                         const std::filesystem::path& dataDir,
                                         std::unique_ptr<Host::Window>& window)
{
    // The width and height are read for the window before the options are moved into the frame
    // writer.
    Torka::BattleFrames::Options fo = ToBattleFrames(show, dataDir / "Assets");
    window = OpenWindow(show, fo.Width, fo.Height);
    auto frames = std::make_unique<DriverFrames>(world, std::move(fo));
    // The writer gets a plain pointer to the window, which the caller owns. Callers therefore
    // declare the window before the writer, so that it is destroyed after it.
    frames->ShowIn(window.get(), ClientFramesPerSecond, false);
    return frames;
}

// Clears the hub's battle and spectator rooms when it goes: the renderers they hold draw into the frame
// writer's view, so they must be gone before the writer declared ahead of this is.
struct ClearRoomsFirst
{
    // Declared last among the locals that draw, it is destroyed first. The hub has to outlive it.
    Torka::ClientRoom& hub;
    ~ClearRoomsFirst()
    {
        // A hub may hold a battle room, a spectator room or neither, so both are asked for and an
        // absent one is skipped.
        if (Torka::ClientBattleRoom* battle = hub.BattleRoom())
            battle->Clear();
        if (Torka::ClientWatchRoom* watch = hub.WatchRoom())
            watch->Clear();
    }
};

// What the client prints and keeps of its battle, the same for every way the battle room opens.
struct BattleLog
{
    // Keeps a reference to the options, and the hooks set below keep `this`: the object must stay
    // in its place for as long as a room may call them.
    explicit BattleLog(const ClientOptions& o) : options(o) {}

    const ClientOptions& options;
    std::unique_ptr<Torka::BattleRobot> robot;
    // -1 until a result has come. The main loops poll this value, so the hook only records and the
    // printing happens outside the room's own call.
    int32_t resultTick = -1;
    Torka::BattleResult result;
    std::string stats;        // the room's counters at the result
    bool player = false;      // the battle room's, not a spectator's
    bool endedEarly = false;  // the result came before the machine finished: the relay ended the battle

    // The player's robot and the hooks of a battle room.
    void Attach(Torka::ClientBattleRoom& room, const std::optional<Torka::HeadlessMatch>& script)
    {
        // The chat clock of the AI is battle time, so that a battle repeats.
        Torka::ZetagoAI::SetClock([&room] { return room.CurrentTick() / 10; });
        // A match file's commands come first; without one the battle AI plays, whether or not --ai
        // was given.
        robot = script ? Torka::BattleRobot::WithScript(room, *script) : Torka::BattleRobot::WithAI(room);
        player = true;
        Hooks(room);
    }
    // The tick and result hooks of a battle or spectator room.
    template <class Room> void Hooks(Room& room)
    {
        room.SetOnTick([&room, this](int32_t tick) {
            if (options.hashes)
                std::cout << Torka::TickTrace(*room.BM(), tick, true) << std::flush;
        });
        room.SetOnResult([&room, this](const Torka::BattleResult& r) {
            // Copied, since the result is printed later, from the main loop.
            result = r;
            resultTick = room.CurrentTick();
            // The relay ends a battle early only when one side went silent (it has no other notice).
            endedEarly = room.BM() && !room.BM()->Finished();
            // Taken now: the return to the lobby clears the room.
            stats = fmt::format("frame-requests={} resends={} skipped-ticks={} client-delay={}",
                                room.Packets()->FrameRequests(), room.Packets()->Resends(),
                                room.SkippedTicks(), room.Timer().ClientDelay());
        });
    }
    // The result line, and on standard error the departure that ended the battle early; the exit code.
    int PrintResult() const
    {
        // Meaningful once `resultTick` is 0 or more, which both callers test first.
        std::cout << fmt::format("result: my={} your={} ticks={}", result.MyScore, result.YourScore,
                                 resultTick)
                  << std::endl;
        if (!endedEarly)
            return Exit::Ok;
        // The player knows that it was the other side that left; a spectator has two sides to
        // choose from and names neither.
        std::cerr << fmt::format("torka client: {} went silent: the relay ended the battle at tick {}\n",
                                 player ? "the opponent" : "one side", resultTick);
        return Exit::Silent;
    }
    ~BattleLog()
    {
        // Members are destroyed after this body has run, so the robot is let go by hand first: the
        // AI it plays with must not outlive its clock.
        robot.reset();
        Torka::ZetagoAI::SetClock(nullptr);
    }
};

// Watches for the relay falling silent: no datagram that a room took for the time-out (foreign,
// oversize and malformed ones do not count).
class SilenceWatch
{
public:
    // The time-out starts counting here, so the object is made once the battle has been asked for.
    // A relay that does not answer at all is then reported after one full time-out.
    SilenceWatch(const Torka::ClientRoom& hub, double timeout)
        : mHub(hub), mTimeout(timeout), mHeard(hub.HandledPackets()), mLast(std::chrono::steady_clock::now())
    {
    }
    bool Silent()
    {
        // Taken from the steady clock, so the time-out is in real seconds whatever --speed says,
        // and a change of the system's date does not disturb it.
        const auto now = std::chrono::steady_clock::now();
        // The hub's running count is compared with the last one seen, so this has to be polled.
        // With a time-out of 30, a datagram noticed at 12 s moves the earliest silence to 42 s.
        if (mHub.HandledPackets() != mHeard) {
            mHeard = mHub.HandledPackets();
            mLast = now;
            return false;
        }
        return std::chrono::duration<double>(now - mLast).count() >= mTimeout;
    }
    // "relay silent for S s at tick T (N datagrams dropped)".
    std::string Report(int32_t tick) const
    {
        const Torka::ClientSocket* socket = mHub.UdpSocket();
        // Adds what the rooms refused to what the socket refused: 3 dropped by the hub, 2 foreign
        // and 1 oversize are reported as 6. Without a socket the hub's count stands alone.
        const int64_t dropped =
            mHub.DroppedPackets() + (socket ? socket->DroppedForeign() + socket->DroppedOversize() : 0);
        return fmt::format("relay silent for {} s at tick {} ({} datagrams dropped)", mTimeout, tick,
                           dropped);
    }

private:
    const Torka::ClientRoom& mHub;
    double mTimeout;
    int64_t mHeard;
    std::chrono::steady_clock::time_point mLast;
};

int RunRoomInfoClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                      const std::filesystem::path& programDir)
{
    // The inputs are read before a world or a socket exists, so a bad file ends the command with
    // nothing to take down.
    Torka::BattleRoomInfo info;
    std::shared_ptr<Torka::TorkaGameData> gameData;
    std::optional<Torka::HeadlessMatch> script;
    try {
        info = ReadRoomInfo(options.roomInfo);
        gameData = LoadGameData(!options.data.empty(), dataDir, programDir);
        if (!options.script.empty())
            script = Torka::HeadlessMatch::Load(options.script, *gameData->BattleDatasheet);
    } catch (const std::exception& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return Exit::Failed;
    }
    OstrelLib::ProcessClock::SetSpeed(options.speed);
    Torka::SetGameData(gameData);
    Host::SteadyClock clock;
    Host::World world(clock);
    Torka::MatchUIHandler::SetScreens(std::make_shared<Torka::HudMatchScreens>());
    // Null until the battle room opens. The HUD's tick function takes this variable by reference,
    // so it reads -1 at first and the room's tick as soon as the pointer is set.
    const Torka::ClientBattleRoom* roomView = nullptr;
    Host::SceneObject& root = world.GetScene().CreateObject("Torka");
    auto& hub = root.AddComponent<Torka::ClientRoom>();
    // Locals go in reverse order of declaration: first the rooms are cleared, then the frame
    // writer, the window, this log and last the world go. Moving one of these lines changes what
    // is still there when another one is destroyed.
    BattleLog log(options);
    std::unique_ptr<Host::Window> window;
    std::unique_ptr<DriverFrames> frames;
    const ClearRoomsFirst clearRooms{hub};
    try {
        if (options.show.Shown())
            frames = ShowFrames(world, options.show, dataDir, window);
        // Once the drawn scene has its UI root, so that the layer is drawn over the battle.
        InstallClientHud([&roomView] { return roomView ? roomView->CurrentTick() : -1; });
        // Receiving first, so that the answer to the room's first ready is taken at once.
        hub.UdpSocket()->StartReceive();
        hub.StartBattleRoom(info, false);
        Torka::ClientBattleRoom* room = hub.BattleRoom();
        // Thrown into the handler below, so that a room that did not open is reported like the
        // other start-up errors.
        if (!room)
            throw std::runtime_error("the battle room did not open");
        roomView = room;
        // Attached before the first frame, so that the hooks are in place when the room begins to
        // tick.
        log.Attach(*room, script);
    } catch (const Host::NoDisplay& e) {
        return ReportNoDisplay(e);
    } catch (const std::exception& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return Exit::Failed;
    }
    Torka::ClientSocket& socket = *hub.UdpSocket();
    // Flushed with the line, so that a program that started the client can read the port while the
    // battle runs.
    std::cout << "torka client: port " << socket.LocalPort() << std::endl;
    SilenceWatch silence(hub, options.timeout);
    int exit = Exit::Ok;
    // One pass runs a frame, draws it and then looks for an end. The order of the tests decides
    // which end wins when two fall in one frame: a stop signal, the closed window, the result,
    // then silence.
    for (;;) {
        world.Frame();
        if (frames)
            frames->AfterFrame();
        if (StopSignalCaught()) {
            // The world is told of the quit before the return, so that what its components send on
            // leaving goes out while the socket still exists.
            world.ApplicationQuit();
            std::cout << "torka client: stopped" << std::endl;
            return Exit::Stopped;
        }
        if (frames && frames->Closed()) {
            std::cerr << "torka client: window closed at tick " << (roomView ? roomView->CurrentTick() : -1)
                      << "\n";
            world.ApplicationQuit();
            return Exit::Ok;
        }
        // Tested before the silence, so that a battle whose result has come is not reported as a
        // relay that went quiet.
        if (log.resultTick >= 0) {
            exit = log.PrintResult();
            break;
        }
        if (silence.Silent()) {
            // The room is asked for afresh, since the hub may hold none at this point; the tick is
            // then given as -1.
            std::cout << silence.Report(hub.BattleRoom() ? hub.BattleRoom()->CurrentTick() : -1) << std::endl;
            std::cerr << fmt::format("torka client: dropped foreign={} oversize={}\n",
                                     socket.DroppedForeign(), socket.DroppedOversize());
            return Exit::Silent;
        }
        // Gives the processor up between passes, which keeps the loop below 2000 passes a second.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::cerr << fmt::format("torka client: dropped foreign={} oversize={} {}\n", socket.DroppedForeign(),
                             socket.DroppedOversize(), log.stats);
    if (frames) {
        // Has its own handler because the try block above has ended and RunClient calls this
        // function outside its own. Without it an error in writing the frames would leave the
        // command uncaught.
        try {
            frames->Finish();
        } catch (const std::exception& e) {
            std::cerr << "torka client: " << e.what() << "\n";
            return Exit::Failed;
        }
        return WithAssetFailures(exit);
    }
    return exit;
}

}  // namespace

LoginOptions ServerLoginOptions(const ClientOptions& options)
{
    LoginOptions start;
    start.server = options.server;
    start.data = options.data;
    // Without --home the folder is named after the account: account 42 gets torka-client-42 in the
    // temporary folder. Clients of different accounts can so run side by side without sharing
    // local data, and a later run of the same account finds its folder again.
    start.home =
        !options.home.empty()
            ? options.home
            : (std::filesystem::temp_directory_path() / ("torka-client-" + options.account)).string();
    // Does nothing for a folder that is already there. A folder that cannot be created throws,
    // which RunClient reports.
    std::filesystem::create_directories(start.home);
    return start;
}

// Returns the exit code to end with, or nothing when the sign-in went well and the caller may go
// on. Needs a HeadlessClient already built, whose local data it writes to.
std::optional<int> SignIn(HeadlessClient& client, const ClientOptions& options)
{
    // Written before the login, which takes the account to sign in from the local data.
    Torka::GetLocalData()->AccountId = options.account;
    // The optional holds an error, so a value means that the login failed.
    if (const std::optional<int32_t> error = client.Login(false)) {
        std::cout << "torka client: login failed with " << Torka::GetServerComm()->DescribeError(*error)
                  << std::endl;
        return Exit::Failed;
    }
    const auto& account = Torka::GetAccount();
    // A login can succeed for another account than the one asked for. Going on would play, and
    // change, the wrong account, so it counts as a failure.
    if (!account || account->Id != options.account) {
        std::cerr << "torka client: the server signed in another account than " << options.account << "\n";
        return Exit::Failed;
    }
    return std::nullopt;
}

namespace {

int RunServerClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                    const std::filesystem::path& programDir, const std::string& version)
{
    OstrelLib::ProcessClock::SetSpeed(options.speed);
    Host::SteadyClock clock;
    // The client is given a pointer to the clock, so the clock is declared first and outlives it.
    HeadlessClient client(ServerLoginOptions(options), dataDir, programDir, version, &clock);
    if (const std::optional<int> exit = SignIn(client, options))
        return *exit;
    const auto& account = Torka::GetAccount();
    std::optional<Torka::HeadlessMatch> script;
    // Loaded after the client is built, because the match file is read against the game data that
    // is in place by then. A bad file throws into RunClient's handler.
    if (!options.script.empty())
        script = Torka::HeadlessMatch::Load(options.script, *Torka::GameData()->BattleDatasheet);
    Torka::MatchUIHandler::SetScreens(std::make_shared<Torka::HudMatchScreens>());
    Torka::ClientRoom& hub = *Torka::Room();
    // The reply is there because SignIn returned without an exit code.
    hub.OnLogin(*client.LoginReply());
    Torka::ClientSocket& socket = *hub.UdpSocket();
    std::cout << "torka client: port " << socket.LocalPort() << std::endl;
    std::cout << "torka client: signed in as " << account->Id << std::endl;

    BattleLog log(options);
    std::unique_ptr<Host::Window> window;
    std::unique_ptr<DriverFrames> frames;
    if (options.show.Shown())
        frames = ShowFrames(client.World(), options.show, dataDir, window);
    // Once the drawn scene has its UI root, so that the layer is drawn over the battle.
    InstallClientHud([&hub] {
        // Asked anew at each call, because rooms open and close while the layer stays: a battle
        // room counts first, then a spectator room, and -1 stands for neither.
        return hub.BattleRoom()  ? hub.BattleRoom()->CurrentTick()
               : hub.WatchRoom() ? hub.WatchRoom()->CurrentTick()
                                 : -1;
    });
    // Declared after the frame writer, so that the rooms are cleared while the writer still
    // exists, on each return below as well.
    const ClearRoomsFirst clearRooms{hub};
    bool watchFailed = false;
    // The command line lets one of the two through to this function: the other modes that use a
    // server are sent elsewhere by RunClient.
    if (options.matchmaking) {
        Torka::AccountExt::ChooseCategory(*account, options.category);
        hub.EnterNormalMatch();
    } else {
        // The failure callback only sets the flag; the loop below sees it after the frame and ends
        // the command from there.
        Torka::ClientWatchRoom::EnterWatch(options.watch, nullptr, [&watchFailed] { watchFailed = true; });
    }
    // Hooks are set once, for the first room that opens. Without this flag each later pass would
    // make a new robot and hook the room again.
    bool attached = false;
    SilenceWatch silence(hub, options.timeout);
    for (;;) {
        Host::WebRequest::AdvanceAll(0);
        client.World().Frame();
        if (frames)
            frames->AfterFrame();
        if (StopSignalCaught()) {
            client.World().ApplicationQuit();
            std::cout << "torka client: stopped" << std::endl;
            return Exit::Stopped;
        }
        if (frames && frames->Closed()) {
            const Torka::LockstepRoom* room = hub.BattleRoom();
            if (!room)
                room = hub.WatchRoom();
            std::cerr << "torka client: window closed at tick " << (room ? room->CurrentTick() : -1) << "\n";
            client.World().ApplicationQuit();
            return Exit::Ok;
        }
        // The room opens some frames after the request, when the server's or the relay's answer is
        // handled, so the loop looks for it in each pass.
        if (!attached && hub.BattleRoom()) {
            attached = true;
            Torka::ClientBattleRoom& room = *hub.BattleRoom();
            std::cout << "torka client: battle room " << room.RoomId() << " player " << room.Player()->Index()
                      << std::endl;
            log.Attach(room, script);
        }
        if (!attached && hub.WatchRoom()) {
            attached = true;
            std::cout << "torka client: watching room " << hub.WatchRoom()->RoomId() << std::endl;
            // A spectator gives no commands, so the hooks are set without a robot and without the
            // AI's clock.
            log.Hooks(*hub.WatchRoom());
        }
        if (log.resultTick >= 0) {
            const int exit = log.PrintResult();
            if (!frames)
                return exit;
            // An error in writing the last frames passes on to RunClient, which reports it; no
            // handler is needed here, unlike in the room info run.
            frames->Finish();
            return WithAssetFailures(exit);
        }
        if (watchFailed) {
            std::cout << "torka client: watching " << options.watch << " failed" << std::endl;
            return Exit::Failed;
        }
        // Being out of match-making with no battle open means that it was left or refused.
        // `attached` keeps a battle under way from being taken for that.
        if (options.matchmaking && !attached && !hub.IsMatchEntered()) {
            std::cout << "torka client: match-making ended without a battle" << std::endl;
            return Exit::Silent;
        }
        if (silence.Silent()) {
            // The common base of both room types is enough to ask for the tick.
            const Torka::LockstepRoom* room = hub.BattleRoom();
            if (!room)
                room = hub.WatchRoom();
            std::cout << silence.Report(room ? room->CurrentTick() : -1) << std::endl;
            return Exit::Silent;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// --lobby with the robot's marker in the home: the robot attaches when the developer button shows (a
// developer's login) and the client runs until it has reported; its end ends the command with 0. A
// marker that does not read (a warning names its field) runs the client as without one.
std::optional<Torka::TorkaRobo::Marker> RobotMarker()
{
    const std::filesystem::path file = Host::Application::HomeFolder() / Torka::TorkaRobo::MarkerFile;
    // A home without a marker is the usual case and gives no message.
    if (!std::filesystem::exists(file))
        return std::nullopt;
    std::string fault;
    std::optional<Torka::TorkaRobo::Marker> marker =
        Torka::TorkaRobo::ParseMarker(Host::ReadWholeFile(file).value_or(""), file.string(), &fault);
    // The fault text comes from the parser. The caller gets the same empty answer as for a missing
    // marker, so the client still runs.
    if (!marker)
        std::cerr << "torka client: " << fault << "; the robot does not start" << std::endl;
    return marker;
}

// --lobby: the client's boot on the screen runner, played as `torka screen` plays a screen; its title
// screen signs in.
int RunLobbyClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                   const std::filesystem::path& programDir, const std::string& version)
{
    // Loaded first, so that a touch script that does not read ends the command before a window
    // opens or the server is asked.
    std::optional<Torka::TouchScript> script;
    if (!options.touches.empty())
        script = Torka::TouchScript::Load(options.touches);
    // One size serves the window, the runner and the frames drawn, so that a touch falls where the
    // picture shows its target.
    const Torka::BattleFrames::Options size = ToBattleFrames(options.show, dataDir / "Assets");
    const int32_t width = size.Width;
    const int32_t height = size.Height;
    // A window that cannot open ends the command before anything starts.
    const std::unique_ptr<Host::Window> window = OpenWindow(options.show, width, height);
    OstrelLib::ProcessClock::SetSpeed(options.speed);
    // Built without a clock of its own, unlike in RunServerClient: here the runner steps the time,
    // frame by frame.
    HeadlessClient client(ServerLoginOptions(options), dataDir, programDir, version);
    // The title screen signs in, as --account: what the server answers is shown as a person sees it.
    Torka::GetLocalData()->AccountId = options.account;
    Torka::ScreenRunner runner(client.World(), width, height);
    runner.SetSay([](const std::string& said) { std::cout << "torka client: " << said << std::endl; });
    Torka::ScreenArgs args;
    args.Frames = size;
    args.Hashes = options.hashes;
    args.Watch = options.watch;
    args.AI = options.ai;
    // --log-error: once, in the first frame at or past its time.
    if (const std::optional<std::pair<std::string, double>> logError = ParseLogError(options.logError)) {
        // The flag is shared by pointer because the callback may be copied, and a lambda cannot
        // change a value it has captured by copy unless it is mutable.
        auto logged = std::make_shared<bool>(false);
        client.World().PreRender().Add([&runner, logError = *logError, logged] {
            if (!*logged && runner.Time() >= logError.second) {
                *logged = true;
                Host::Application::LogMessage(logError.first, "at torka client --log-error",
                                              Host::LogType::Error);
            }
        });
    }
    // Filled by the robot's report callback with the number of errors captured and whether a
    // report was posted. A value in it is what ends the loop below.
    std::optional<std::pair<int32_t, bool>> robotEnd;
    const std::optional<Torka::TorkaRobo::Marker> marker = RobotMarker();
    // Installed before the screen opens, since the robot attaches during the sign-in and needs its
    // drawing and report callbacks by then.
    if (marker)
        Torka::TorkaRobo::Install({[&runner, width, height] { return runner.Screen()->Draw(width, height); },
                                   [&robotEnd](int32_t captured, bool posted) {
                                       robotEnd = {captured, posted};
                                   }});
    runner.Open("client", std::make_unique<Torka::ClientScreen>(args));
    if (marker) {
        // The robot attaches at the sign-in; its run takes at most an hour of screen time past its test time.
        constexpr double kAttachSeconds = 120;
        constexpr double kRobotSlack = 3600;
        // A marker with a test time of 600 s gives a limit of 4200 s of screen time, counted from
        // the runner's start.
        const double limit = marker->NormalTestSeconds + kRobotSlack;
        const auto attached = [] {
            // There is no context before the client has got far enough, so that is tested before
            // its owner is asked for the component.
            return Torka::Context() != nullptr &&
                   Torka::Context()->Owner().GetComponent<Torka::TorkaRobo>() != nullptr;
        };
        // The script plays to its end first, on the same clock, so its time counts towards both
        // limits below.
        if (script)
            script->Play(runner);
        while (!robotEnd && runner.Time() < limit) {
            // Fails early when the robot did not attach, and does not step through the full limit
            // of more than an hour first.
            if (!attached() && runner.Time() >= kAttachSeconds) {
                std::cout << "robot: not started: the developer button did not show within " << kAttachSeconds
                          << " s (an account that is no developer's, or another developer code)" << std::endl;
                return Exit::Failed;
            }
            runner.Frame();
        }
        // The loop also ends at the limit, so the robot's report has to be told apart from running
        // out of time.
        if (!robotEnd) {
            std::cout << "robot: did not finish within " << limit << " s" << std::endl;
            return Exit::Failed;
        }
        // Captured errors are printed but do not change the exit code: a robot that has reported
        // ends with Ok.
        std::cout << "robot: finished, " << robotEnd->first << (robotEnd->first == 1 ? " error" : " errors")
                  << " captured, " << (robotEnd->second ? "report posted" : "nothing posted") << std::endl;
        return Exit::Ok;
    }
    // The runs are tried in turn: the robot above, then the friend battles, the tutorial walk and
    // last the plain screen play, so a marker in the home takes the place of the others.
    if (options.friendly.Active() || !options.party.empty()) {
        const int exit = WalkFriendBattles(runner, options);
        // Printed after the walk whatever its exit code is, so that a walk that got stuck shows
        // the screen it stopped on.
        if (options.dump)
            std::cout << runner.DumpText() << std::endl;
        return exit;
    }
    if (options.tutorialWalk) {
        // The name the walk types when the tutorial asks for one.
        Torka::TutorialWalk walk(
            runner, [](const std::string& line) { std::cout << line << std::endl; }, "Recruit");
        const int exit = walk.Run();
        if (options.dump)
            std::cout << runner.DumpText() << std::endl;
        return exit;
    }
    ScreenPlay play;
    // A plain pointer to the local script, which lives until PlayScreen has returned.
    play.script = script ? &*script : nullptr;
    // Left unset by the option parser so that the tutorial walk can tell a given --seconds from
    // the default of 10, which is filled in here.
    play.seconds = options.seconds.value_or(10);
    play.dump = options.dump;
    play.out = options.out;
    play.shown = options.show.Shown();
    play.command = "client";
    return PlayScreen(runner, play, window.get());
}

// --dozadirid: one tank-ace run on the screen runner's hand-stepped clock, after the sign-in.
int RunDozadiRidClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                       const std::filesystem::path& programDir, const std::string& version)
{
    // Run time at most: a run ends long before.
    constexpr double kMaxSeconds = 3600;
    // Read before the sign-in, so that a script that cannot be read does not cost an entry to the
    // challenge.
    std::optional<Torka::TouchScript> script;
    if (!options.touches.empty())
        script = Torka::TouchScript::Load(options.touches);
    // The size, and the frame folder checked before anything starts.
    Torka::BattleFrames::Options frames = ToBattleFrames(options.show, dataDir / "Assets");
    frames.DriverView = true;
    HeadlessClient client(ServerLoginOptions(options), dataDir, programDir, version);
    // No title screen runs in this mode, so the sign-in is done directly and has to succeed before
    // the run can be entered.
    if (const std::optional<int> exit = SignIn(client, options))
        return *exit;
    // The rate sets how far a frame moves the time; the parser keeps it within 1 to 1000.
    Torka::ScreenRunner runner(client.World(), frames.Width, frames.Height, options.fps);
    Torka::DozadiRidRunOptions run;
    run.Ace = options.dozadiRid;
    run.Cost = options.cost;
    run.Ad = options.ad;
    run.Seed = options.seed;
    run.Hashes = options.hashes;
    run.Digests = options.digest;
    run.AI = options.ai;
    run.Frames = frames;
    // The runner takes the screen over, so it is reached through the runner from here on.
    runner.Open("dozadirid", std::make_unique<Torka::DozadiRidRun>(
                                 run, [](const std::string& line) { std::cout << line << std::endl; }));
    // Holds because the line above opened a screen of this very type and no other is opened while
    // the reference is in use.
    auto& screen = static_cast<Torka::DozadiRidRun&>(*runner.Screen());
    // An expectation of the touch script that is not met gets an exit code of its own. Other
    // exceptions pass through to RunClient and end in Exit::Failed.
    try {
        if (script)
            script->Play(runner);
    } catch (const Torka::ScreenExpectFailed& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return Exit::Differs;
    }
    // Goes on from where the script stopped, or plays the whole run when there was none. The limit
    // is screen time: at the default 30 frames a second it allows 108000 frames, however fast they
    // are computed.
    while (!screen.Ended() && runner.Time() < kMaxSeconds) {
        runner.Frame();
        if (StopSignalCaught()) {
            client.World().ApplicationQuit();
            std::cout << "torka client: stopped" << std::endl;
            return Exit::Stopped;
        }
    }
    // Tells the time limit from a finished run, because Finish below is meant for a run that has
    // ended.
    if (!screen.Ended()) {
        std::cerr << fmt::format("torka client: the run did not end within {} s\n", kMaxSeconds);
        return Exit::Failed;
    }
    const int exit = screen.Finish();
    // The frame writer exists only for a shown run, so without one there are no assets to report.
    return options.show.Shown() ? WithAssetFailures(exit) : exit;
}

}  // namespace

int RunClient(const ClientOptions& options, const std::filesystem::path& dataDir,
              const std::filesystem::path& programDir, const std::string& version)
{
    // Comes before either mode starts, because their loops poll for the signal: one that arrives
    // early is remembered and seen at the first poll.
    CatchStopSignals();
    // The room info run handles its own errors and stays outside the try block below. The platform
    // log and the dialog answers are set up for server runs alone.
    if (options.server.empty())
        return RunRoomInfoClient(options, dataDir, programDir);
    try {
        // A named object, so that it lasts until the run has returned; an unnamed temporary would
        // be gone before the next line.
        const PlatformLogFile platformLog(options.platformLog);
        Host::AndroidBridge::SetAutoAnswer(Host::AndroidBridge::ParseDialogAnswer(options.answerDialogs));
        // Friendly and party battles are played from the screens too, so they share the lobby's
        // run, which tells them apart later.
        if (options.lobby || options.friendly.Active() || !options.party.empty())
            return RunLobbyClient(options, dataDir, programDir, version);
        if (!options.dozadiRid.empty())
            return RunDozadiRidClient(options, dataDir, programDir, version);
        return RunServerClient(options, dataDir, programDir, version);
    } catch (const Host::NoDisplay& e) {
        return ReportNoDisplay(e);
    } catch (const std::exception& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return Exit::Failed;
    }
}

}  // namespace TorkaApp
