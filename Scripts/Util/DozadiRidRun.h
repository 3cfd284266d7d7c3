// One tank-ace run of a signed-in headless client, played as a screen of the screen runner: it enters
// through the entry popup (the ace chosen in it; "EnterDozadiRid" with the ace's faction, the faction's
// open challenge and a medal cost, or after a watched ad), which applies the returned account and starts
// the tank-ace host, whose frames
// the runner steps on its hand-stepped clock. The battle is shown as a player sees it (the battle camera,
// the tank-ace HUD on the UI root), so that touches reach the HUD at their screen points, and drawn into the
// frame folder when the options name one (the frames only look on: what the run says is the same). It
// says "entered: ace=ID set=S seed=N", each "save: win-count=W" as the save goes out, each purchase of
// the upgrade shop ("upgrade: slot=N effect=ID mp=M", M the price paid), each skill command the HUD
// sends ("skill: slot=N pos=(X,Y) dir=D mark=K entrance=E"), the battle's "TICK HASH" / "TICK DIGEST"
// lines every 10th tick, and at the end "result: rounds=R ace=alive|destroyed ticks=T". The result screen
// is left by its "Close" once its clip has ended and the account is known, as a player leaves it.
#pragma once

#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Util/HeadlessClient.h"
#include "Scripts/Util/ScreenRunner.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

class ClientDozadiRid;
class DozadiRidRobot;
struct ArcadePlayerData;

struct DozadiRidRunOptions
{
    std::string Ace;              // the ArcadePlayerData id
    std::optional<int32_t> Cost;  // the medal cost sent; none: the challenge's first listed cost
    bool Ad = false;              // enter as after a watched ad
    int32_t Seed = 1;             // seeds the shared generator before the run starts
    bool Hashes = false;          // "TICK HASH" every 10th tick
    bool Digests = false;         // "TICK DIGEST" every 10th tick
    bool AI = false;              // the tank-ace robot plays the run by its touches
    // The run drawn as the player sees it: Dir empty, nothing is written; the size is the runner's.
    BattleFrames::Options Frames;
};

class DozadiRidRun : public IScreen
{
public:
    // The match screens it installs (the previous ones come back when it ends) record the run's result.
    DozadiRidRun(DozadiRidRunOptions options, HeadlessSay say);
    ~DozadiRidRun() override;
    DozadiRidRun(const DozadiRidRun&) = delete;
    DozadiRidRun& operator=(const DozadiRidRun&) = delete;

    // Checks the ace and sends the entry; its reply starts the run in the next frame. A ScreenError names
    // an unknown ace or an account without the ace's card.
    void Open(ScreenRunner& runner) override;
    // The entry was refused, the result screen was reached, or the host went away without a result.
    bool Ended() const override;
    // {"running", "round", "tick", "set"} of the run while it runs.
    boost::json::object Values() const override;
    // "field:X,Y": that field position (inside the touch field, -12.8 < X < 12.8, -23.8 < Y < 23.8)
    // through the battle camera; "entrance:N" as on the battle screen; "upgrade:N": the upgrade shop's
    // slot N (0 to 3). A ScreenError names a point off the field, a slot outside 0..3 or a HUD not shown.
    std::optional<Host::Vector3> Target(const std::string& kind, const std::string& rest) override;
    // The frames' work after each frame, then the robot's touches.
    void AfterFrame() override;

    // After the end: the frames of the return to the lobby, until the host is cleared (a few seconds at
    // most); then the result line. The exit code: 0 for a result, 1 for a refused entry (its E_Challenge
    // name, or the client-side error, said) or a run without a result.
    int Finish();

private:
    class ResultScreens;
    class SayingInput;
    // After the entry's answer: the host the popup started, or the reason none was.
    void OnEntered();
    void OnRefused(int32_t code);
    // The saying input uninstalled (when it is the installed one) and dropped.
    void ForgetInput();

    DozadiRidRunOptions mOptions;
    HeadlessSay mSay;
    ScreenRunner* mRunner = nullptr;
    std::shared_ptr<IMatchScreens> mPreviousScreens;
    std::shared_ptr<ResultScreens> mScreens;
    std::shared_ptr<const ArcadePlayerData> mAce;
    Faction mFaction = Faction::none;
    std::string mChallengeId;
    uint64_t mSendingToken = 0;
    uint64_t mAnsweredToken = 0;
    bool mAnswered = false;  // the entry was answered; the host is looked for after the frame
    bool mRefused = false;
    bool mStarted = false;
    ClientDozadiRid* mHost = nullptr;
    std::unique_ptr<BattleFrames> mFrames;
    std::unique_ptr<DozadiRidRobot> mRobot;
    std::unique_ptr<SayingInput> mInput;  // installed over the host's while the host lives
    uint64_t mPurchaseToken = 0;
};

}  // namespace Torka
