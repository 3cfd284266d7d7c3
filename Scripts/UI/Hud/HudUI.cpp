/*
 * Binds one reusable HUD layer to each battle in turn and carries the battle's events to it.
 * Install builds the layer and publishes it through Torka::Hud() and HudContext. StartBattle then
 * points it at a battle, FinishBattle stops touches and frame updates, and ClearBattle lets go of
 * the player and the machine. Calls that name a player compare it with mPlayer to choose between
 * the local player's component and another's. HudMatchScreens sits on the calling side: it finds
 * the HUD through HudContext::Current and leaves a call to its headless base where no HUD or layer
 * manager can take it.
 */
#include "Scripts/UI/Hud/HudUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Challenge/Challenge_ResultUI.h"
#include "Scripts/UI/Challenge/DozadiRidIntroUI.h"
#include "Scripts/UI/Challenge/DozadiRid_ResultUI.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/HudChat.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudEntrances.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Scripts/UI/Hud/ReplayHud.h"
#include "Scripts/UI/Hud/WatchingHud.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/TooltipSetting.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <fmt/format.h>

namespace Torka {

HudUI::HudUI() = default;

// Only the base is copied. The members take their default initializers, so the component pointers
// are null and the forwarding methods must not be called before CreateComponents.
HudUI::HudUI(const HudUI& other) : Cloneable(other) {}

HudUI::~HudUI() = default;

HudUI& HudUI::Create(Host::Transform* parent)
{
    Host::SceneObject* object = OstrelLib::LUtil::Instantiate("Widgets/Hud", parent);
    if (object == nullptr)
        object = &Host::World::Current().GetScene().CreateObject("Hud", parent != nullptr ? &parent->Owner()
                                                                                          : nullptr);
    // Stays inactive until Show(true) activates the object.
    object->SetActive(false);
    HudUI& hud = object->AddComponent<HudUI>();
    hud.CreateComponents();
    return hud;
}

HudUI& HudUI::Install(const SlotMaker& slot)
{
    // The template names the binding's components; a program that did not start the client (a room-info
    // client) has not registered them yet.
    Nimbra::RegisterTemplateComponents();
    RegisterTooltipSetting();
    HudUI* hud = nullptr;
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager != nullptr && manager->NormalTm() != nullptr) {
        // The default template name: "Widgets/Hud".
        hud = manager->AddLayer<HudUI>();
        // AddLayer leaves the components to the caller. The other branch needs neither this call
        // nor the next, because Create does both itself.
        hud->CreateComponents();
        hud->Owner().SetActive(false);
    } else {
        Host::SceneObject* widgets = Host::World::Current().GetScene().Find("Widgets");
        hud = &Create(widgets != nullptr ? &widgets->GetTransform() : nullptr);
    }
    // The scene owns the layer: the slots hold it without owning it, and its destruction empties them.
    std::shared_ptr<HudUI> shared(hud, [](HudUI*) {});
    // A wrapper made by the slot has to keep the pointer it is given. Once the last copy goes, the
    // weak pointer in MainHud expires and the hook returns null, although the layer itself still
    // stands in the scene.
    std::shared_ptr<IHudUI> inSlot = slot ? slot(shared) : shared;
    SetHud(inSlot);
    // Kept only to be compared in OnDestroy. A wrapper has another address than the layer, so
    // comparing Hud() with this would miss it.
    hud->mInSlot = inSlot.get();
    HudContext::Hooks hooks;
    // None once the layer is gone with its object, or the slot holds another HUD.
    hooks.MainHud = [weak = std::weak_ptr<HudUI>(shared), live = Host::Ref<HudUI>(hud),
                     inSlot = inSlot.get()]() -> std::shared_ptr<IHud> {
        // Each test covers a different end: the weak pointer expires when the slot lets go, the
        // reference empties when the scene destroys the layer while a shared pointer is still
        // held, and the last comparison fails when another HUD has taken the slot.
        std::shared_ptr<HudUI> layer = weak.lock();
        return layer != nullptr && live && Hud() == inSlot ? layer : nullptr;
    };
    hooks.MakeReplayHud = &ReplayHud::Make;
    hooks.MakeWatchingHud = &WatchingHud::Make;
    hooks.MakeDozadiRidHud = &DozadiRidHud::Make;
    HudContext::SetHooks(std::move(hooks));
    return *hud;
}

