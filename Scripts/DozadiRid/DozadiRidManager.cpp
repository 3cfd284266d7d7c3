/*
 * Drives a run from two sides: the routine in mRoutine steps through waits, spawns and saves,
 * while Tick watches the field and decides when the run is over. They meet in a few members:
 * mEnemyList and mSpwanEnemy tell CheckClear whether waves are still to come, and mRepkt releases
 * EnemySpwan into its next round. A win and a loss both go through GameOver, which sends a last
 * save; its reply, or its final failure, leads to FinishGame, which hands the host the result.
 * Init must come first, since it draws the wave set and starts the routine.
 */
#include "Scripts/DozadiRid/DozadiRidManager.h"

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Torka {

namespace {

using Notify = BattleRenderer::Notify;

const OstrelLib::DVector2 kPlayerTarget{OstrelLib::fixfloat(0), OstrelLib::fixfloat(-20)};
// Fallback destination for an enemy: deployLoc has no usable pair for it, or is empty while there
// is no ace to head for.
const OstrelLib::DVector2 kDefaultEnemyTarget{OstrelLib::fixfloat(-4), OstrelLib::fixfloat(-4)};

// Gives null for an unknown id; both callers test for that, log the table row and deploy nothing
// for it.
std::shared_ptr<const CardData> FindCard(const BattleMachine& bm, const std::string& id)
{
    const auto& cards = bm.Datasheet().CardData;
    const auto it = cards.find(id);
    return it == cards.end() ? nullptr : it->second;
}

}  // namespace

DozadiRidManager::DozadiRidManager(BattleMachine* bm, ClientDozadiRid* parent)
    : mParent(parent), mBM(bm), mPlayer(bm ? bm->GetPlayer(0) : nullptr)
{
    mRenderer = parent ? parent->Renderer() : nullptr;
    if (!mRenderer && bm)
        mRenderer = dynamic_cast<ClientBattleRenderer*>(bm->Renderer());
    // The machine's own tables come first and the global ones are only a fallback, so the run
    // reads the same data as the battle it acts on.
    mGameData = bm ? bm->GameData() : nullptr;
    if (!mGameData)
        mGameData = Torka::GameData();
    if (mGameData)
        mArcadeData = mGameData->ArcadeData;
}

DozadiRidManager::~DozadiRidManager()
{
    // Both routines run code that uses this manager, and the retry timer's callback does not look
    // at mAlive, so they are stopped before the members go.
    mRoutine.Stop();
    mSaveRetry.Stop();
}

void DozadiRidManager::Init(Faction faction, const std::string& challengeId, const std::string& id,
                            int32_t level, bool isAd)
{
    mTargetActor = nullptr;
    mRound = 1;
    mSkip = 1;
    mTargetResetTime = ResetTime;
    // The highest round over all rows, whatever their set or faction. The drawn set may have fewer
    // rounds; EnemySpwan then ends at the first round without rows.
    mMaxRound = 0;
    if (mGameData)
        for (const auto& row : mGameData->ArcadeRoundData)
            if (row)
                mMaxRound = std::max(mMaxRound, row->round);
    mGameOver = false;
    mSpwanEnemy = false;
    mPlayerId = id;
    mPlayerLevel = level;
    mIsAd = isAd;
    mCurrFaction = faction;
    mChallengeId = challengeId;
    // The set has to be drawn before the routine starts, because EnemySpwan picks its rows by
    // mSetId.
    InitSetId();
    if (mRenderer)
        mRenderer->SetCurrentRound();
    if (mBM && mRenderer && mRenderer->Behaviour())
        mRoutine.Start(mRenderer->Behaviour(), RoundStart());
}

// Picks one id from the challenge's comma-separated list. Without a challenge row or any ids
// mSetId keeps its value.
void DozadiRidManager::InitSetId()
{
    if (!mGameData)
        return;
    const auto it = mGameData->ChallengeData.find(mChallengeId);
    if (it == mGameData->ChallengeData.end() || !it->second)
        return;
    const std::vector<std::string> sets = OstrelLib::LExtenstion::ParseCSV(it->second->setId);
    if (sets.empty())
        return;
    // The host's own generator: a draw here never moves the battle's or anyone else's sequence.
    mSetId = sets[static_cast<std::size_t>(mParent->Random().RandIndex(static_cast<int32_t>(sets.size())))];
}

bool DozadiRidManager::PlayerLive() const
{
    return mPlayerActor && mPlayerActor->IsAlive();
}

// Once the start is seen, the ace comes after 5 seconds, the ready notice after 10 and the first
// round after 20. The start itself is polled every half second.
Host::Routine DozadiRidManager::RoundStart()
{
    while (!mParent->GameStarted())
        co_yield Host::Wait::Seconds(0.5f);
    co_yield Host::Wait::Seconds(5.0f);
    DozadiRidPlayerSpawn();
    if (mIsAd && mArcadeData && mPlayer)
        mPlayer->CardDeck().MP().AddPoint(mArcadeData->adStartMp);
    if (mPlayerActor && mPlayerActor->MoveComp())
        mPlayerActor->MoveComp()->SetDeployMarking(kPlayerTarget);
    co_yield Host::Wait::Seconds(5.0f);
    if (mRenderer)
        mRenderer->OnNotify(mPlayer, Notify::RoundReady);
    co_yield Host::Wait::Seconds(10.0f);
    // The wave loop runs inside this routine, so stopping mRoutine ends it too.
    co_yield EnemySpwan();
}

void DozadiRidManager::DozadiRidPlayerSpawn()
{
    if (!mGameData || !mBM || !mPlayer)
        return;
    const auto row = mGameData->ArcadePlayerData.find(mPlayerId);
    if (row == mGameData->ArcadePlayerData.end() || !row->second) {
        mBM->LogNormal("DozadiRidManager: no ArcadePlayerData row \"{}\"; no ace is deployed", mPlayerId);
        return;
    }
    const auto card = FindCard(*mBM, row->second->unitId);
    if (!card) {
        mBM->LogNormal(
            "DozadiRidManager: ArcadePlayerData \"{}\" unitId \"{}\" names no card; no ace is deployed",
            mPlayerId, row->second->unitId);
        return;
    }
    BattlePlayer* owner = mPlayer->PlayTeam().PrimaryPlayer();
    if (!owner)
        return;
    // The table's minimum lifts a low level but never lowers a high one: level 3 with playerMinLv
    // 10 deploys at 10, level 12 stays 12.
    const int32_t level = std::max(mPlayerLevel, mArcadeData ? mArcadeData->playerMinLv : 0);
    for (const auto& item : UnitSpawnParam(card->unit).GetUnits(*mBM)) {
        auto spawn = std::make_shared<SpawnData>(owner, item, level);
        spawn->SetSpawnPosAndMarking(kPlayerTarget, nullptr, nullptr);
        ActorComp* leader = mBM->Command().SpawnActor(spawn);
        if (!leader)
            continue;
        // If the card yields several units, the last leader spawned becomes the ace that the
        // checks, rewards and upgrades refer to; the effects go to each leader.
        mPlayerActor = leader;
        if (mArcadeData && !mArcadeData->playerEffectId.empty())
            AddEffects(leader, mArcadeData->playerEffectId);
        AddEffects(leader, row->second->spawnEffectId);
    }
    if (mPlayerActor)
        mPlayerActor->SetIsDozadiRid(true);
}

void DozadiRidManager::DozadiRidUpgreade(const ArcadeCardData& upgrade)
{
    if (!mPlayerActor)
        return;
    if (mRenderer)
        mRenderer->ShowUpgradeText(mPlayerActor, TextOrId("Effect.FXText." + upgrade.iconAsset));
    if (mPlayerActor->EffectComp())
        mPlayerActor->EffectComp()->AddEffect(upgrade.effectId, EffectParam{});
    if (mPlayer)
        mPlayer->CardDeck().MP().Consume(upgrade.MP);
}

void DozadiRidManager::AddEffects(ActorComp* actor, const std::string& effectIds) const
{
    if (!actor || !actor->EffectComp())
        return;
    for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(effectIds))
        actor->EffectComp()->AddEffect(id, EffectParam{});
}

