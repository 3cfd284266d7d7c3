/*
 * Turns the simulation's callbacks into what the viewing player sees and hears, and steps the
 * views between ticks. Control comes in on two paths: the battle machine calls the notification
 * methods, and the component on the battle container calls FrameStep, LateFrameStep and ShowDebug
 * for each world frame. SetPlayer fixes the side, map and skins, Preload loads for that map,
 * OnBattleStart builds the background and the HUD, and OnBattleClear takes everything down.
 * ProcessException keeps view failures in the callbacks from the simulation, and HudOrThrow guards
 * the HUD calls made before there is one.
 */
#include "Scripts/BattleRender/ClientBattleRenderer.h"

#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/EntranceFlags.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/Preloader.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/Projectile.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/UnitDebug.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>

namespace Torka {

ClientBattleRenderer::ClientBattleRenderer(BattleMachine* bm) : mBM(bm)
{
    // Seeding from the battle's seed ties the view's random choices to the battle, so they repeat
    // when it is shown again.
    if (mBM != nullptr)
        RenderServices::SeedRandom(mBM->RandSeed());
    CreateBattleContainer();
    mDebug = std::make_unique<UnitDebug>(this);
    mEntranceFlags = std::make_unique<EntranceFlags>(this);
}

ClientBattleRenderer::~ClientBattleRenderer()
{
    // The container's component steps this renderer every frame: it stops once the renderer is gone (a
    // driver may drop its renderer without clearing the battle; the container is gone already when the
    // world went first). The container itself is destroyed by Clear, not here, as the scene may be
    // tearing down.
    if (Host::SceneObject* container = mContainerObject.Get())
        if (auto* behaviour = container->GetComponent<BattleRoomComponent>())
            behaviour->Detach();
}

void ClientBattleRenderer::CreateBattleContainer()
{
    Host::SceneObject& container = Host::World::Current().GetScene().CreateObject("BattleContainer");
    mBattleContainer = &container.GetTransform();
    // This handle reads as null once the object is gone, which the destructor relies on; the plain
    // pointers beside it cannot tell.
    mContainerObject = &container;
    mBehaviour = &container.AddComponent<BattleRoomComponent>();
    mBehaviour->Init(this);
}

void ClientBattleRenderer::Preload(std::function<void(float)> onProgress, std::function<void()> onComplete)
{
    // With no machine there is no battle to gather assets for, so the base class deals with the
    // callbacks.
    if (mBM == nullptr) {
        BattleRenderer::Preload(std::move(onProgress), std::move(onComplete));
        return;
    }
    // The map is handed over as it stands now, so SetPlayer must have run. The preloader is a
    // member because loading can go on after this call returns.
    mPreloader = std::make_unique<Preloader>(*mBM, mMapIndex, mMapVariation);
    mPreloader->Preload(mBehaviour, std::move(onProgress), std::move(onComplete));
}

void ClientBattleRenderer::SetPlayer(BattlePlayer* player)
{
    mPlayer = player;
    // Blue and a null player share the view from the bottom side.
    mTopSideView = player != nullptr && player->Team() == BattleTeam::red;
    if (mBM == nullptr)
        return;
    // Needs mPlayer set above, since a tutorial's map variation depends on the player's faction.
    SelectMap(mBM->Arena());
    SetupSkinData();
}

// Starts from the arena's own map and replaces it with one drawn from the seed when the arena's
// row has a league level. Without game data or a row the arena's map stands.
void ClientBattleRenderer::SelectMap(ArenaType arena)
{
    mMapIndex = BattleUtil::GetArenaMapIndex(arena);
    mMapVariation = GetMapVariation();
    const auto& gameData = GetGameData();
    if (!gameData)
        return;
    const auto row = gameData->ArenaData.find(arena);
    if (row != gameData->ArenaData.end() && row->second && row->second->leagueLevel != LeagueLevel::none)
        SelectRandomMap();
}

void ClientBattleRenderer::SelectRandomMap()
{
    const int32_t seed = mBM != nullptr ? mBM->RandSeed() : 0;
    // The low three bits give 0 to 7, so the map is 1 to 8, the same for the same seed: seed 13
    // gives 13 & 7 = 5 and map 6. The mask also stays in range for a negative seed, where % could
    // go below zero.
    mMapIndex = (seed & 7) + 1;
    // The number of variations belongs to the map, so the variation is chosen again after the
    // index changes.
    mMapVariation = GetMapVariation();
}

int32_t ClientBattleRenderer::GetMapVariation() const
{
    if (mBM != nullptr && mBM->TutorialMode()) {
        // Tutorials ignore the seed and the variation table: the viewer's faction alone decides.
        const Faction faction = mPlayer != nullptr ? mPlayer->Faction() : Faction::none;
        return faction == Faction::SU || faction == Faction::GO ? 1 : 0;
    }
    const auto& gameData = GetGameData();
    if (!gameData)
        return 0;
    const auto row = gameData->MapVariationData.find(mMapIndex);
    if (row == gameData->MapVariationData.end() || !row->second || row->second->variations == 0)
        return 0;
    // Unsigned, so that a negative seed cannot give a negative variation.
    const auto seed = static_cast<uint32_t>(mBM != nullptr ? mBM->RandSeed() : 0);
    // The row holds the highest variation, not a count, hence the + 1: with variations = 2, seed
    // 13 gives 13 % 3 = 1, out of 0, 1 and 2.
    return static_cast<int32_t>(seed % (static_cast<uint32_t>(row->second->variations) + 1u));
}

void ClientBattleRenderer::SetupSkinData()
{
    mCardSkin.clear();
    if (mBM == nullptr)
        return;
    const auto& gameData = GetGameData();
    // One slot for each player index, null players included, so the slots line up with the indices
    // GetSkinIdForCard is asked for.
    mCardSkin.resize(mBM->Players().size());
    for (std::size_t i = 0; i < mBM->Players().size(); ++i) {
        const BattlePlayer* player = mBM->Players()[i].get();
        if (player == nullptr || player->SkinList().empty())
            continue;
        // Only a player with skins gets a map; the others keep an empty slot.
        auto& skins = mCardSkin[i].emplace();
        if (!gameData)
            continue;
        for (int32_t skinId : player->SkinList()) {
            const auto row = gameData->SkinData.find(skinId);
            // Ids without a row are skipped. When two skins belong to one card, the later in the
            // list wins.
            if (row != gameData->SkinData.end() && row->second)
                skins[row->second->cardId] = skinId;
        }
    }
}

// Returns 0 for no skin, whether the index is out of range, the player has no skins or the card
// has none. The card id is taken by value because it is trimmed here.
int32_t ClientBattleRenderer::GetSkinIdForCard(int32_t playerIndex, std::string cardId) const
{
    constexpr std::string_view suffixAce = "_Ace";
    // An ace card wears the skin of its base card, since skins are stored under the ids in the
    // skin rows: "Tank_Ace" is looked up as "Tank".
    if (cardId.ends_with(suffixAce))
        cardId.resize(cardId.size() - suffixAce.size());
    if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= mCardSkin.size() ||
        !mCardSkin[playerIndex])
        return 0;
    const auto it = mCardSkin[playerIndex]->find(cardId);
    return it != mCardSkin[playerIndex]->end() ? it->second : 0;
}

