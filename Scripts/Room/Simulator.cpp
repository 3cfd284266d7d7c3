/*
 * Runs a battle on this machine alone: against an AI, between AIs, as a tutorial, as team play or
 * from a replay. A Start function creates the one registered simulator, whose Init builds the
 * match info and the BattleMachine, installs the battle input and preloads; the end of the preload
 * starts the battle. From then on OnUpdate turns elapsed time into ticks, and Tick lets the AIs
 * act, takes the commands due from mQueuedCommands and steps the machine. Live commands reach that
 * queue through Queue, which also records them, while a replay fills it completely before the
 * first tick. Once the machine has finished, the result screen follows.
 */
#include "Scripts/Room/Simulator.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CmdDataWriter.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"

#include <cmath>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::LRandom;

namespace {

// A static inside the function exists from its first use, so a factory can be set from any
// start-up code regardless of initialisation order. It starts empty, and Init tests for that.
Simulator::ToolsFactory& ToolsFactorySlot()
{
    static Simulator::ToolsFactory factory;
    return factory;
}

Simulator::RendererFactory& FactorySlot()
{
    static Simulator::RendererFactory factory;
    return factory;
}

// The scene object of the application context, made on first use.
Host::SceneObject& ContextObject()
{
    Host::Scene& scene = Host::World::Current().GetScene();
    if (Host::SceneObject* found = scene.Find("ApplicationContext"))
        return *found;
    return scene.CreateObject("ApplicationContext");
}

Faction DeckFaction(const MatchInfoData::Player& player)
{
    // A player without a deck or a commander yields Faction::none, so callers need no null checks
    // of their own.
    return player.DeckData && player.DeckData->CmdrData ? player.DeckData->CmdrData->faction : Faction::none;
}

}  // namespace

// ---- hosts ----

void Simulator::InputHost::UseCard(int32_t deckIndex, DVector2 pos, fixangle dir, ActorComp* markActor,
                                   int32_t entranceIndex, int32_t extData)
{
    // The battle input interface has no player argument. Each host adds the player it was made
    // for, which lets the user and several AIs feed the same simulator.
    mSimulator->UseCard(mPlayer, deckIndex, pos, dir, markActor, entranceIndex, extData);
}

void Simulator::InputHost::UseSkill(int32_t deckIndex, DVector2 pos, fixangle dir, ActorComp* actor,
                                    int32_t entranceIndex)
{
    mSimulator->UseSkill(mPlayer, deckIndex, pos, dir, actor, entranceIndex);
}

void Simulator::InputHost::SendEmoticon(int32_t emoticon)
{
    mSimulator->SendEmoticon(mPlayer, emoticon);
}

// ---- creation ----

void Simulator::SetToolsFactory(ToolsFactory factory)
{
    ToolsFactorySlot() = std::move(factory);
}

void Simulator::SetRendererFactory(RendererFactory factory)
{
    // Read when a battle is set up, so a change here does not affect the renderer of a battle
    // already running.
    FactorySlot() = std::move(factory);
}

const Simulator::RendererFactory& Simulator::GetRendererFactory()
{
    return FactorySlot();
}

// The seed comes from the caller, so the same decks and seed give the same match info. The battle
// datasheet must be loaded, as it is dereferenced for each deck.
MatchInfoData Simulator::AIDeckMatchInfo(const TorkaGameData& gameData,
                                         const std::vector<std::shared_ptr<const AIDeckData>>& decks,
                                         int32_t randSeed)
{
    MatchInfoData info;
    info.RandSeed = randSeed;
    info.ArenaNum = ArenaType::arena_0;
    for (const auto& deck : decks) {
        MatchInfoData::Player player;
        player.UserName = deck->name;
        player.FactionLevel = deck->factionLevel;
        const MinMaxRange& range = deck->matchRankPointRange;
        // The middle of the deck's rank range, rounded down for positive values: 1000 and 1401
        // give 1200. The sum is taken in 64 bits so that two large bounds cannot overflow it.
        player.SkillScore = static_cast<int32_t>((int64_t(range.min) + range.max) / 2);
        player.HaveTorkaPass = false;
        player.DeckData = BattleUtil::RunningDeckFromAIData(*deck, *gameData.BattleDatasheet);
        info.Players.push_back(std::move(player));
    }
    if (decks.size() > 2)
        info.Setting = BattleRoomSetting::MakeTeamPlay();
    return info;
}

// Handed out by reference so that a caller can install its check by assignment. While the hook is
// empty, CreateSimulator takes the answer as no.
std::function<bool()>& Simulator::IsMatchEnteredHook()
{
    static std::function<bool()> hook;
    return hook;
}

std::function<bool()>& Simulator::HasOnlineBattleRoomHook()
{
    static std::function<bool()> hook;
    return hook;
}