// Rounds advance by time, not by kills: the next one begins when the last wave is out and its save
// is answered, so enemies of earlier rounds may still be on the field and stay in mEnemyList.
Host::Routine DozadiRidManager::EnemySpwan()
{
    mSpwanEnemy = true;
    // Until here the list is unset, which CheckClear reads as "no waves yet"; an empty list would
    // count as a cleared field.
    if (!mEnemyList)
        mEnemyList.emplace();
    ShowRoundStart();
    const std::string faction = OstrelLib::LEnum<Faction>::ToString(mCurrFaction);
    while (true) {
        std::vector<std::shared_ptr<const ArcadeRoundData>> rows;
        if (mGameData)
            for (const auto& row : mGameData->ArcadeRoundData) {
                if (!row || row->round != mRound || row->id != mSetId)
                    continue;
                const auto factions = OstrelLib::LExtenstion::ParseCSV(row->userFaction);
                if (std::find(factions.begin(), factions.end(), faction) != factions.end())
                    rows.push_back(row);
            }
        if (rows.empty()) {
            // A round without waves ends the run's waves as the last round does: the rounds played so
            // far count, and the run clears once the enemies on the field are gone.
            mRound = std::max(mRound - 1, 0);
            // With the flag down, CheckClear may end the run as soon as the list is empty.
            mSpwanEnemy = false;
            co_return;
        }
        for (const auto& row : rows) {
            // The developer's skip also cuts short a wait under way.
            const Host::World& world = Host::World::Current();
            // The delay counts from the moment the previous row was handled, not from the start of
            // the round: rows with phaseStart 5 and 10 come 5 and 15 seconds in. With mSkip at 0
            // the product is 0 and the wave is due at once.
            const double due =
                world.Time() + static_cast<double>(row->phaseStart * static_cast<float>(mSkip));
            co_yield Host::Wait::Until([this, &world, due] { return mSkip == 0 || world.Time() >= due; });
            if (const auto card = FindCard(*mBM, row->unitId))
                EnemySpawn(*card, row->spawnEffectId, row->unitCount, row->unitLv, row->deployLoc);
            else
                mBM->LogNormal(
                    "DozadiRidManager: ArcadeRoundData {} round {} unitId \"{}\" names no card; skipped",
                    row->id, row->round, row->unitId);
        }
        // A skip lasts for one round only; the next one waits normally again.
        mSkip = 1;
        ++mRound;
        ShowRoundStart();
        // Cleared before sending, so that the reply to an earlier save cannot end the wait below
        // and a quick reply to this one is not wiped.
        mRepkt.reset();
        OnSaveDozadiRidProcess();
        while (!mRepkt)
            co_yield nullptr;
        // Past the last round the number goes back to the last one played: with mMaxRound 5,
        // mRound reaches 6 and returns to 5, which the final score is built on. No round reward is
        // given on this path.
        if (mRound > mMaxRound) {
            mSpwanEnemy = false;
            mRound = mMaxRound;
            co_return;
        }
        GetRoundClearReward();
        if (mRenderer)
            mRenderer->SetCurrentRound();
        co_yield nullptr;
    }
}