bool ClientBattleRenderer::TeamPlayMode() const
{
    return mBM != nullptr && mBM->IsTeamPlayMode();
}

float ClientBattleRenderer::FrameDeltaTime() const
{
    // A fixed step, once set, takes precedence over the world's clock.
    return mFixedDeltaTime ? *mFixedDeltaTime : Host::World::Current().DeltaTime();
}

// Runs the body and returns normally when it throws. What the body had left to do is lost, so one
// failing view also skips the steps after it in the same callback. The failure is logged with the
// name of the callback and remembered in mExceptionOccurred.
void ClientBattleRenderer::ProcessException(const char* where, const std::function<void()>& body)
{
    // Nothing a view throws may reach the simulation, whatever its type.
    std::string message;
    try {
        body();
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    if (mBM != nullptr)
        mBM->LogNormal("ClientBattleRenderer Exception : {0} / {1}", message, where);
    mExceptionOccurred = true;
}

void ClientBattleRenderer::ReportMissingModel(const std::string& path)
{
    // The insert succeeds only the first time, so a model is reported once however many units ask
    // for it.
    if (mMissingModels.insert(path).second)
        std::cerr << "ClientBattleRenderer: no model " << path << ", showing CH/NotFound\n";
}

void ClientBattleRenderer::FrameStep()
{
    // Instances taken out since the last step are destroyed here, when no call into them from that
    // time is still running.
    mRemoved.clear();
    std::erase_if(mActivateTimers, [](const auto& timer) { return timer->Released(); });
    // An index and a size read anew each round stay valid if a step adds or removes instances,
    // which would break iterators.
    for (std::size_t i = 0; i < mUnitInstances.size(); ++i)
        mUnitInstances[i]->FrameStep();
    for (const auto& party : mPartyInstances)
        party->FrameStep(FrameDeltaTime());
    // Comes after the units and parties have stepped, so that the shadows match this frame.
    if (SceneData* scene = RenderServices::Scene(); scene != nullptr && scene->ShadowMerger())
        scene->ShadowMerger()->UpdateShadows();
}

void ClientBattleRenderer::ShowDebug()
{
    if (mDebug)
        mDebug->Show();
}

IHud& ClientBattleRenderer::HudOrThrow() const
{
    // OnBattleStart sets the HUD; a callback before it gets an exception that ProcessException can
    // log, not a null dereference.
    if (!mHud)
        throw OstrelLib::NullReferenceError("the battle HUD is not set up before the battle starts");
    return *mHud;
}

void ClientBattleRenderer::LateFrameStep()
{
    for (std::size_t i = 0; i < mUnitInstances.size(); ++i)
        mUnitInstances[i]->LateFrameStep();
}

void ClientBattleRenderer::RemoveInstance(UnitInstance* inst)
{
    ProcessException("RemoveInstance", [&] {
        const auto it = std::find_if(mUnitInstances.begin(), mUnitInstances.end(),
                                     [inst](const auto& p) { return p.get() == inst; });
        // An instance that is not in the list is ignored, so removing it twice does no harm.
        if (it == mUnitInstances.end())
            return;
        // Ownership moves to mRemoved, so the instance outlives this call, which may come from its
        // own code. The erase then drops only an empty pointer.
        mRemoved.push_back(std::move(*it));
        mUnitInstances.erase(it);
    });
}

void ClientBattleRenderer::Clear()
{
    // Loops over a copy, so a Release that changes mProjectiles cannot upset the iteration.
    for (Projectile* projectile : std::vector<Projectile*>(mProjectiles))
        projectile->Release();
    mProjectiles.clear();
    mEntranceFxComps.clear();
    for (const auto& inst : mUnitInstances)
        inst->Release(false);
    mUnitInstances.clear();
    for (const auto& timer : mActivateTimers)
        timer->Release();
    mActivateTimers.clear();
    if (mEntranceFlags)
        mEntranceFlags->Clear();
    for (const std::string& group : mLoadedSounds)
        SoundGroup::ReleaseSoundGroup(group);
    mLoadedSounds.clear();
    // The scene and the pool are cleared only after projectiles, units and timers have released
    // what they hold.
    if (SceneData* scene = RenderServices::Scene())
        scene->ClearBattle();
    if (ObjectPool* pool = RenderServices::Pool())
        pool->Clear();
    if (mBattleContainer != nullptr) {
        Host::SceneObject& container = mBattleContainer->Owner();
        // Detached first, so that no frame hook reaches this renderer while the container is
        // going. Clearing the pointers afterwards lets a second Clear skip this block.
        if (mBehaviour != nullptr)
            mBehaviour->Detach();
        container.GetScene().Destroy(container);
        mBattleContainer = nullptr;
        mContainerObject = nullptr;
        mBehaviour = nullptr;
    }
    // A time scale changed during the battle must not carry over to what the world shows next.
    Host::World::Current().SetTimeScale(1);
}

void ClientBattleRenderer::OnAfterTick(BattleMachine* /*machine*/, int32_t tick)
{
    ProcessException("OnAfterTick", [&] {
        if (SceneData* scene = RenderServices::Scene(); scene != nullptr && scene->GetGroundRTT() != nullptr)
            scene->GetGroundRTT()->OnBattleTick(tick);
        // Throws when there is no HUD, in which case the units and gauges miss this tick as well.
        HudOrThrow().Tick();
        for (std::size_t i = 0; i < mUnitInstances.size(); ++i)
            mUnitInstances[i]->Tick();
        for (const auto& party : mPartyInstances)
            party->GaugeTick();
    });
}

void ClientBattleRenderer::OnNotify(BattlePlayer* player, Notify evt)
{
    // Only the viewing player's notices are shown; those of other players are dropped.
    if (player == nullptr || player != mPlayer)
        return;
    // No touch point is known on this route, so rows marked atTouch use a default position.
    ProcessException("OnNotify", [&] { OnNotify(evt, DVector2()); });
}

void ClientBattleRenderer::OnNotify(Notify evt, const DVector2& relavantTouchPos)
{
    if (mReplayMode)
        return;
    // One row for each notice: where its text comes from, whether it appears at the touch point or
    // at x = 0 and height y, and the duration passed to the HUD. A notice without a row shows
    // nothing.
    struct Entry
    {
        Notify evt;
        const char* key;
        bool systemMessage;
        bool atTouch;
        float y;
        float duration;
    };
    static constexpr Entry table[] = {
        {Notify::NotEnoughMP, "NotEnoughMp", true, true, 0, 0},
        {Notify::NotEnoughCP, "NotEnoughCp", true, true, 0, 0},
        {Notify::AlreadyOccupied, "AlreadyOccupied", true, false, 0, 0},
        {Notify::SkillBlocked, "CantUseCmdrSkill", true, false, 0, 0},
        {Notify::SkillCooltime, "CantUseSkill", true, false, 0, 0},
        {Notify::NoCopySkill, "CantUseCopySkill", true, false, 0, 0},
        {Notify::NoCopyCard, "MirrorUseGuide", true, false, 0, 0},
        {Notify::NoDeployableUnit, "NoDeployableUnit", true, false, 0, 0},
        {Notify::OneShotSkill, "OneShotSkill", true, false, 0, 0},
        {Notify::NoDisableRoad, "NoDisableRoad", true, false, 0, 0},
        {Notify::RoundReady, "Battle.ArcadeMode.Start", false, false, 2.5f, 3},
        {Notify::GameOver, "Challenge.CompleteMode.Info", false, false, 2.5f, 0},
        {Notify::SpawnLimit, "SpawnLimit", true, false, 0, 0},
    };
    for (const Entry& e : table) {
        if (e.evt != evt)
            continue;
        const std::string text =
            e.systemMessage ? RenderServices::SystemMessage(e.key) : RenderServices::GetText(e.key);
        const OstrelLib::LVector2 pos =
            e.atTouch ? OstrelLib::LVector2(relavantTouchPos) : OstrelLib::LVector2(0, e.y);
        HudOrThrow().ShowNotify(text, pos, e.duration);
        return;
    }
}

void ClientBattleRenderer::OnGameEvent(BattlePlayEvent evt, const std::any& /*data*/)
{
    ProcessException("OnGameEvent", [&] {
        const BattlePlayStyle* style = mBM != nullptr ? mBM->StyleData() : nullptr;
        switch (evt) {
        case BattlePlayEvent::RemainThirtySec:
            HudOrThrow().ShowSystemMessage(RenderServices::GetText("Battle.Intro.BattleBefore30Sec"), nullptr,
                                           false, 0);
            break;
        case BattlePlayEvent::SuddenDeath: {
            const std::string overTime = std::to_string(style != nullptr ? style->overTime : 0);
            HudOrThrow().ShowSystemMessage(
                RenderServices::SystemMessage("GoldenGoalTime", {{"overTime", overTime}}),
                RenderServices::SystemMessage("GoldenGoalTimeWinCondition"), 0);
            HudOrThrow().ShowSuddenDeath(true);
            break;
        }
        case BattlePlayEvent::DoubleMP: {
            const std::string doubleTime = std::to_string(style != nullptr ? style->doubleTime : 0);
            // Formatted with fmt to keep the number short: 1.5 becomes "1.5", where std::to_string
            // would give "1.500000".
            const std::string doubleSpeed = fmt::format("{}", style != nullptr ? style->doubleSpeed : 0.0f);
            IHud& hud = HudOrThrow();
            // The second message is handed over as a callback of the first, so the HUD decides
            // when it follows. The speed text is captured by value because this scope may be gone
            // by then.
            hud.ShowSystemMessage(
                RenderServices::SystemMessage("BonusTime1", {{"doubleTime", doubleTime}}),
                [&hud, doubleSpeed] {
                    hud.ShowSystemMessage(
                        RenderServices::SystemMessage("BonusTime2", {{"doubleSpeed", doubleSpeed}}), nullptr,
                        true, 0);
                },
                false, 0);
            hud.ShowDoubleMP(true);
            // The bonus track depends on the play status, not on this event, so the machine must
            // have set its double state before it reports it.
            UpdateBGM();
            break;
        }
        default:
            break;
        }
    });
}

void ClientBattleRenderer::UpdateBGM()
{
    if (RenderServices::NoBgm()) {
        // Stops the music instead of just not starting it, so a track already playing ends too.
        BGMSound::Stop();
        return;
    }
    const auto& gameData = GetGameData();
    const BGMSoundData* music = gameData ? gameData->BGMSoundData.get() : nullptr;
    // Without music data the current track is left as it is.
    if (music == nullptr)
        return;
    const bool bonus = mBM != nullptr && mBM->PlayStatus().DoubleMP();
    BGMSound::Start(bonus ? music->battleBonus : music->battleNormal);
}

void ClientBattleRenderer::OnBattleStart()
{
    ProcessException("OnBattleStart", [&] {
        // The map is read here, so a choice made through SetPlayer or OnRenderEvent must come
        // before the start to be seen.
        if (SceneData* scene = RenderServices::Scene())
            scene->SetupBackground(mMapIndex, mMapVariation, mTopSideView);
        UpdateBGM();
        mHud = HudContext::Setup(this);
    });
}

void ClientBattleRenderer::OnBattleFinish()
{
    ProcessException("OnBattleFinish", [&] {
        for (const auto& party : mPartyInstances)
            party->ReleaseGauge();
        // A unit caught moving at the end would keep its movement sound going, so it is switched
        // off. Instances not yet initialized or without sound are passed over.
        for (const auto& inst : mUnitInstances)
            if (inst->IsInitialized() && inst->Sound() != nullptr)
                inst->Sound()->SetMoving(false);
        HudOrThrow().FinishBattle();
    });
}

void ClientBattleRenderer::OnPlayerInitialized()
{
    // Works on the HUD that OnBattleStart made, so the battle's start must be reported first.
    ProcessException("OnPlayerInitialized", [&] { HudOrThrow().StartBattle(this); });
}

void ClientBattleRenderer::OnPlayerScoreChanged(BattleTeam team, int32_t score)
{
    ProcessException("OnPlayerScoreChanged", [&] { HudOrThrow().SetScore(team, score); });
}

void ClientBattleRenderer::Log(const std::string& /*message*/) {}

void ClientBattleRenderer::OnBattleSequence(int32_t /*tick*/, const BattleSequence* sequence)
{
    if (sequence == nullptr)
        return;
    ProcessException("OnBattleSequence", [&] {
        if (sequence->action == SequenceActionType::chat) {
            // The emoticon chat layer comes with the HUD; its index is clamp(value - 1, 0, 5).
        } else if (sequence->action == SequenceActionType::text) {
            const std::string text = RenderServices::GetText(sequence->value);
            // An empty text shows no message, but the step below is still updated.
            if (!text.empty())
                HudOrThrow().ShowSystemMessage(text, nullptr, false, sequence->duration);
        }
        // Runs for every action, chat and those without a message included.
        HudOrThrow().ShowChallengeStep(sequence->step);
    });
}

void ClientBattleRenderer::SetCurrentRound()
{
    if (mBM == nullptr || !mBM->IsDozadiRidMode())
        return;
    ProcessException("SetCurrentRound", [&] {
        // The cast gives null for a missing HUD or one of another kind, so this call does nothing
        // then, where HudOrThrow would throw.
        if (auto* hud = dynamic_cast<IDozadiRidHud*>(mHud.get()))
            hud->SetCurrentRound();
    });
}

void ClientBattleRenderer::SetRoundClear()
{
    if (mBM == nullptr || !mBM->IsDozadiRidMode())
        return;
    ProcessException("SetRoundClear", [&] {
        if (auto* hud = dynamic_cast<IDozadiRidHud*>(mHud.get()))
            hud->SetRoundClear();
    });
}

void ClientBattleRenderer::OnRenderEvent(RenderEvent evt, const std::any& data)
{
    if (evt != RenderEvent::CustomMapIndex)
        return;
    ProcessException("OnRenderEvent", [&] {
        // No data asks for a map drawn from the seed, and an int32_t sets the index itself.
        // any_cast matches the exact type, so a value of another type, even int64_t, leaves the
        // map unchanged.
        if (!data.has_value())
            SelectRandomMap();
        else if (const auto* index = std::any_cast<int32_t>(&data))
            mMapIndex = *index;
    });
}

void ClientBattleRenderer::SetBattleRoomSetting(std::shared_ptr<const BattleRoomSetting> setting)
{
    mRoomSetting = std::move(setting);
}

void ClientBattleRenderer::OnBattleClear()
{
    ProcessException("OnBattleClear", [&] {
        // The HUD is cleared first, while the units, scene and pool are still there.
        HudOrThrow().ClearBattle();
        Clear();
    });
}

}  // namespace Torka