// Only the base is copied. The machine, hosts and AIs belong to the original and point at each
// other, so a copy starts without a battle.
Simulator::Simulator(const Simulator& other) : Cloneable(other) {}

Simulator::~Simulator()
{
    // The AIs hold raw pointers to the hosts, the machine and the players, so they go first, while
    // all of those still exist.
    mAIList.clear();
    // A simulator that is not the registered one, such as a copy, must not unregister the running
    // one or take its input away.
    if (GetSimulator() == this) {
        SetSimulator(nullptr);
        SetBattleInput(nullptr);
    }
}

Simulator* Simulator::CreateSimulator()
{
    // No local battle while match-making is entered, an online battle room exists or a simulator exists.
    const bool matchEntered = IsMatchEnteredHook() && IsMatchEnteredHook()();
    const bool onlineRoom = HasOnlineBattleRoomHook() && HasOnlineBattleRoomHook()();
    if (matchEntered || onlineRoom || GetSimulator())
        return nullptr;
    Simulator& simulator = ContextObject().AddComponent<Simulator>();
    // Registered before any set-up, so a second Start call is refused even while the first battle
    // is still preloading.
    SetSimulator(&simulator);
    return &simulator;
}

// Returns null when a simulator may not be created; an exception from the set-up passes through to
// the caller. As with the other Start functions, the battle may already be running on return,
// because a preload with nothing to load ends at once.
Simulator* Simulator::StartDevTest(std::shared_ptr<const AIDeckData> aiData)
{
    Simulator* s = CreateSimulator();
    if (s)
        s->InitOrClear(RunMode::DevTest, std::move(aiData), {}, nullptr, 0, ReplayViewType::ReplayNormal, {});
    return s;
}

Simulator* Simulator::StartTraining(std::shared_ptr<const AIDeckData> aiData)
{
    Simulator* s = CreateSimulator();
    if (s)
        s->InitOrClear(RunMode::Training, std::move(aiData), {}, nullptr, 0, ReplayViewType::ReplayNormal,
                       {});
    return s;
}

Simulator* Simulator::StartTutorial(const std::string& playStyle)
{
    Simulator* s = CreateSimulator();
    if (s)
        s->InitOrClear(RunMode::Tutorial, nullptr, playStyle, nullptr, 0, ReplayViewType::ReplayNormal, {});
    return s;
}

Simulator* Simulator::StartReplay(std::shared_ptr<const ReplayData> replayData, int32_t relavantPlayerIndex,
                                  ReplayViewType viewType, std::function<void()> onLoadComplete)
{
    Simulator* s = CreateSimulator();
    if (s)
        s->InitOrClear(RunMode::Replay, nullptr, {}, std::move(replayData), relavantPlayerIndex, viewType,
                       std::move(onLoadComplete));
    return s;
}

Simulator* Simulator::StartTeamPlay()
{
    Simulator* s = CreateSimulator();
    if (s)
        s->InitOrClear(RunMode::TeamPlay, nullptr, {}, nullptr, 0, ReplayViewType::ReplayNormal, {});
    return s;
}

Simulator* Simulator::StartAIBattle(std::shared_ptr<const AIDeckData> blueDeck,
                                    std::shared_ptr<const AIDeckData> redDeck)
{
    Simulator* s = CreateSimulator();
    if (s) {
        // Both decks must be in place before InitOrClear: CreateMatchInfo reads them to build the
        // two players, and CreateAI gives player 0 an AI only when mBlueAIDeck is set.
        s->mBlueAIDeck = std::move(blueDeck);
        s->mRedAIDeck = std::move(redDeck);
        s->InitOrClear(RunMode::DevTest, s->mRedAIDeck, {}, nullptr, 0, ReplayViewType::ReplayNormal, {});
    }
    return s;
}

// ---- set-up ----

void Simulator::InitOrClear(RunMode runMode, std::shared_ptr<const AIDeckData> aiData,
                            const std::string& playStyle, std::shared_ptr<const ReplayData> replayData,
                            int32_t replayViewer, ReplayViewType viewType,
                            std::function<void()> onLoadComplete)
{
    // A set-up that fails (a replay whose frame stream is cut off, data the machine refuses) starts no
    // battle and leaves no simulator behind.
    try {
        Init(runMode, std::move(aiData), playStyle, std::move(replayData), replayViewer, viewType,
             std::move(onLoadComplete));
    } catch (...) {
        // Clear takes this component off its owner, so after it no member may be used; the
        // exception is simply passed on.
        Clear();
        throw;
    }
}