// Rounds outside 1 to 5 get no banner, so the step from round 5 to 6 shows nothing.
void DozadiRidManager::ShowRoundStart()
{
    if (mRound < 1 || mRound > 5 || !mRenderer || !mRenderer->Hud())
        return;
    mRenderer->Hud()->ShowNotify(fmt::format("Round {}", mRound), OstrelLib::LVector2(0, 2.5f), 3.0f);
}

// Spawns unitCount enemies for each unit the card yields. The index into deployLoc starts at 0
// again for each of those units, so they share the same destinations.
void DozadiRidManager::EnemySpawn(const CardData& cardData, const std::string& spawnEffectId,
                                  int32_t unitCount, int32_t unitLv, const std::string& deployLoc)
{
    if (!mBM || !mPlayer)
        return;
    BattlePlayTeam* opponents = mPlayer->OpponentPlayTeam();
    BattlePlayer* owner = opponents ? opponents->PrimaryPlayer() : nullptr;
    if (!owner)
        return;
    for (const auto& item : UnitSpawnParam(cardData.unit).GetUnits(*mBM)) {
        for (int32_t i = 0; i < unitCount; ++i) {
            auto spawn = std::make_shared<SpawnData>(owner, item, std::max(unitLv, 1));
            // Drawn for each enemy, so one wave can come in from several sides. The enum's values
            // are the map's entrance indexes and leave out 4 to 7.
            const auto entrance = mParent->Random().RandEnum<Mapentrance>();
            spawn->SetSpawnPosAndMarking(EnemyTargetPlayer(deployLoc, i), nullptr,
                                         mBM->MapDesign().GetEntrance(static_cast<int32_t>(entrance)));
            ActorComp* leader = mBM->Command().SpawnActor(spawn);
            if (leader) {
                if (mArcadeData && !mArcadeData->enemyEffectId.empty())
                    AddEffects(leader, mArcadeData->enemyEffectId);
                AddEffects(leader, spawnEffectId);
            }
            if (mGameOver)
                return;
            if (leader && mEnemyList)
                mEnemyList->push_back(leader);
        }
    }
}

