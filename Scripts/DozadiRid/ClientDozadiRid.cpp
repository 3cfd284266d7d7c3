#include "Scripts/DozadiRid/ClientDozadiRid.h"

#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"

#include <cmath>
#include <stdexcept>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::LRandom;

namespace {

constexpr const char* PlayStyle = "DozadiRid";
constexpr const char* AIName = "DozadiRidAI";

// The scene object of the application context, made on first use.
Host::SceneObject& ContextObject()
{
    Host::Scene& scene = Host::World::Current().GetScene();
    if (Host::SceneObject* found = scene.Find("ApplicationContext"))
        return *found;
    return scene.CreateObject("ApplicationContext");
}

}  // namespace

void ClientDozadiRid::InputHost::UseSkill(int32_t deckIndex, DVector2 pos, fixangle dir, ActorComp* actor,
                                          int32_t entranceIndex)
{
    mClientDozadiRid->UseSkill(mPlayer, deckIndex, pos, dir, actor, entranceIndex);
}

// ---- creation ----

ClientDozadiRid* ClientDozadiRid::StartDozadiRid(std::shared_ptr<const ArcadePlayerData> arcadePlayerData,
                                                 int32_t level, Faction faction,
                                                 const std::string& challengeId, bool isAd)
{
    ClientDozadiRid* host = CreateDozadiRid();
    if (!host)
        return nullptr;
    // A set-up that fails (no ace, data the machine refuses) starts no run and leaves no host behind.
    try {
        host->Init(std::move(arcadePlayerData), level, faction, challengeId, isAd);
    } catch (...) {
        host->Clear();
        throw;
    }
    return host;
}

ClientDozadiRid* ClientDozadiRid::CreateDozadiRid()
{
    // No run while match-making is entered, an online battle room exists or a host exists.
    const bool matchEntered = Simulator::IsMatchEnteredHook() && Simulator::IsMatchEnteredHook()();
    const bool onlineRoom = Simulator::HasOnlineBattleRoomHook() && Simulator::HasOnlineBattleRoomHook()();
    if (matchEntered || onlineRoom || GetClientDozadiRid())
        return nullptr;
    ClientDozadiRid& host = ContextObject().AddComponent<ClientDozadiRid>();
    SetClientDozadiRid(&host);
    MatchUIHandler::ClearDozadiRidHook() = [] {
        if (ClientDozadiRid* current = GetClientDozadiRid())
            current->Clear();
    };
    return &host;
}

ClientDozadiRid::ClientDozadiRid(const ClientDozadiRid& other) : Cloneable(other) {}

ClientDozadiRid::~ClientDozadiRid()
{
    // The manager's routines and the renderer go before the machine they point at.
    mDozadiRidManager.reset();
    if (GetClientDozadiRid() == this) {
        SetClientDozadiRid(nullptr);
        if (GetBattleInput() == mInput.get())
            SetBattleInput(nullptr);
    }
}

// ---- set-up ----

void ClientDozadiRid::Init(std::shared_ptr<const ArcadePlayerData> playerData, int32_t playerLevel,
                           Faction faction, const std::string& challengeId, bool isAd)
{
    if (!playerData)
        throw std::invalid_argument("ClientDozadiRid: no ace is given");
    // The run's own generator, seeded once from the shared one so that no other draw moves the run's;
    // the two draws are taken in sequence (a call's arguments have no order).
    const auto first = static_cast<uint64_t>(LRandom::RandInt());
    const auto second = static_cast<uint64_t>(LRandom::RandInt());
    mRandom.Seed(first, second);
    mGameData = GetGameData();
    mPlayerData = std::move(playerData);
    mPlayerLevel = playerLevel;
    mChallengeId = challengeId;
    mCurrFaction = faction;
    mMatchInfo = CreateMatchInfo(challengeId);
    SetUpBattleMachine(mMatchInfo, 0, isAd);
    mInput = std::make_unique<InputHost>(this, mPlayer);
    SetBattleInput(mInput.get());
    const char* title = "Challenge.DozadiRidIndex.MainTitle";
    MatchUIHandler::EnterBattle(String() != nullptr ? String()->Get(title) : std::string(title), true);
    Preload();
}