void Simulator::Init(RunMode runMode, std::shared_ptr<const AIDeckData> aiData, const std::string& playStyle,
                     std::shared_ptr<const ReplayData> replayData, int32_t replayViewer,
                     ReplayViewType viewType, std::function<void()> onLoadComplete)
{
    mGameData = GetGameData();
    // Set ahead of the rest, because the match info, the machine set-up and the renderer all ask
    // which mode is running.
    mRunMode = runMode;
    mTools.reset();
    // A battle between AIs runs as DevTest and therefore gets the tools too. The reset drops those
    // of an earlier set-up when the mode has none.
    if ((runMode == RunMode::DevTest || runMode == RunMode::TeamPlay) && ToolsFactorySlot())
        mTools = ToolsFactorySlot()(*this);
    if (replayData)
        SetReplayMode(*replayData, replayViewer, true, viewType);
    else
        SetPlayableMode(std::move(aiData), playStyle);
    // Moved into the member only now, as SetReplayMode above still reads the data through the
    // parameter.
    mReplayData = std::move(replayData);
    // Must be stored before Preload, which can run OnPreloadComplete, and with it this callback,
    // before it returns.
    mOnLoadComplete = std::move(onLoadComplete);
    MatchUIHandler::EnterBattle(IsReplayMode() ? " " : "", false);
    Preload();
}

void Simulator::SetPlayableMode(std::shared_ptr<const AIDeckData> aiData, const std::string& playStyle)
{
    mMatchInfo = CreateMatchInfo(playStyle, std::move(aiData), true);
    SetupBattleMachine(mMatchInfo, 0, true);
    // Comes after SetupBattleMachine, which sets mPlayer from the new machine; an earlier host
    // would be tied to no player or to an old one.
    mInput = std::make_unique<InputHost>(this, mPlayer);
    SetBattleInput(mInput.get());
}

MatchInfoData Simulator::CreateMatchInfo(const std::string& playStyle,
                                         std::shared_ptr<const AIDeckData> aiData, bool playerIsBlue)
{
    MatchInfoData info;
    // A tutorial uses a fixed seed so that its random draws repeat from one run to the next; other
    // battles draw a new seed.
    info.RandSeed = IsTutorialMode() ? 0 : LRandom::RandInt();
    info.ArenaNum = ArenaType::arena_0;
    info.BattlePlayStyle = playStyle;
    // AI versus AI: the blue player is an AI deck too, made as GetAIPlayer makes an opponent.
    MatchInfoData::Player user;
    if (mBlueAIDeck) {
        const MinMaxRange& range = mBlueAIDeck->matchRankPointRange;
        user.FactionLevel = mBlueAIDeck->factionLevel;
        user = GetAIPlayer(mBlueAIDeck, user, false, {});
        // Name and score have to be set after GetAIPlayer, which returns a completely new player
        // with a generated name and a randomly shifted score.
        user.UserName = mBlueAIDeck->name;
        user.SkillScore = static_cast<int32_t>((int64_t(range.min) + range.max) / 2);
    } else {
        user = GetUserPlayer();
    }
    info.Players.push_back(user);
    if (!IsTeamPlayMode()) {
        MatchInfoData::Player ai = GetAIPlayer(aiData, user, false, {});
        // Only a battle between AIs shows the deck's own name and middle score; otherwise the
        // opponent keeps the name and score GetAIPlayer gave it.
        if (mRedAIDeck) {
            ai.UserName = mRedAIDeck->name;
            const MinMaxRange& range = mRedAIDeck->matchRankPointRange;
            ai.SkillScore = static_cast<int32_t>((int64_t(range.min) + range.max) / 2);
        }
        info.Players.push_back(ai);
        if (!playerIsBlue)
            std::swap(info.Players[0], info.Players[1]);
    } else {
        // The order is the user, the friend, then two opponents. For a user named Ann they are
        // Ann_Friend, Ann_AI and Ann_AI2, the postfix keeping the opponents' names apart.
        // playerIsBlue has no effect in team play.
        info.Players.push_back(GetAIPlayer(nullptr, user, true, {}));
        info.Players.push_back(GetAIPlayer(nullptr, user, false, {}));
        info.Players.push_back(GetAIPlayer(nullptr, user, false, "2"));
        info.Setting = BattleRoomSetting::MakeTeamPlay();
    }
    return info;
}