// Has to run before any call that is passed on to a component. The raw pointers set here refer to
// components added to mHudComps, so they are valid only as long as that container is, and a second
// run replaces the container and all of them together.
void HudUI::CreateComponents()
{
    // 1. and 2.
    mHudComps = std::make_unique<HudComponentContainer>(this);
    HudComponentContainer& c = *mHudComps;
    mControl = &c.Add<HudControl>();
    mCard = &c.Add<HudCard>();
    mSkill = &c.Add<HudSkill>();
    mIcon = &c.Add<HudIcon>();
    mUtil = &c.Add<HudUtil>();
    mEffect = &c.Add<HudEffect>();
    // Three widgets share one type. The string tells them apart, and StartBattle decides which
    // player each one shows.
    mEnemyInfoWidget = &c.Add<HudOtherInfoWidget>(std::string("EnemyInfo"));
    mEnemyInfoWidget2 = &c.Add<HudOtherInfoWidget>(std::string("EnemyInfo2"));
    mAllyInfoWidget = &c.Add<HudOtherInfoWidget>(std::string("AllyInfo"));
    mMessageWidget = &c.Add<HudMessageWidget>();
    mTimeWidget = &c.Add<HudTimeWidget>();
    mScoreWidget = &c.Add<HudScoreWidget>();
    mTotalWarModeWidget = &c.Add<HudTotalWarModeWidget>();
    mChallengeModeWidget = &c.Add<HudChallengeModeWidget>();
    mWatchingCountWidget = &c.Add<HudWatchingCountWidget>();
    // 3. Notched screens: the top edge's widgets 70 lower, the bottom edge's 50 higher.
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

void HudUI::OnDestroy()
{
    // Empties the slot only if it still holds this layer or its wrapper, so a HUD installed in the
    // meantime keeps its place.
    if (Hud() == this || (mInSlot != nullptr && Hud() == mInSlot))
        SetHud(nullptr);
    LUILayerBase::OnDestroy();
}

void HudUI::OnBackButton()
{
    if (Tutorial* tutorial = GetTutorial(); tutorial != nullptr && tutorial->ActiveBattle() != nullptr)
        return;
    Simulator* simulator = GetSimulator();
    if (simulator == nullptr)
        return;
    simulator->Stop(true);
}

void HudUI::OnPress(bool down)
{
    // Touches count only between StartBattle and FinishBattle. The layer can be visible outside
    // that span, for instance when shown before a battle is bound.
    if (!mGameStarted)
        return;
    if (down)
        mControl->OnTouchStart();
    else
        mControl->OnTouchFinish();
}

void HudUI::OnDrag(Host::Vector3 /*delta*/)
{
    if (mGameStarted)
        mControl->OnTouchMove();
}

// Returns the id of the skill or hand card in a slot, or an empty string when there is no player
// or the slot holds nothing. Callers have to accept the empty result.
std::string HudUI::GetItemDebugName(bool isSkill, int32_t deckIndex)
{
    if (mPlayer == nullptr)
        return {};
    // Slots come from the room's input log: a slot outside the skills or the hand is skipped and logged.
    if (isSkill) {
        const auto& skills = mPlayer->Skill().GetActiveSkills();
        // The range tests must stay ahead of the element access. The size is cast to a signed type
        // so that both sides compare as signed: with two skills, index 1 passes, while 2 and -1
        // are logged and give an empty name.
        if (deckIndex < 0 || deckIndex >= static_cast<int32_t>(skills.size()) ||
            skills[deckIndex] == nullptr) {
            OstrelLib::LDebug::Warn("HudUI.GetItemDebugName: no skill slot {}", deckIndex);
            return {};
        }
        return skills[deckIndex]->Id();
    }
    constexpr int32_t handSize = 4;
    // Only slots 0 to 3 reach GetCard. Index 4 becomes null without a lookup and then takes the
    // same path as an empty slot.
    const CardDeckInst* card =
        deckIndex >= 0 && deckIndex < handSize ? mPlayer->CardDeck().GetCard(deckIndex) : nullptr;
    if (card == nullptr) {
        OstrelLib::LDebug::Warn("HudUI.GetItemDebugName: no hand slot {}", deckIndex);
        return {};
    }
    return card->Data().id;
}

void HudUI::OnUseItemNetworkFail(bool isSkill, int32_t deckIndex)
{
    if (isSkill)
        mSkill->OnUseSkillNetworkFail(deckIndex);
    else
        mCard->OnUseCardNetworkFail(deckIndex);
    // The float literal picks the overload that reaches the message widget. The double overload of
    // the room interface only casts and ends up in the same place.
    ShowNetworkWarning(1.0f);
}

void HudUI::ShowWatchingCount(int32_t count)
{
    mWatchingCountWidget->SetCount(count);
}

void HudUI::OnTeamPreview(TeamPreviewCmd cmd, const UnitData* unit, OstrelLib::DVector2 pos,
                          MapEntrance* entrance)
{
    HudTeamPreview* preview = mControl != nullptr ? mControl->TeamPreview() : nullptr;
    if (preview != nullptr)
        preview->Execute(cmd, unit, pos, entrance);
}

void HudUI::SetMaskMode(CardMaskMode cardMaskMode, const std::string& idOrRarity)
{
    mCard->SetCardMaskMode(cardMaskMode, idOrRarity);
    mSkill->SetCardMaskMode(cardMaskMode, idOrRarity);
}

// Null before the first StartBattle and after ClearBattle. Fetch it anew for each use, since
// StartBattle replaces the object behind it.
Host::Transform* HudUI::HudObjContainer() const
{
    Host::SceneObject* object = mHudObjContainer.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void HudUI::Show(bool show)
{
    Owner().SetActive(show);
    if (!show)
        return;
    // Hiding leaves the panel and the animation as they are, so they are put back here: a HUD
    // shown again does not keep an alpha below 1.
    if (Host::Panel* panel = Owner().GetComponent<Host::Panel>())
        panel->Alpha = 1;
    mUtil->ResetHudAnim();
}

// Accepts a null renderer: the player and the machine are then null, the opponents' list is empty
// and the info widgets are given null.
void HudUI::StartBattle(ClientBattleRenderer* renderer)
{
    // 1. and 2.
    mGameStarted = true;
    SetEnabled(true);
    mRenderer = renderer;
    mPlayer = renderer != nullptr ? renderer->Player() : nullptr;
    mBM = renderer != nullptr ? renderer->BM() : nullptr;
    // 3.
    if (Host::SceneObject* old = mHudObjContainer.Get())
        old->GetScene().Destroy(*old);
    mHudObjContainer = &Host::World::Current().GetScene().CreateObject("HudObj");
    // 4. The opponents' first and second member, and the ally.
    BattlePlayTeam* opponents = mPlayer != nullptr ? mPlayer->OpponentPlayTeam() : nullptr;
    // Gives the reference below something to refer to when there is no opposing team, so it has to
    // outlive every use of members.
    const std::vector<BattlePlayer*> none;
    const std::vector<BattlePlayer*>& members = opponents != nullptr ? opponents->Members() : none;
    mEnemyInfoWidget->SetOtherPlayer(members.empty() ? nullptr : members[0], false);
    // A lone opponent fills the first widget and leaves this one with null; two opponents fill
    // both. Null is passed on purpose, so that a 1v1 battle after a 2v2 does not keep the earlier
    // second opponent.
    mEnemyInfoWidget2->SetOtherPlayer(members.size() == 2 ? members[1] : nullptr, false);
    mAllyInfoWidget->SetOtherPlayer(mPlayer != nullptr ? mPlayer->AllyPlayer() : nullptr, true);
    // 5.
    mHudComps->Begin();
    // 6. The lobby's rush event comes with the lobby's event information; until then no event runs.
    if (renderer != nullptr)
        renderer->SetEventMode(EventModeType::none);
}

// Ends input and frame updates but keeps the player, the machine, the container object and the
// components' state. Those last until ClearBattle or the next StartBattle.
void HudUI::FinishBattle()
{
    // Once mGameStarted is false, OnPress ignores the release of a finger still on the field, so
    // the selection is dropped here instead of waiting for that release.
    mControl->Deselect();
    mGameStarted = false;
    SetEnabled(false);
}

void HudUI::ClearBattle()
{
    mGameStarted = false;
    SetEnabled(false);
    mPlayer = nullptr;
    mBM = nullptr;
    if (Host::SceneObject* object = mHudObjContainer.Get())
        object->GetScene().Destroy(*object);
    mHudObjContainer = nullptr;
    // At this point Player(), BM() and HudObjContainer() already return null, so no component's
    // Finish may rely on them.
    mHudComps->Finish();
}

void HudUI::OnUpdate()
{
    // Catches a layer that is enabled while no battle runs: its first update switches it off
    // again, and StartBattle switches it back on.
    if (!mGameStarted) {
        SetEnabled(false);
        return;
    }
    mHudComps->Update(GetWorld().DeltaTime());
}

// Not tied to mGameStarted, unlike OnUpdate: a tick that arrives after FinishBattle still reaches
// the components.
void HudUI::Tick()
{
    mHudComps->Tick();
}

void HudUI::PlayIntroAnim(bool fastEnter, std::function<void()> onFinish)
{
    mUtil->PlayHudAnim(true, std::move(onFinish), fastEnter);
}

void HudUI::PlayOutroAnim()
{
    mUtil->PlayHudAnim(false, {}, false);
}

void HudUI::OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                            bool succeeded)
{
    // The null test is needed besides the comparison. mPlayer is null outside a battle, so a null
    // player would otherwise count as the local one.
    if (player != nullptr && player == mPlayer)
        mCard->OnUseResult(cardId, deckIndex, succeeded);
    else if (player != nullptr)
        PlayOtherPlayerSpellSound(cardId);
}

void HudUI::PlayOtherPlayerSpellSound(const std::string& cardId) const
{
    if (mBM == nullptr)
        return;
    const auto& cards = mBM->Datasheet().CardData;
    const auto it = cards.find(cardId);
    if (it == cards.end() || it->second == nullptr)
        return;
    // A mirror card shows the card it copied, which the renderer's card data does not name: only spell
    // cards of their own play here.
    HudUtil::PlaySpellCardSound(*it->second);
}

// The local player's result goes to the skill component. For another player only the skill's sound
// is played, and a skill without a sound row or with an empty sound name stays silent.
void HudUI::OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded)
{
    if (player != nullptr && player == mPlayer) {
        mSkill->OnUseResult(skillId, succeeded);
        return;
    }
    const auto& gameData = GetGameData();
    if (player == nullptr || gameData == nullptr)
        return;
    const auto row = gameData->CmdrSkillSoundData.find(skillId);
    if (row != gameData->CmdrSkillSoundData.end() && row->second != nullptr && !row->second->sound.empty())
        SoundGroup::PlaySound(row->second->sound);
}