// An empty deployLoc sends the enemy to where the ace stands at the time of the spawn; it is a
// position, not a target that is followed.
OstrelLib::DVector2 DozadiRidManager::EnemyTargetPlayer(const std::string& deployLoc, int32_t index) const
{
    if (deployLoc.empty())
        return mPlayerActor ? mPlayerActor->Pos() : kDefaultEnemyTarget;
    const std::vector<std::string> values = OstrelLib::LExtenstion::ParseCSV(deployLoc, false);
    const auto at = static_cast<std::size_t>(index) * 2;
    if (at + 1 >= values.size())
        return kDefaultEnemyTarget;
    const auto x = OstrelLib::LNumberParse::ParseInt<int32_t>(values[at]);
    const auto y = OstrelLib::LNumberParse::ParseInt<int32_t>(values[at + 1]);
    if (!x || !y) {
        if (mBM)
            mBM->LogNormal("ArcadeRoundData deployLoc \"{}\": pair {} is not two whole numbers", deployLoc,
                           index);
        return kDefaultEnemyTarget;
    }
    return {OstrelLib::fixfloat(*x), OstrelLib::fixfloat(*y)};
}

void DozadiRidManager::GetRoundClearReward()
{
    if (!mArcadeData || !mPlayer)
        return;
    mPlayer->CardDeck().MP().AddPoint(mArcadeData->roundClearMp);
    if (PointCooltime* cp = mPlayer->Skill().CP())
        cp->AddPoint(mArcadeData->roundClearCp);
    if (mRenderer) {
        mRenderer->OnPointAcquired(mPlayerActor, CostType::MP, mArcadeData->roundClearMp);
        mRenderer->OnPointAcquired(mPlayerActor, CostType::CP, mArcadeData->roundClearCp);
    }
}

// The order matters: dead enemies leave the list before CheckClear looks at it, and a clear is
// tested before the ace's death, so if both fall in the same tick the run counts as cleared.
void DozadiRidManager::Tick()
{
    if (mGameOver)
        return;
    CheckDestoryEnemy();
    CheckClear();
    CheckDozadiRidLive();
    CheckDozadiRidTarget();
}