Simulator::LobbyUser
Simulator::ReadLobbyUser(const BattleDatasheet* sheet,
                         const std::function<void(const AccountFaction&, DeckData&)>& adjustDeck)
{
    // Each early return hands back what has been filled in so far. FactData stays unset without a
    // faction, and Ally stays unset without a stored deck, so callers must test both.
    LobbyUser user;
    MatchInfoData::Player& player = user.Player;
    IMatchScreens* screens = MatchUIHandler::Screens();
    player.UserName = screens ? screens->LobbyUserName() : std::string();
    player.CorpsName = screens ? screens->LobbyCorpsName() : std::string();
    // An empty deck goes in first, so that the early returns below still leave a deck object that
    // can be dereferenced.
    player.DeckData = std::make_shared<RunningDeckData>();
    const std::shared_ptr<struct Account>& account = Torka::GetAccount();
    if (!account || !sheet)
        return user;
    // The commander and preset chosen on this device.
    const std::string category = AccountExt::GetCmdrCategory(*account);
    const int32_t preset = AccountExt::GetCurrentPreset(*account);
    const AccountFaction* faction = account->GetFactionData(category);
    if (!faction)
        return user;
    user.FactData = faction;
    player.FactionLevel = faction->FactionLevel.Level;
    player.SkillScore = faction->SkillScore;
    const std::shared_ptr<DeckData> stored = faction->GetDeck(category, preset);
    if (!stored)
        return user;
    DeckData deck = *stored;
    // The adjustment comes before the conversion, since the running deck is built from the
    // adjusted card ids.
    if (adjustDeck)
        adjustDeck(*faction, deck);
    user.Ally = account->GetAllyFactionData(faction->Faction);
    player.DeckData = DeckDataSerializer::WriteAndRead(*sheet, *faction, deck, user.Ally,
                                                       account->GetSharedCardUnitFactions(faction->Faction));
    if (faction->SkinInven)
        for (const auto& [skin, active] : faction->SkinInven->Skins)
            if (active == SkinInven::Active)
                player.SkinList.push_back(skin);
    return user;
}

MatchInfoData::Player Simulator::GetUserPlayer()
{
    // The ace card goes in under its ace id when the faction has opened aces and owns it as one.
    LobbyUser user =
        ReadLobbyUser(mGameData ? mGameData->BattleDatasheet.get() : nullptr,
                      [](const AccountFaction& faction, DeckData& deck) {
                          // Only the first card of the deck can be the ace. Its id gets the suffix
                          // before the deck is converted, so that an id such as X is looked up as
                          // X_Ace.
                          if (deck.Cards && !deck.Cards->empty() && BattleUtil::IsAceOpened(&faction) &&
                              faction.AceInfo.CheckAceCard(deck.Cards->front()))
                              deck.Cards->front() += "_Ace";
                      });
    MatchInfoData::Player& player = user.Player;
    if (user.FactData)
        player.HaveTorkaPass = user.FactData->HaveTorkaPass();
    // A tutorial battle deals the deck in the order its phase scripts.
    if (IMatchScreens* screens = MatchUIHandler::Screens(); IsTutorialMode() && screens && player.DeckData)
        screens->TutorialShuffleDeck(player.DeckData->Cards, player.DeckData->CardLevels);
    // The ally's card (the deck's last) shows in the ally's active skin.
    const AccountFaction* ally = user.Ally;
    // Without an ally, a skin inventory or a last card nothing is added; a skin of 0 means that no
    // skin is active for the card.
    if (ally && ally->SkinInven && !player.DeckData->Cards.empty() && player.DeckData->Cards.back())
        if (const int32_t skin = ally->SkinInven->GetActiveSkin(player.DeckData->Cards.back()->id); skin != 0)
            player.SkinList.push_back(skin);
    return player;
}

MatchInfoData::Player Simulator::GetAIPlayer(std::shared_ptr<const AIDeckData> aiData,
                                             const MatchInfoData::Player& player, bool friendlyAI,
                                             const std::string& namePostfix)
{
    // Opponents and team mates are both built here, with the user as the model for name, level,
    // score and faction. The deck passed in is used as it is, except in team play, which picks its
    // own.
    MatchInfoData::Player ai;
    const Faction userFaction = DeckFaction(player);
    std::shared_ptr<const TutorialBattleAiData> tutorialAi;
    if (IsTutorialMode() && mGameData) {
        // The tutorial opponent depends on the user's faction, whose name is the key. If there is
        // no entry, the name and corps stay empty but the battle can still be set up.
        const auto found = mGameData->TutorialBattleAiData.find(
            std::string(OstrelLib::LEnum<Faction>::NameOf(userFaction).value_or("")));
        if (found != mGameData->TutorialBattleAiData.end())
            tutorialAi = found->second;
    }
    // The training opponent's name and corps are texts of the string table.
    const auto text = [](const std::string& id) { return String() != nullptr ? String()->Get(id) : id; };
    if (IsTrainingMode())
        ai.UserName = text("Tutorial.Enemy.Name");
    else if (IsTutorialMode())
        ai.UserName = tutorialAi ? text(tutorialAi->aiName) : std::string();
    else
        ai.UserName = player.UserName + (friendlyAI ? "_Friend" : "_AI");
    ai.UserName += namePostfix;
    if (IsTrainingMode())
        ai.CorpsName = text("Tutorial.Enemy.CorpsName");
    else if (IsTutorialMode())
        ai.CorpsName = tutorialAi ? text(tutorialAi->aiCorpsName) : std::string();
    // Read before team play picks a deck further down. Team-play AIs are created with a null deck,
    // so they take the user's level and not the level of the picked deck.
    ai.FactionLevel = aiData ? aiData->factionLevel : player.FactionLevel;
    // Shifted a little around the user's score and never below 1: a score of 20 with a draw of -25
    // gives -5, which becomes 1.
    ai.SkillScore = std::max(player.SkillScore + LRandom::RandInt(-30, 30), 1);
    ai.HaveTorkaPass = false;
    if (IsTeamPlayMode()) {
        const Faction faction = friendlyAI ? BattleExtension::RandomFriendly(userFaction)
                                           : BattleExtension::RandomOpponent(userFaction);
        // The deck is drawn from those that suit the new score and a faction friendly or opposed
        // to the user's. An empty list leaves no deck and leads to the fallback below.
        const auto list = BattleUtil::GetAIListForScore(faction, ai.SkillScore);
        aiData = list.empty()
                     ? nullptr
                     : list[static_cast<std::size_t>(LRandom::RandIndex(static_cast<int32_t>(list.size())))];
    }
    const BattleDatasheet* sheet = mGameData ? mGameData->BattleDatasheet.get() : nullptr;
    if (aiData && sheet) {
        ai.DeckData = BattleUtil::RunningDeckFromAIData(*aiData, *sheet);
    } else {
        // The fallback is a deck with a commander but no cards. CreateAI skips players whose deck
        // has no cards, so this one is present without acting.
        ai.DeckData = std::make_shared<RunningDeckData>();
        ai.DeckData->CmdrData = BattleUtil::FirstCategory(BattleExtension::OpponentFaction(userFaction));
    }
    return ai;
}