MatchInfoData ClientDozadiRid::CreateMatchInfo(const std::string& challengeId)
{
    MatchInfoData info;
    info.RandSeed = mRandom.RandInt();
    // The arena of the lobby's current faction (the run's faction without a lobby).
    Faction lobbyFaction = Lobby() != nullptr ? Lobby()->CurrentFaction() : Faction::none;
    if (lobbyFaction == Faction::none)
        lobbyFaction = mCurrFaction;
    if (const auto& account = GetAccount())
        if (const AccountFaction* factData = account->GetFactionData(lobbyFaction))
            info.ArenaNum = factData->ArenaNum;
    info.Setting = BattleRoomSetting::MakeChallengeDozadiRid(challengeId);
    MatchInfoData::Player user = GetUserPlayer();
    info.Players.push_back(user);
    info.Players.push_back(GetAIPlayer(user));
    return info;
}

MatchInfoData::Player ClientDozadiRid::GetUserPlayer()
{
    // The lobby's entry as it stands: the deck as stored, the faction's own skins, no pass.
    return Simulator::ReadLobbyUser(mGameData ? mGameData->BattleDatasheet.get() : nullptr, {}).Player;
}

MatchInfoData::Player ClientDozadiRid::GetAIPlayer(const MatchInfoData::Player& player)
{
    MatchInfoData::Player ai;
    ai.UserName = AIName;
    ai.CorpsName = AIName;
    ai.FactionLevel = player.FactionLevel;
    ai.SkillScore = std::max(player.SkillScore + mRandom.RandInt(-30, 30), 1);
    ai.HaveTorkaPass = false;
    // The opponent of the user's commander (of the run's faction when the deck names none); it plays no
    // card, the run manager deploys the enemies in its name.
    Faction userFaction =
        player.DeckData && player.DeckData->CmdrData ? player.DeckData->CmdrData->faction : Faction::none;
    if (userFaction == Faction::none)
        userFaction = mCurrFaction;
    ai.DeckData = std::make_shared<RunningDeckData>();
    ai.DeckData->CmdrData = BattleUtil::FirstCategory(BattleExtension::OpponentFaction(userFaction));
    return ai;
}

void ClientDozadiRid::SetUpBattleMachine(const MatchInfoData& matchInfo, int32_t playerIndex, bool isAd)
{
    if (!mGameData || !mGameData->BattleDatasheet)
        throw std::runtime_error("ClientDozadiRid: no battle datasheet is loaded");
    mBM = std::make_unique<BattleMachine>(mGameData->BattleDatasheet, mGameData);
    // Before the players exist: their commander skills are the ace's.
    mBM->SetDozadiRidMode(mPlayerData);
    mBM->SetMatchInfo(matchInfo);
    mBM->SetPlayStyle(PlayStyle);
    if (!mBM->StyleData())
        throw std::runtime_error(std::string("ClientDozadiRid: the datasheet has no BattlePlayStyle \"") +
                                 PlayStyle + "\"");
    mPlayer = mBM->GetPlayer(playerIndex);
    // The client renderer of the program's factory (the one it shows), else one of the run's own.
    if (const auto& factory = Simulator::GetRendererFactory())
        mRendererImpl = factory(*mBM);
    mRenderer = dynamic_cast<ClientBattleRenderer*>(mRendererImpl.get());
    if (!mRenderer) {
        auto own = std::make_unique<ClientBattleRenderer>(mBM.get());
        mRenderer = own.get();
        mRendererImpl = std::move(own);
    }
    mBM->SetRenderer(mRenderer);
    mRenderer->SetPlayer(mPlayer);
    mRenderer->SetDozadiRidMode(true);
    mView = BattleView{};
    mView.DozadiRid = true;
    mView.RoomSetting = matchInfo.Setting;
    mView.MapIndex = mRenderer->MapIndex();
    mView.MapVariation = mRenderer->MapVariation();
    BattleRoomSetting::Apply(*mBM, matchInfo.Setting, matchInfo.BattlePlayStyle);
    mDozadiRidManager = std::make_unique<DozadiRidManager>(mBM.get(), this);
    mDozadiRidManager->Init(mCurrFaction, mChallengeId, mPlayerData->id, mPlayerLevel, isAd);
}

void ClientDozadiRid::Preload()
{
    // The loading routine runs on the renderer's component, which can outlive a host cleared meanwhile.
    Host::Ref<ClientDozadiRid> self(this);
    mRenderer->Preload(
        [self](float value) {
            if (ClientDozadiRid* host = self.Get())
                host->OnPreloadProgress(value);
        },
        [self] {
            if (ClientDozadiRid* host = self.Get())
                host->OnPreloadComplete();
        });
}