// An enemy counts until its whole party is dead, not just the leader. At most one entry goes per
// tick, so several deaths at once clear over several ticks. The list holds plain pointers, so an
// actor must stay valid until it is erased here.
void DozadiRidManager::CheckDestoryEnemy()
{
    if (!mEnemyList)
        return;
    const auto gone = std::find_if(mEnemyList->begin(), mEnemyList->end(), [](const ActorComp* enemy) {
        return enemy->IsDead() && (!enemy->Party() || enemy->Party()->IsAllDead());
    });
    if (gone != mEnemyList->end())
        mEnemyList->erase(gone);
}

void DozadiRidManager::CheckClear()
{
    if (mGameOver || !mEnemyList || !mEnemyList->empty() || mSpwanEnemy || !mRenderer ||
        !mRenderer->Behaviour())
        return;
    // Set before the two-second pause, so Tick stops checking and the ace's death in that time can
    // no longer turn the win into a loss.
    mGameOver = true;
    mRoutine.Start(mRenderer->Behaviour(), ClearSequence());
}

Host::Routine DozadiRidManager::ClearSequence()
{
    co_yield Host::Wait::Seconds(2.0f);
    GameOver();
}

void DozadiRidManager::CheckDozadiRidLive()
{
    if (mGameOver || !mPlayerActor || !mPlayerActor->IsDead())
        return;
    // Must precede GameOver, whose save already works out WinCount from this flag.
    mGameClear = false;
    mPlayerActor->SetIsDozadiRid(false);
    GameOver();
}

// Counts down while the ace has a target or a living mark but does not fire. A changed shot count,
// or having neither target nor mark, sets the timer back to ResetTime.
void DozadiRidManager::CheckDozadiRidTarget()
{
    if (mGameOver || !PlayerLive() || !mPlayerActor->MoveComp() || !mPlayerActor->MoveComp()->AttackComp())
        return;
    AttackComp* attack = mPlayerActor->MoveComp()->AttackComp();
    const int32_t fireCount = attack->FireCount();
    const bool fired = fireCount != mFireCount;
    mFireCount = fireCount;
    // The HUD's mark counts as a target: an idle gun retargets while the mark holds a living actor (a
    // mark the outline no longer follows may still name the dead).
    auto* hud = mRenderer ? dynamic_cast<IDozadiRidHud*>(mRenderer->Hud()) : nullptr;
    const IDozadiRidControl* control = hud != nullptr ? hud->ControlInterface() : nullptr;
    const ActorComp* markedActor = control != nullptr ? control->MarkedActor() : nullptr;
    const bool marked = markedActor != nullptr && markedActor->IsAlive();
    if (fired || (!attack->Target() && !marked)) {
        mTargetResetTime = ResetTime;
        return;
    }
    // With ticks of 0.5 seconds the 3 seconds are used up on the sixth tick. Without a renderer
    // behaviour nothing is subtracted and the target is never forced.
    mTargetResetTime -=
        mRenderer && mRenderer->Behaviour() ? mRenderer->Behaviour()->GetWorld().DeltaTime() : 0.0f;
    if (mTargetResetTime > 0)
        return;
    attack->ForcedChangeTarget();
    if (mRenderer)
        mRenderer->ShowTargetMark(attack->Target());
    mTargetResetTime = ResetTime;
}

void DozadiRidManager::SkipRound()
{
    mSkip = 0;
}

// Only kills the ace; the run then ends through CheckDozadiRidLive in a later Tick and counts as
// lost.
void DozadiRidManager::Finish()
{
    if (PlayerLive())
        mPlayerActor->MakeDeath(false);
}

void DozadiRidManager::GameOver()
{
    // A flag apart from mGameOver is needed because CheckClear sets mGameOver two seconds before
    // this method runs.
    if (mOverHandled)
        return;
    mOverHandled = true;
    mGameOver = true;
    mRoutine.Stop();
    if (mRenderer)
        mRenderer->OnNotify(mPlayer, Notify::GameOver);
    OnSaveDozadiRidProcess();
}

