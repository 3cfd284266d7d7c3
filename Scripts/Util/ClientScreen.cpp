/*
 * Follows the running client from a hook called after each frame. AfterFrame compares the room
 * running now with mTracedRoom; on a change it drops the old battle robot, hooks the result and
 * tick output to the new room and, with the AI on, starts a robot for a played battle, then sleeps
 * to keep the frame rate. Open installs the factory that lets battles draw through mFrames, and
 * the destructor takes back the factory, the room callbacks and the AI clock. Target and Values
 * look up the current battle and lobby on each call.
 */
#include "Scripts/Util/ClientScreen.h"

#include "Host/Platform.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/SelectFactionUI.h"
#include "Scripts/Util/BattleRobot.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/DozadiRidRobot.h"
#include "Scripts/Util/LobbyScreen.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace Torka {

namespace {

ClientBattleRoom* RunningBattleRoom()
{
    ClientRoom* hub = Room();
    return hub != nullptr ? hub->BattleRoom() : nullptr;
}

// The battle room, else the spectator room; none when neither is open.
LockstepRoom* RunningRoom()
{
    ClientRoom* hub = Room();
    if (hub == nullptr)
        return nullptr;
    // A played battle wins over a watched one if both rooms exist.
    if (LockstepRoom* battle = hub->BattleRoom())
        return battle;
    return hub->WatchRoom();
}

}  // namespace

ClientScreen::ClientScreen(const ScreenArgs& args) : LogoScreen(args), mArgs(args) {}

ClientScreen::~ClientScreen()
{
    // The AI clock reads the battle room by pointer, so it is cleared together with the robot that
    // needs it.
    if (mBattleRobot) {
        mBattleRobot.reset();
        ZetagoAI::SetClock(nullptr);
    }
    // mTracedRoom may point to a room that is gone, so it is only compared; the callbacks are
    // taken off through the room that runs now.
    if (LockstepRoom* room = RunningRoom(); room != nullptr && room == mTracedRoom) {
        room->SetOnTick({});
        room->SetOnResult({});
    }
    // The factory captures this and uses mFrames, so it must not stay installed after this screen.
    // Without mFrames, Open never installed one.
    if (mFrames)
        Simulator::SetRendererFactory({});
}

void ClientScreen::Open(ScreenRunner& runner)
{
    LogoScreen::Open(runner);
    mRunner = &runner;
    BattleFrames::Options frames = mArgs.Frames;
    frames.Width = runner.Width();
    frames.Height = runner.Height();
    mFrames = std::make_unique<BattleFrames>(runner.World(), frames);
    Simulator::SetRendererFactory([this](BattleMachine& bm) { return mFrames->MakeRenderer(bm); });
}

// A missing motion queue or layer manager counts as nothing pending, but a missing lobby counts as
// not idle.
bool ClientScreen::LobbyIdle()
{
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    if (lobby == nullptr || !lobby->Initialized() || !lobby->FullyLogined() || lobby->IsBattleMode())
        return false;
    const LobbyMotion* motion = GetLobbyMotion();
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return (motion == nullptr || (!motion->Running() && motion->QueuedCount() == 0)) &&
           YesNoPopupUI::Top() == nullptr && !Host::AndroidBridge::OpenDialog() &&
           (manager == nullptr || manager->GetLayer<SelectFactionUI>() == nullptr);
}