void HudUI::OnCardRotated(BattlePlayer* player)
{
    if (player != nullptr && player == mPlayer)
        mCard->OnRotated();
}

void HudUI::OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total)
{
    mTotalWarModeWidget->OnTimeRefreshAddPoint(effectType, addPoint, elapsed, total);
}

void HudUI::SetRemainTime(float remainSec)
{
    mTimeWidget->SetRemainTime(remainSec, false);
}

void HudUI::ShowDoubleMP(bool isShow)
{
    mTimeWidget->ShowDoubleMP(isShow);
}

void HudUI::ShowSuddenDeath(bool suddenDeath)
{
    mTimeWidget->ShowSuddenDeath(suddenDeath);
}

void HudUI::ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                              float duration)
{
    mMessageWidget->ShowSystemMessage(msg, std::move(onFinish), isShowIcon, duration);
}

void HudUI::ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg, float duration)
{
    mMessageWidget->ShowSystemMessage(topMsg, bottomMsg, duration);
}

void HudUI::ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration)
{
    mMessageWidget->ShowNotify(msg, relavantTouchPos, duration);
}

void HudUI::ShowNetworkWarning(float duration)
{
    mMessageWidget->ShowNetworkWarning(duration);
}

void HudUI::SetScore(BattleTeam team, int32_t score)
{
    mScoreWidget->SetScore(team, score);
}