void DozadiRidManager::OnSaveDozadiRidProcess()
{
    C_SaveDozadiRid request;
    request.ChallengeId = mChallengeId;
    request.Faction = mCurrFaction;
    request.CostIndex = GetCostIndex();
    // The same sum as MyScore in FinishGame. An ace lost in round 4 gives 4 + 0 - 1 = 3; a run
    // cleared with mRound at 5 gives 5 + 1 - 1 = 5.
    request.WinCount = mRound + (mGameClear ? 1 : 0) - 1;
    // A new save replaces the older one: its waiting retry is cancelled, and the raised number
    // makes its late client-side failure count for nothing.
    mSaveRetry.Stop();
    SendSave(request, SaveRetries, ++mSaveId);
}

// Sends one attempt; a client-side failure calls it again with one retry fewer, so SaveRetries of
// 2 means three sends at most. The request is captured by value, so a retry carries the same
// figures even if mRound has changed.
void DozadiRidManager::SendSave(const C_SaveDozadiRid& request, int32_t retriesLeft, int32_t saveId)
{
    ServerComm* comm = Torka::GetServerComm();
    const std::weak_ptr<int> alive = mAlive;
    const auto onError = [this, alive, request, retriesLeft, saveId](int32_t code,
                                                                     const ServerComm::UserData&) {
        if (alive.expired())
            return;
        if (code < 0 && retriesLeft > 0 && saveId == mSaveId && mRenderer && mRenderer->Behaviour()) {
            // A failure on the client's side (no network, time-out): the same save again a little later.
            mSaveRetry.DelayedCall(
                mRenderer->Behaviour(), SaveRetryDelay,
                [this, request, retriesLeft, saveId] { SendSave(request, retriesLeft - 1, saveId); });
            return;
        }
        if (code < 0 && saveId != mSaveId)
            return;  // a later save took over
        if (mRenderer)
            mRenderer->OnNotify(mPlayer, Notify::NetworkProblem);
        FinishGame();
    };
    // Without a connection object the handler is called directly, so this case takes the same path
    // as a send that failed.
    if (!comm) {
        onError(static_cast<int32_t>(PacketError::NoNetwork), {});
        return;
    }
    comm->Send<S_SaveDozadiRid>(
        "SaveDozadiRid", request,
        [this, alive](const S_SaveDozadiRid& reply, const ServerComm::UserData&) {
            if (alive.expired())
                return;
            // Releases the wait in EnemySpwan. Once the run is over there is no next round to
            // release, and the reply opens the result instead.
            mRepkt = reply;
            if (mGameOver)
                FinishGame();
        },
        onError);
}

// Any missing link, from the account down to the challenge's entry, gives index 0.
int32_t DozadiRidManager::GetCostIndex() const
{
    const auto& account = Torka::GetAccount();
    if (!account)
        return 0;
    const auto faction = account->Factions.find(mCurrFaction);
    if (faction == account->Factions.end() || !faction->second || !faction->second->ChallengeInfo)
        return 0;
    const auto& modes = faction->second->ChallengeInfo->ActiveMode;
    const auto entry = modes.find(mChallengeId);
    return entry == modes.end() ? 0 : entry->second.CostIndex;
}

void DozadiRidManager::FinishGame()
{
    // Unset rather than emptied, so CheckClear cannot take it for a cleared field.
    mEnemyList.reset();
    BattleResult result;
    result.MyScore = mRound + (mGameClear ? 1 : 0) - 1;
    // The other side scores 1 only when there is no living ace: a loss in round 4 ends 3 to 1.
    result.YourScore = PlayerLive() ? 0 : 1;
    // The host's Finish acts once per run, so a late second reply opens no second result.
    if (mParent)
        mParent->Finish(result);
}

}  // namespace Torka