void Simulator::SetReplayMode(const ReplayData& replayData, int32_t replayViewer, bool useRenderer,
                              ReplayViewType viewType)
{
    mReplayViewType = viewType;
    // A copy, so the change to the players below leaves the replay's own match info untouched.
    mMatchInfo = replayData.MatchInfo;
    for (auto& player : mMatchInfo.Players)
        player.HaveTorkaPass = false;
    SetupBattleMachine(mMatchInfo, replayViewer, useRenderer);
    // An InputHost would queue the viewer's own actions among the recorded commands.
    mInput = std::make_unique<NullHost>();
    SetBattleInput(mInput.get());
    // Without a frame stream the battle is still set up and simply runs without commands.
    if (replayData.FrameStartPos <= 0)
        return;
    std::vector<uint8_t> bytes(replayData.OriginalData.begin() + replayData.FrameStartPos,
                               replayData.OriginalData.end());
    OstrelLib::LBufferStream stream(bytes);
    while (stream.HaveData()) {
        const int32_t before = stream.Pos();
        // The received check answers false for every frame, so no record is dropped as a repeat.
        // The whole stream is decoded here, before the battle starts, and Tick later picks out the
        // commands by tick.
        BattleCommand::DispatchFrame(
            stream, mQueuedCommands, [](int32_t) { return false; }, [](bool, int32_t, int32_t) {});
        if (stream.Pos() == before)
            break;  // an issue number 0 ends the stream
    }
}

void Simulator::SetupBattleMachine(const MatchInfoData& matchInfo, int32_t playerIndex, bool useRenderer)
{
    // Checked before anything is built; the exception reaches InitOrClear, which removes the
    // simulator.
    if (!mGameData || !mGameData->BattleDatasheet)
        throw std::runtime_error("Simulator: no battle datasheet is loaded");
    mBM = std::make_unique<BattleMachine>(mGameData->BattleDatasheet, mGameData);
    mBM->SetMatchInfo(matchInfo);
    mBM->SetSimulationMode(true);
    mBM->SetTutorialMode(IsTutorialMode());
    DevCommand::ApplyTo(*mBM);
    // Fetched after SetMatchInfo, which tells the machine who is playing. In a replay the index
    // selects the player whose side is being viewed.
    mPlayer = mBM->GetPlayer(playerIndex);
    mView = BattleView{};
    if (useRenderer) {
        // The factory may be missing or return null, in which case the battle runs without drawing
        // and Preload uses the null renderer.
        if (FactorySlot())
            mRendererImpl = FactorySlot()(*mBM);
        if (mRendererImpl) {
            mBM->SetRenderer(mRendererImpl.get());
            mRendererImpl->SetReplayMode(IsReplayMode());
            mRendererImpl->SetPlayer(mPlayer);
        }
        mView.ReplayMode = IsReplayMode();
    }
    mView.RoomSetting = matchInfo.Setting;
    mView.TeamPlay = mBM->IsTeamPlayMode();
    BattleRoomSetting::Apply(*mBM, matchInfo.Setting, matchInfo.BattlePlayStyle);
    // The red bases of a tutorial battle spawn with the phase's effect.
    if (IMatchScreens* screens = MatchUIHandler::Screens(); IsTutorialMode() && screens)
        if (std::string effect = screens->TutorialBaseBuildingEffect(); !effect.empty())
            mBM->GetPlayTeam(BattleTeam::red)->SetBaseEffectId(std::move(effect));
}