void HudUI::ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point)
{
    mEffect->ShowPointAcquiredEffect(actor, costType, point);
}

void HudUI::ShowPointAcquiredEffectFromUI(CostType costType, int32_t point)
{
    mTotalWarModeWidget->ShowPointAcquiredEffect(costType, point);
}

void HudUI::OnEntranceChanged(MapEntrance* entrance)
{
    if (mControl->Entrances() != nullptr)
        mControl->Entrances()->OnEntranceChanged(entrance);
}

// Finds the widget by elimination: the local player, the ally, the primary opponent, then anyone
// left. In a 2v2 battle the fourth player therefore lands in the second enemy widget.
void HudUI::ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData)
{
    if (player == nullptr)
        return;
    if (player == mPlayer) {
        mSkill->ShowSkillName(skillData);
        return;
    }
    // In a battle without an ally AllyPlayer is null and cannot match, since player was found to
    // be non-null above.
    if (mPlayer != nullptr && player == mPlayer->AllyPlayer()) {
        mAllyInfoWidget->ShowSkillName(skillData);
        return;
    }
    const BattlePlayTeam* opponents = mPlayer != nullptr ? mPlayer->OpponentPlayTeam() : nullptr;
    // Relies on PrimaryPlayer being the member that StartBattle gave to the first enemy widget,
    // members[0]. If either choice changes, the name shows beside the wrong opponent.
    if (opponents != nullptr && player == opponents->PrimaryPlayer())
        mEnemyInfoWidget->ShowSkillName(skillData);
    else
        mEnemyInfoWidget2->ShowSkillName(skillData);
}