void ClientDozadiRid::OnPreloadProgress(float value)
{
    MatchUIHandler::LoadingBattle(value);
}

void ClientDozadiRid::OnPreloadComplete()
{
    mTime = -1.0f;
    if (IMatchScreens* screens = MatchUIHandler::Screens())
        screens->UnblockUI();
    StartBattle();
}

void ClientDozadiRid::StartBattle()
{
    mGameStarted = true;
    mBM->StartBattle();
    MatchUIHandler::StartBattle(mView, mPlayer, false);
}

// ---- commands ----

void ClientDozadiRid::UseSkill(BattlePlayer* player, int32_t deckIndex, DVector2 pos, fixangle dir,
                               ActorComp* actor, int32_t entranceIndex)
{
    CmdData cmd;
    cmd.IsSkill = true;
    cmd.PlayerIndex = player ? player->Index() : 0;
    cmd.ItemIndex = deckIndex;
    cmd.TargetPos = pos;
    cmd.MarkActorIndex = actor ? actor->FieldKey : 0;
    cmd.EntranceIndex = entranceIndex;
    cmd.Dir = dir;
    cmd.ExtData = 0;
    mQueuedCommands.Add(mTick + 10, cmd);
}

const std::vector<CmdData>& ClientDozadiRid::GetQueuedCommands()
{
    mTempCmds.clear();
    mQueuedCommands.EqualRange(mTick, mTempCmds);
    return mTempCmds;
}

// ---- running ----

void ClientDozadiRid::OnUpdate()
{
    if (!mGameStarted)
        return;
    // The scaled frame time: the time base stands still at time scale 0.
    mTime += GetWorld().DeltaTime();
    Tick(static_cast<int32_t>(std::floor(mTime * 10)));
}

void ClientDozadiRid::Tick(int32_t nowTick)
{
    while (mTick < nowTick) {
        ++mTick;
        mBM->Tick(mTick, GetQueuedCommands());
        if (mOnTick)
            mOnTick(mTick);
        if (mBM->Finished()) {
            // The battle ended during the tick (by the machine itself or a result handed over): the rest
            // of the frame's ticks do not run. A battle the machine ended itself is over for the run too:
            // the manager's last tick, then its game over, which saves and hands over the one result.
            if (!mFinished) {
                OnGameFinish();
                TickManager();
                if (mDozadiRidManager)
                    mDozadiRidManager->GameOver();
            }
            return;
        }
    }
    TickManager();
}

void ClientDozadiRid::TickManager()
{
    if (!mDozadiRidManager)
        return;
    ++mManagerTicks;
    mDozadiRidManager->Tick();
}

void ClientDozadiRid::Finish(const BattleResult& result)
{
    if (mFinished)
        return;
    mFinished = true;
    if (mBM && !mBM->Finished())
        mBM->FinishBattle();
    mGameStarted = false;
    ReleasePause();
    if (!mEndShown) {
        mEndShown = true;
        MatchUIHandler::FinishBattle(mView);
    }
    MatchUIHandler::ResultBattle(mView, mPlayer, result, nullptr);
}

void ClientDozadiRid::OnGameFinish()
{
    mGameStarted = false;
    ReleasePause();
    if (!mEndShown) {
        mEndShown = true;
        MatchUIHandler::FinishBattle(mView);
    }
    if (IMatchScreens* screens = MatchUIHandler::Screens())
        screens->CancelYesNoPopup();
}

void ClientDozadiRid::Pause(bool isPause)
{
    mGamePaused = isPause;
    GetWorld().SetTimeScale(isPause && mGameStarted ? 0.0f : 1.0f);
}

void ClientDozadiRid::TogglePause()
{
    mGamePaused = !mGamePaused;
    UpdateTimeScale();
}

void ClientDozadiRid::UpdateTimeScale()
{
    GetWorld().SetTimeScale(mGameStarted && mGamePaused ? 0.0f : 1.0f);
}

void ClientDozadiRid::ReleasePause()
{
    // A run that ends or goes while paused leaves the world at its normal speed.
    if (mGamePaused)
        UpdateTimeScale();
}

void ClientDozadiRid::Clear()
{
    mGameStarted = false;
    ReleasePause();
    if (mBM)
        mBM->Clear();
    if (GetClientDozadiRid() == this) {
        SetClientDozadiRid(nullptr);
        SetBattleInput(nullptr);
    }
    Owner().RemoveComponents<ClientDozadiRid>();
}

}  // namespace Torka