void Simulator::Preload()
{
    // The renderer's preloader; without a renderer there is nothing to load and it ends at once.
    BattleRenderer* renderer = mRendererImpl ? mRendererImpl.get() : BattleRenderer::NullRenderer();
    // The completion callback holds a plain this pointer, so the simulator has to outlive a
    // preload that ends later.
    renderer->Preload([](float progress) { MatchUIHandler::LoadingBattle(progress); },
                      [this] { OnPreloadComplete(); });
}

void Simulator::OnPreloadComplete()
{
    // The clock starts one second below zero. At ten ticks a second this makes tick 0 due one
    // second of game time after the preload ends.
    mTime = -1.0f;
    if (IMatchScreens* screens = MatchUIHandler::Screens())
        screens->UnblockUI();
    // The battle is started before the callback runs, so whoever waits for the load finds it
    // already under way.
    StartBattle();
    if (mOnLoadComplete)
        mOnLoadComplete();
}

void Simulator::StartBattle()
{
    mGameStarted = true;
    mBM->StartBattle();
    CreateAI();
    MatchUIHandler::StartBattle(mView, mPlayer, false, IsTutorialMode());
    // Has to follow the setting of mGameStarted, since a replay's play speed applies only to a
    // started battle.
    UpdateTimeScale();
}

void Simulator::CreateAI()
{
    // A tutorial gets no AI player here, and the commands of a replay come from its stream; an AI
    // there would add commands that were never recorded.
    if (IsTutorialMode() || IsReplayMode())
        return;
    for (const auto& player : mBM->Players()) {
        // AI versus AI: player 0 plays by an AI too.
        if ((player.get() == mPlayer && !mBlueAIDeck) || player->CardDeck().CardCount() == 0)
            continue;
        player->SetAsAI();
        // The AI keeps a raw pointer to its host. As the hosts are held by unique_ptr, their
        // addresses stay the same when the vector grows.
        mHosts.push_back(std::make_unique<InputHost>(this, player.get()));
        mAIList.push_back(std::make_unique<ZetagoAI>(0, mHosts.back().get(), mBM.get(), player.get()));
    }
}

// ---- commands ----

void Simulator::Queue(int32_t tick, const CmdData& cmd)
{
    // The command runs as the wire carries it, so that the recorded frames replay what ran. The frame
    // stream holds no issue tick below 0 and no issue number 0 (player 0 at tick 0): a command given in
    // the first second or then is recorded at the first tick the stream holds for its player, and runs
    // where its replay runs it, that tick's delay later.
    CmdData wire = cmd;
    // Keeps the low four bits, as the record does: an entrance index of 17 becomes 1.
    wire.EntranceIndex &= 15;
    // The tick passed in is the one the command should run at, and the record holds the tick it
    // was given at. Given at tick 37 it arrives as 47, is recorded at 37 in frame 7 and runs at
    // 47. Given at tick -4 it is recorded at 1 for player 0 and runs at 11; for another player it
    // is recorded at 0 and runs at 10.
    const int32_t recordTick = std::max(tick - Const::CommandDelayTick, cmd.PlayerIndex == 0 ? 1 : 0);
    const std::vector<uint8_t> record = CmdDataWriter::FrameRecord(
        recordTick / Const::TickPerFrame, CmdDataWriter::IssueNumber(recordTick, cmd.PlayerIndex), wire);
    mFrameRecords.insert(mFrameRecords.end(), record.begin(), record.end());
    std::vector<uint8_t> bytes = record;
    OstrelLib::LBufferStream stream(bytes);
    // The record is decoded again instead of queueing the command directly, so a value changed by
    // encoding is the same now and in the replay. The frame and the issue number are read first
    // because the command data follows them.
    stream.ReadUInt16();  // the frame
    const int32_t issueNum = stream.ReadUInt16();
    mQueuedCommands.Add(recordTick + Const::CommandDelayTick,
                        LBufferStreamExt::ReadCmdData(stream, issueNum));
}

namespace {

// A card (or skill) command of the player, as the input sends it.
CmdData MakeCommand(bool isSkill, const BattlePlayer& player, int32_t deckIndex, DVector2 pos, fixangle dir,
                    const ActorComp* markActor, int32_t entranceIndex, int32_t extData)
{
    CmdData cmd;
    cmd.IsSkill = isSkill;
    // Unlike the online path, which leaves this 0, the real index is needed here, because Queue
    // builds the issue number from it.
    cmd.PlayerIndex = player.Index();
    cmd.ItemIndex = deckIndex;
    cmd.TargetPos = pos;
    cmd.MarkActorIndex = markActor ? markActor->FieldKey : 0;
    cmd.EntranceIndex = entranceIndex;
    cmd.Dir = dir;
    cmd.ExtData = extData;
    return cmd;
}

}  // namespace