// Returns null for the other team, for cost types other than CP and MP, and while no player is
// bound, so callers must check. The team is compared, not the player: an ally's points get the
// local player's scaler too.
OstrelLib::Engine::LTickScaler* HudUI::GetPointTickScaler(CostType costType, BattleTeam ownerTeam)
{
    if (mPlayer == nullptr || ownerTeam != mPlayer->Team())
        return nullptr;
    if (costType == CostType::CP)
        return mSkill->CPTickScaler();
    if (costType == CostType::MP)
        return mCard->MPTickScaler();
    return nullptr;
}

void HudUI::ShowChallengeStep(int32_t step)
{
    mChallengeModeWidget->ShowDefenseStep(step);
}

int32_t HudUI::GetChallengeStep()
{
    return mChallengeModeWidget->GetDefenseStep();
}

void HudUI::OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam)
{
    // The container is looked up for each call and is null once ClearBattle has run.
    mEffect->ShowEffectLane(duration, gridArea, battleTeam, HudObjContainer());
}

IHudTouchControl* HudUI::TouchControl()
{
    return mControl;
}

// ---- HudMatchScreens ----

void HudMatchScreens::HudShow(bool show)
{
    // The base call comes first and does not depend on a HUD, so the call is recorded even when
    // there is none to show. Most of the forwarding methods below keep this order.
    HeadlessMatchScreens::HudShow(show);
    if (IHud* hud = HudContext::Current())
        hud->Show(show);
}

void HudMatchScreens::HideHud()
{
    HeadlessMatchScreens::HideHud();
    HudContext::HideHud();
}

void HudMatchScreens::HudPlayIntroAnim(bool fastEnter, std::function<void()> onEnd)
{
    IHud* hud = HudContext::Current();
    if (hud == nullptr) {
        HeadlessMatchScreens::HudPlayIntroAnim(fastEnter, std::move(onEnd));
        return;
    }
    // Recorded by hand because the base would take onEnd as well. The callback is moved to exactly
    // one receiver: the base without a HUD, the HUD otherwise.
    Calls.Record(fastEnter ? "HudIntro fast" : "HudIntro");
    hud->PlayIntroAnim(fastEnter, std::move(onEnd));
}

void HudMatchScreens::HudPlayOutroAnim()
{
    HeadlessMatchScreens::HudPlayOutroAnim();
    if (IHud* hud = HudContext::Current())
        hud->PlayOutroAnim();
}

void HudMatchScreens::HudTick()
{
    HeadlessMatchScreens::HudTick();
    if (IHud* hud = HudContext::Current())
        hud->Tick();
}

void HudMatchScreens::TutorialSetBattleStarted()
{
    HeadlessMatchScreens::TutorialSetBattleStarted();
    if (TutorialBattle* battle = TutorialBattle::Active())
        battle->SetBattleStarted();
}

void HudMatchScreens::TutorialShuffleDeck(std::vector<std::shared_ptr<CardData>>& cards,
                                          std::vector<int32_t>& cardLevels)
{
    // Both lists are passed by reference for the phase to change in place. Without an active
    // tutorial battle they stay in the order they came.
    if (const TutorialBattle* battle = TutorialBattle::Active())
        battle->ShuffleDeck(cards, cardLevels);
}

std::string HudMatchScreens::TutorialBaseBuildingEffect()
{
    const TutorialBattle* battle = TutorialBattle::Active();
    // Both the battle and its phase data can be absent; either case gives an empty name.
    return battle != nullptr && battle->PhaseData != nullptr ? battle->PhaseData->baseBuildingEffect
                                                             : std::string();
}

void HudMatchScreens::HudSystemMessage(const std::string& textKey)
{
    HeadlessMatchScreens::HudSystemMessage(textKey);
    // The base is given the text key, while the HUD gets the text looked up for it.
    if (IHud* hud = HudContext::Current())
        hud->ShowSystemMessage(RenderServices::GetText(textKey), nullptr, false, 0);
}

// The tank-ace intro and result layers.