void ClientScreen::AfterFrame()
{
    // The client is driven by scripts and robots that know nothing of the content introductions the
    // lobby opens: each is closed after the frame it opened in.
    LobbyScreen::CloseIntroductions();
    if (mFrames)
        mFrames->AfterFrame();
    // The flag is set before asking, so a failed request prints its line and is not repeated.
    if (!mArgs.Watch.empty() && !mWatchAsked && LobbyIdle()) {
        mWatchAsked = true;
        const std::string watched = mArgs.Watch;
        ClientWatchRoom::EnterWatch(watched, nullptr, [watched] {
            std::cout << "torka client: watching " << watched << " failed" << std::endl;
        });
    }
    if (mArgs.AI) {
        const ClientDozadiRid* run = GetClientDozadiRid();
        // A robot belongs to one run: a changed run pointer replaces it, and a null one drops it.
        if (run != mRobotRun) {
            mRobotRun = run;
            mRunRobot =
                run != nullptr && mRunner != nullptr ? std::make_unique<DozadiRidRobot>(*mRunner) : nullptr;
        }
        if (mRunRobot)
            mRunRobot->AfterFrame();
    }
    LockstepRoom* room = RunningRoom();
    const ClientRoom* hub = Room();
    // Has to come before mTracedRoom is overwritten below, since the old robot and the AI clock
    // belong to the room that was left.
    if (room != mTracedRoom && mBattleRobot) {
        mBattleRobot.reset();
        ZetagoAI::SetClock(nullptr);
    }
    // An entered match without a room is still matching and goes on to the pacing. Otherwise
    // tracing ends, and mPacedAt returns to -1 so that the next match does not pace itself from an
    // old time.
    if (room == nullptr && (hub == nullptr || !hub->IsMatchEntered())) {
        mTracedRoom = nullptr;
        mPacedAt = -1;
        return;
    }
    if (room != nullptr && room != mTracedRoom) {
        mTracedRoom = room;
        // Only a played battle gets the robot; a watched room is just announced, even with the AI
        // on.
        if (hub != nullptr && room == hub->WatchRoom())
            std::cout << "torka client: watching room " << room->RoomId() << std::endl;
        else if (ClientBattleRoom* battle = RunningBattleRoom(); mArgs.AI && battle == room) {
            // The AI's chat clock is battle time, so that a battle repeats.
            ZetagoAI::SetClock([battle] { return battle->CurrentTick() / 10; });
            mBattleRobot = BattleRobot::WithAI(*battle);
        }
        // The server's result as the headless client prints it.
        room->SetOnResult([room](const BattleResult& result) {
            std::cout << "result: my=" << result.MyScore << " your=" << result.YourScore
                      << " ticks=" << room->CurrentTick() << std::endl;
        });
        if (mArgs.Hashes)
            room->SetOnTick([room](int32_t tick) {
                if (const BattleMachine* bm = room->BM())
                    std::cout << TickTrace(*bm, tick, true) << std::flush;
            });
    }
    // One frame is 1/30 s of the process clock (at its speed) while matching and while the battle runs.
    const double now = OstrelLib::ProcessClock::Seconds();
    // The gap is in process clock seconds, so it is divided by the speed to get real time. With
    // the last frame at 10.000, now at 10.010 and speed 2, about 0.0233 s remain and the thread
    // sleeps about 0.0117 s.
    if (mPacedAt >= 0) {
        const double wait =
            (mPacedAt + 1.0 / ScreenRunner::FramesPerSecond - now) / OstrelLib::ProcessClock::Speed();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // Here now is still the time before the sleep. A frame on time advances by exactly 1/30 s, so
    // sleep errors do not add up; a late one (now 10.050 after 10.000) restarts from now, so later
    // frames do not rush to catch up.
    mPacedAt = std::max(now, mPacedAt + 1.0 / ScreenRunner::FramesPerSecond);
}

std::optional<Host::Vector3> ClientScreen::Target(const std::string& kind, const std::string& rest)
{
    // A running tank-ace run takes every target kind, before the battle kinds are even looked at.
    if (GetClientDozadiRid() != nullptr && mRunner != nullptr)
        return DozadiRidTarget(*mRunner, kind, rest);
    if (kind != "hand" && kind != "skill" && kind != "field" && kind != "entrance")
        return std::nullopt;
    // An online battle, else a local one (the tutorial's).
    const ClientBattleRoom* room = RunningBattleRoom();
    const Simulator* simulator = GetSimulator();
    // An online room hides the local simulator: if the room has no machine yet, the call fails
    // below even when a simulator has one.
    const BattleMachine* bm = room != nullptr ? room->BM() : simulator != nullptr ? simulator->BM() : nullptr;
    if (mRunner == nullptr || bm == nullptr)
        throw ScreenError("target \"" + kind + ":" + rest + "\": no battle runs");
    return BattleTarget(*mRunner, bm, kind, rest);
}

boost::json::object ClientScreen::Values() const
{
    boost::json::object values = LogoScreen::Values();
    // Lobby values replace boot values of the same key, and the keys set below replace both. The
    // cast gives null when no LobbyUI is up, so ValuesOf has to accept null.
    for (auto& [key, value] : LobbyScreen::ValuesOf(dynamic_cast<const LobbyUI*>(Lobby())))
        values[key] = value;
    const auto dialog = Host::AndroidBridge::OpenDialog();
    values["Dialog"] = dialog ? boost::json::value(dialog->title) : boost::json::value(nullptr);
    if (const LobbyMotion* motion = GetLobbyMotion())
        values["Queue"] = boost::json::object{{"Running", motion->Running()},
                                              {"Queued", static_cast<int64_t>(motion->QueuedCount())}};
    else
        values["Queue"] = nullptr;
    if (const YesNoPopupUI* popup = YesNoPopupUI::Top())
        values["Popup"] = boost::json::object{{"Title", popup->Title()}, {"Message", popup->Message()}};
    else
        values["Popup"] = nullptr;
    return values;
}

}  // namespace Torka