void Simulator::UseCard(BattlePlayer* player, int32_t deckIndex, DVector2 pos, fixangle dir,
                        ActorComp* markActor, int32_t entranceIndex, int32_t extData)
{
    // Ten ticks ahead, one second at ten ticks a second, and matching the delay that Queue
    // subtracts to find the record tick. User and AI commands wait equally long.
    Queue(mTick + 10, MakeCommand(false, *player, deckIndex, pos, dir, markActor, entranceIndex, extData));
}

void Simulator::UseSkill(BattlePlayer* player, int32_t deckIndex, DVector2 pos, fixangle dir,
                         ActorComp* actor, int32_t entranceIndex)
{
    Queue(mTick + 10, MakeCommand(true, *player, deckIndex, pos, dir, actor, entranceIndex, 0));
}

void Simulator::SendEmoticon(BattlePlayer* player, int32_t emoticon)
{
    // Shown at once on the player's anchor when the chat layer is open; nothing is queued or recorded.
    if (IMatchScreens* screens = MatchUIHandler::Screens(); screens != nullptr && player != nullptr)
        screens->ShowEmoticon(player->Index(), emoticon);
}

// ---- running ----

bool Simulator::Finished() const
{
    // Also false before a machine exists.
    return mBM && mBM->Finished();
}

void Simulator::OnUpdate()
{
    // The started flag, not the machine's finished flag: Stop(false) finishes the machine, and the next
    // tick must still see it to reach the result.
    if (!mGameStarted)
        return;
    if (!mGamePaused) {
        // The play speed is not applied here; UpdateTimeScale passes it to the world's time scale
        // instead.
        mTime += GetWorld().DeltaTime();
        // Floor, not a plain cast, because the time starts negative: -0.05 s gives -0.5 and floors
        // to -1, whereas a cast would give 0 and run tick 0 too early.
        Tick(static_cast<int32_t>(std::floor(mTime * 10)));
        // Both flags are tested again, because the ticks just run may have ended or paused the
        // battle.
        if (mTools && mGameStarted && !mGamePaused)
            mTools->Update();
    } else if (IsTutorialMode()) {
        // A paused tutorial still updates its HUD, although no battle tick runs.
        if (IMatchScreens* screens = MatchUIHandler::Screens())
            screens->HudTick();
    }
}

void Simulator::Tick(int32_t nowTick)
{
    // Catches up one tick at a time and skips none: after a slow frame with mTick at 40 and 43
    // due, ticks 41, 42 and 43 run in order. The simulation therefore does not depend on the
    // drawing rate.
    while (mTick < nowTick) {
        ++mTick;
        const double start = mAIClock ? mAIClock() : 0.0;
        // The AIs act on the state the previous tick left. Their commands are queued for ten ticks
        // later, so they cannot slip into the tick about to run.
        for (const auto& ai : mAIList)
            ai->Tick(mTick);
        if (mAIClock)
            mAISeconds += mAIClock() - start;
        mTempCmds.clear();
        mQueuedCommands.EqualRange(mTick, mTempCmds);
        mBM->Tick(mTick, mTempCmds);
        // Called before the finish check, so the battle's last tick is reported as well.
        if (mOnTick)
            mOnTick(mTick);
        if (mBM->Finished()) {
            OnGameFinish();
            // Ticks still due after the end are dropped.
            break;
        }
    }
}

void Simulator::OnGameFinish()
{
    // Cleared first, so OnUpdate stops ticking and the end is handled once.
    mGameStarted = false;
    MatchUIHandler::FinishBattle(mView);
    if (IMatchScreens* screens = MatchUIHandler::Screens())
        screens->CancelYesNoPopup();
    // The result follows 1.5 seconds later, with no gold and no box, as a local battle pays
    // nothing. A tutorial gets no result from here.
    if (!IsTutorialMode())
        mRewardRoutine.DelayedCall(this, 1.5f, [this] { SetBattleReward(0, {}, Torka::GetAccount()); });
    // With the started flag cleared, this puts a replay's time scale back to 1.
    UpdateTimeScale();
}

void Simulator::SetBattleReward(int32_t gold, const std::string& boxGrade,
                                std::shared_ptr<struct Account> newAccount)
{
    BattleResult result;
    // Scores are shown from the side of the viewed player, or from blue when there is none.
    const BattleTeam team = mPlayer ? mPlayer->Team() : BattleTeam::blue;
    result.MyScore = mBM->PlayStatus().GetScore(team);
    result.YourScore = mBM->PlayStatus().GetScore(BattleExtension::Opponent(team));
    result.Gold = gold;
    result.BoxGrade = boxGrade;
    MatchUIHandler::ResultBattle(mView, mPlayer, result, std::move(newAccount));
}