namespace {

// A manager counts only once it has its normal root. Before that this returns null, so callers
// need a single test to choose between a real layer and the headless base.
OstrelLib::Engine::LUILayerManager* ActiveLayerManager()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr && manager->NormalTm() != nullptr ? manager : nullptr;
}

}  // namespace

void HudMatchScreens::OpenIntroLayer(const std::string& layer, const std::string& templ,
                                     const BattlePlayer* player, bool fastEnter,
                                     std::function<void()> onFinish)
{
    OstrelLib::Engine::LUILayerManager* manager = ActiveLayerManager();
    // Any other layer name, or no usable manager, goes to the base. onFinish is moved on one path
    // only, which is why this branch has to return.
    if (layer != DozadiRidIntroUI::LayerTypeName() || manager == nullptr) {
        HeadlessMatchScreens::OpenIntroLayer(layer, templ, player, fastEnter, std::move(onFinish));
        return;
    }
    // With layer L and template T this records "IntroLayer L T", and "IntroLayer L T fast" for a
    // fast entry.
    Calls.Record(fmt::format("IntroLayer {} {}{}", layer, templ, fastEnter ? " fast" : ""));
    MatchScreenUtil::OpenIntro<DozadiRidIntroUI>(*manager, templ, player, MatchArenaName(), fastEnter,
                                                 std::move(onFinish));
}

void HudMatchScreens::OpenResultLayer(
    const std::string& layer, const std::string& templ, const BattlePlayer* player,
    const BattleResult& result, std::shared_ptr<Account> newAccount,
    std::function<void(const BattleResult&, std::shared_ptr<Account>)> onEnd)
{
    OstrelLib::Engine::LUILayerManager* manager = ActiveLayerManager();
    const bool dozadi = layer == DozadiRid_ResultUI::LayerTypeName();
    // Two layer names are served here. For the challenge result dozadi is false but the name
    // matches, so the test fails and the last branch opens it; an unknown name or a missing
    // manager goes to the base.
    if ((!dozadi && layer != Challenge_ResultUI::LayerTypeName()) || manager == nullptr) {
        HeadlessMatchScreens::OpenResultLayer(layer, templ, player, result, std::move(newAccount),
                                              std::move(onEnd));
        return;
    }
    Calls.Record(fmt::format("ResultLayer {} {}", layer, templ));
    // The layer type is a template argument, so the choice needs a branch for each type. Only one
    // of them runs, so the account and the callback are moved once.
    if (dozadi)
        MatchScreenUtil::OpenResult<DozadiRid_ResultUI>(*manager, templ, player, result,
                                                        std::move(newAccount), std::move(onEnd));
    else
        MatchScreenUtil::OpenResult<Challenge_ResultUI>(*manager, templ, player, result,
                                                        std::move(newAccount), std::move(onEnd));
}

// The chat layer of the battle.

void HudMatchScreens::OpenChat()
{
    HeadlessMatchScreens::OpenChat();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return;
    // One chat layer per battle: one left open by an earlier battle goes first.
    if (HudChat* earlier = HudChat::Find())
        earlier->Clear();
    manager->AddLayer<HudChat>()->Init();
}

void HudMatchScreens::ClearChat()
{
    HeadlessMatchScreens::ClearChat();
    if (HudChat* chat = HudChat::Find())
        chat->Clear();
}

void HudMatchScreens::ShowEmoticon(int32_t playerIndex, int32_t emoticonIndex)
{
    HeadlessMatchScreens::ShowEmoticon(playerIndex, emoticonIndex);
    if (HudChat* chat = HudChat::Find())
        chat->ShowEmoticon(playerIndex, emoticonIndex);
}

// The watched battle's HUD.

void HudMatchScreens::HudWatchingCount(int32_t count)
{
    HeadlessMatchScreens::HudWatchingCount(count);
    // The cast is null both without a HUD and when the current one is not the watching HUD, so the
    // count goes no further. HudUI gets its own count through ShowWatchingCount of the room
    // interface.
    if (auto* hud = dynamic_cast<WatchingHud*>(HudContext::Current()))
        hud->ShowWatchingCount(count);
}

void HudMatchScreens::HudNetworkWarning(double seconds)
{
    HeadlessMatchScreens::HudNetworkWarning(seconds);
    // As with the watching count, only the watching HUD is served here; HudUI has its own
    // ShowNetworkWarning for the rooms.
    if (auto* hud = dynamic_cast<WatchingHud*>(HudContext::Current()))
        hud->ShowNetworkWarning(static_cast<float>(seconds));
}

}  // namespace Torka