void Simulator::Stop(bool fastStop)
{
    // A battle that has not been set up or is already over is left alone, so a second Stop does
    // nothing.
    if (!mBM || mBM->Finished())
        return;
    mBM->FinishBattle();
    // A normal stop ends here: the next Tick sees the finished machine and goes on to
    // OnGameFinish. The fast stop below skips the result and returns to the lobby straight away.
    if (!fastStop)
        return;
    mGameStarted = false;
    MatchUIHandler::FinishBattle(mView);
    MatchUIHandler::ReturnToLobby(mView, BattleResult{}, Torka::GetAccount(), mReplayViewType);
}

void Simulator::Pause(bool isPause)
{
    // Outside replays the time scale stays 1 while paused, and it is this flag, tested in
    // OnUpdate, that holds the battle.
    mGamePaused = isPause;
    UpdateTimeScale();
}

void Simulator::TogglePause()
{
    mGamePaused = !mGamePaused;
    UpdateTimeScale();
}

void Simulator::SetPlaySpeed(float speed)
{
    // Outside a replay the speed is ignored, so a live battle always runs at normal speed.
    if (IsReplayMode())
        mPlaySpeed = speed;
    UpdateTimeScale();
}

void Simulator::AIPause()
{
    // Each AI flips its own state, so AIs that differ stay different; one added by PlayUserByAI is
    // included.
    for (const auto& ai : mAIList)
        ai->TogglePause();
}

void Simulator::PlayUserByAI()
{
    // mUserAI lets this succeed once per battle, as a second AI on the same player would issue
    // commands twice. Clear resets the flag.
    if (mBM == nullptr || mPlayer == nullptr || mUserAI)
        return;
    mUserAI = true;
    // A host of its own for the AI; mInput stays installed, so the user's input is still accepted
    // beside it.
    mHosts.push_back(std::make_unique<InputHost>(this, mPlayer));
    mAIList.push_back(std::make_unique<ZetagoAI>(0, mHosts.back().get(), mBM.get(), mPlayer));
}

void Simulator::UpdateTimeScale()
{
    // Everything but a started replay runs at 1. For example, a replay at speed 2 gets 2 while
    // running, 0 while paused and 1 again after its end.
    float scale = 1.0f;
    if (IsReplayMode() && mGameStarted)
        scale = mGamePaused ? 0.0f : mPlaySpeed;
    GetWorld().SetTimeScale(scale);
}

void Simulator::DeployAny(const CardData& cardData, int32_t cardLevel, DVector2 pos, bool aiPlayer,
                          MapEntrance* entrance)
{
    if (cardData.cardType2 == CardType2::mirror)
        return;
    // For the other side the unit goes to that team's primary player. mPlayer and the machine must
    // exist, so a battle has to be set up before this is called.
    BattlePlayer* owner = aiPlayer ? mBM->GetPrimaryPlayer(mPlayer->OpponentTeam()) : mPlayer;
    if (!owner)
        return;
    const UnitSpawnParam units(cardData.unit);
    std::shared_ptr<SpawnData> first;
    for (const auto& item : units.GetUnits(*mBM)) {
        auto spawn = std::make_shared<SpawnData>(owner, item, cardLevel);
        // With an entrance the unit is placed through it; otherwise it appears at the position
        // itself, by parachute if it is not a building and may be deployed anywhere.
        if (entrance) {
            spawn->SetSpawnPosAndMarking(pos, nullptr, entrance);
        } else {
            const UnitData* unit = spawn->UnitData;
            const bool parachute =
                unit && unit->type != UnitType::building && unit->deployArea == DeployArea::anywhere;
            spawn->SetSpawnPos(pos, OstrelLib::fixfloat::Zero,
                               parachute ? AppearMode::Parachute : AppearMode::None);
        }
        // A card can bring several units. The first spawn becomes the primary one and the later
        // ones refer to it, while its own PrimarySpawn is left as it was.
        if (first)
            spawn->PrimarySpawn = first;
        else
            first = spawn;
        // Spawned at the end of the machine's next tick; no command, cost or deck change.
        mBM->Command().EnqueueSpawn(spawn);
    }
}

void Simulator::Clear()
{
    // The AIs point into the machine, so they are gone before it is cleared.
    mAIList.clear();
    mUserAI = false;
    if (mBM)
        mBM->Clear();
    if (GetSimulator() == this) {
        SetSimulator(nullptr);
        SetBattleInput(nullptr);
    }
    // Must stay last: it removes this component from its owner, and no member may be used after
    // that.
    Owner().RemoveComponents<Simulator>();
}

}  // namespace Torka
