/*
 * Shows the hands of the local player and the opponent during a battle and lets the user stop,
 * pause or speed up its playback. A ReplayPlayer is the view of one player and owns the card and
 * skill items that its two deck widgets arrange. HandViewHud keeps these views beside a container
 * of shared widgets and hands each call on to the view or widget concerned. ReplayHud adds the
 * mode widgets and the playback buttons. The components must exist before StartBattle, which sets
 * up the battle state, then the hands, then begins the widgets; ClearBattle undoes this and leaves
 * the components for the next battle.
 */
#include "Scripts/UI/Hud/ReplayHud.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

namespace Torka {

using HudParts::PartOf;

namespace {

// A path without a label is skipped, so a template may leave out single labels.
void SetLabel(Host::SceneObject* root, std::string_view path, const std::string& text)
{
    if (Host::Label* label = PartOf<Host::Label>(root, path))
        label->Text = text;
}

}  // namespace

// ---- ReplayPlayer ----

ReplayPlayer::ReplayPlayer(BattlePlayer* player, Host::SceneObject* parentObj, bool isWatchingMode)
    : mPlayer(player)
{
    // The widgets get plain pointers while mCards and mSkills own the items. Each pointer is taken
    // before its item is moved into the map, since the moved-from item is null. Ids must be unique
    // within a deck: a second item under the same id would destroy the first, whose pointer is
    // already in the list.
    std::vector<HudCardItem*> cards;
    BattleCardDeck* deck = player != nullptr ? &player->CardDeck() : nullptr;
    if (deck != nullptr)
        for (const auto& card : deck->Cards()) {
            auto item = std::make_unique<HudCardItem>(nullptr, card.get());
            item->SetBlind(isWatchingMode);
            cards.push_back(item.get());
            mCards[card->Id()] = std::move(item);
        }
    // Created without a player too, with a null deck and an empty list, because Update, Tick and
    // Finish use both deck widgets unchecked.
    mCardWidget = std::make_unique<HudCardDeckWidget>(parentObj);
    mCardWidget->Init(deck, std::move(cards));
    std::vector<HudSkillButton*> skills;
    BattleCmdrSkill* cmdrSkill = player != nullptr ? &player->Skill() : nullptr;
    if (cmdrSkill != nullptr)
        for (CmdrSkillInst* skill : cmdrSkill->GetActiveSkills()) {
            // Empty slots get no item but still count in the size passed to Init below: three
            // slots with one empty give two buttons and a count of 3.
            if (skill == nullptr)
                continue;
            auto item = std::make_unique<HudSkillItem>(nullptr, skill);
            item->SetBlind(isWatchingMode);
            skills.push_back(item.get());
            mSkills[skill->Id()] = std::move(item);
        }
    mSkillWidget = std::make_unique<HudSkillDeckWidget>(parentObj);
    mSkillWidget->Init(cmdrSkill, std::move(skills),
                       cmdrSkill != nullptr ? cmdrSkill->GetActiveSkills().size() : 0);
    SetPlayerInfo(parentObj);
}

ReplayPlayer::~ReplayPlayer() = default;

// Runs once, at construction; later changes of the player's data don't reach these labels. A
// player without a corps gets the table text for that case.
void ReplayPlayer::SetPlayerInfo(Host::SceneObject* parentObj)
{
    Host::SceneObject* info = parentObj != nullptr ? parentObj->Find("Info") : nullptr;
    if (info == nullptr || mPlayer == nullptr)
        return;
    SetLabel(info, "Level/Label", std::to_string(mPlayer->UserLevel()));
    SetLabel(info, "ID_Label", mPlayer->UserName());
    SetLabel(info, "Rank_Point/Label", std::to_string(mPlayer->SkillScore()));
    SetLabel(info, "Corps/Name_Label",
             mPlayer->CorpsName().empty() ? TableTextOrId("Corps.Text.NoCorps") : mPlayer->CorpsName());
}

// Moves items and widgets by frame time; the gauge values are set in Tick instead.
void ReplayPlayer::Update(float deltaTime)
{
    for (const auto& [id, card] : mCards)
        card->Update(deltaTime);
    for (const auto& [id, skill] : mSkills)
        skill->Update(deltaTime);
    mCardWidget->Update(deltaTime);
    mSkillWidget->Update(deltaTime);
}

// Takes no time step: after the items have ticked, it refreshes both gauges and the radio jamming
// effect.
void ReplayPlayer::Tick()
{
    for (const auto& [id, card] : mCards)
        card->Tick();
    for (const auto& [id, skill] : mSkills)
        skill->Tick();
    mCardWidget->SetGauge();
    mSkillWidget->SetGauge();
    mSkillWidget->UpdateRadioJammingEffect();
}

// Clears the items and widgets but frees nothing; the items live until the view itself is
// destroyed.
void ReplayPlayer::Finish()
{
    for (const auto& [id, card] : mCards)
        card->Clear();
    for (const auto& [id, skill] : mSkills)
        skill->Clear();
    mCardWidget->Clear();
    mSkillWidget->Clear();
}

HudCardItem* ReplayPlayer::Card(const std::string& cardId) const
{
    // The item showing the card: the widget's arrangement gave each item the card of its deck position.
    return mCardWidget->GetCardItem(cardId);
}

// Looks up the id the item was built with, where Card asks the widget for its current arrangement.
// An unknown id gives null.
HudSkillItem* ReplayPlayer::Skill(const std::string& skillId) const
{
    const auto it = mSkills.find(skillId);
    return it != mSkills.end() ? it->second.get() : nullptr;
}

// ---- HandViewHud ----

HandViewHud::HandViewHud() = default;

// Copies only the component base. The container and the widget pointers aren't taken over, so the
// copy doesn't point into the source's widgets and needs its own CreateSharedComponents.
HandViewHud::HandViewHud(const HandViewHud& other) : Component(other) {}

HandViewHud::~HandViewHud() = default;

// The container owns the widgets and the members only point into it, so they are valid as long as
// mHudComps is. Must run before the forwarding methods below, which use these pointers unchecked.
HudComponentContainer& HandViewHud::CreateSharedComponents()
{
    mHudComps = std::make_unique<HudComponentContainer>(this);
    HudComponentContainer& c = *mHudComps;
    mIcon = &c.Add<HudIcon>();
    mUtil = &c.Add<HudUtil>();
    mEffect = &c.Add<HudEffect>();
    mMessageWidget = &c.Add<HudMessageWidget>();
    mTimeWidget = &c.Add<HudTimeWidget>();
    mScoreWidget = &c.Add<HudScoreWidget>();
    return c;
}

// Null outside a battle, as the object is created in StartShared and destroyed in ClearBattle.
Host::Transform* HandViewHud::HudObjContainer() const
{
    Host::SceneObject* object = mHudObjContainer.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

ReplayPlayer* HandViewHud::FindView(const BattlePlayer* player) const
{
    // Needed because MakeHands adds a view for the local player even when there is none; a null
    // argument would otherwise match that view.
    if (player == nullptr)
        return nullptr;
    for (const auto& view : mPlayerDecks)
        if (view->Player() == player)
            return view.get();
    return nullptr;
}

void HandViewHud::Show(bool show)
{
    Owner().SetActive(show);
    if (show)
        mUtil->ResetHudAnim();
}

// Prepares the battle state and returns the data node on which the caller binds its actions. A
// null renderer leaves player and machine null.
Nimbra::NimbraDatayard& HandViewHud::StartShared(ClientBattleRenderer* renderer)
{
    mGameStarted = true;
    SetEnabled(true);
    mRenderer = renderer;
    mPlayer = renderer != nullptr ? renderer->Player() : nullptr;
    mBM = renderer != nullptr ? renderer->BM() : nullptr;
    // Starting again without a ClearBattle in between would otherwise leave the previous container
    // in the scene.
    if (Host::SceneObject* old = mHudObjContainer.Get())
        old->GetScene().Destroy(*old);
    mHudObjContainer = &Host::World::Current().GetScene().CreateObject("HudObj");
    Nimbra::NimbraDatayard* root = NimbraRoot();
    // Without a shared binding root the HUD makes one of its own, once, and reuses it in later
    // battles; OnDestroy removes it.
    if (root == nullptr) {
        Host::SceneObject* object = mOwnBindingRoot.Get();
        if (object == nullptr) {
            object = &Owner().GetScene().CreateObject(Owner().Name() + "BindingRoot");
            TorkaNimbra::CreateNimbraRoot(*object);
            mOwnBindingRoot = object;
        }
        root = object->GetComponent<Nimbra::NimbraDatayard>();
    }
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
    mDatayard = &node;
    return node;
}

// Builds the local player's view first, then the opponent's. Returns the opponent only if a view
// was made for it, so null means a hidden enemy side or no opponent. With faceDown the items are
// set blind.
BattlePlayer* HandViewHud::MakeHands(bool faceDown)
{
    mPlayerDecks.clear();
    mPlayerDecks.push_back(std::make_unique<ReplayPlayer>(
        mPlayer, Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "Ally"), faceDown));
    const BattleRoomSetting* setting = mRenderer != nullptr ? mRenderer->RoomSetting().get() : nullptr;
    // Only the defence challenge hides the enemy side; without a room setting it is shown.
    const bool showEnemy = setting == nullptr || setting->ChallengeMode() != ChallengeMode::defense;
    Host::SceneObject* enemy = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "Enemy");
    if (enemy != nullptr)
        enemy->SetActive(showEnemy);
    BattlePlayTeam* opponents = mPlayer != nullptr ? mPlayer->OpponentPlayTeam() : nullptr;
    BattlePlayer* opponent = opponents != nullptr ? opponents->PrimaryPlayer() : nullptr;
    if (!showEnemy || opponent == nullptr)
        return nullptr;
    mPlayerDecks.push_back(std::make_unique<ReplayPlayer>(opponent, enemy, faceDown));
    return opponent;
}

// Call after MakeHands, so that the views exist when the widgets begin. The back handler stays
// installed until ClearBattle replaces it with an empty one.
void HandViewHud::BeginShared(std::function<void()> onBack)
{
    mHudComps->Begin();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->SetBackButtonHandler(std::move(onBack));
}

// Ends the battle but keeps mHudComps: the widgets are only finished and can begin again. The
// views are finished before the list destroys them.
void HandViewHud::ClearBattle()
{
    mGameStarted = false;
    SetEnabled(false);
    mPlayer = nullptr;
    mBM = nullptr;
    if (Host::SceneObject* object = mHudObjContainer.Get())
        object->GetScene().Destroy(*object);
    mHudObjContainer = nullptr;
    mHudComps->Finish();
    for (const auto& view : mPlayerDecks)
        view->Finish();
    mPlayerDecks.clear();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->SetBackButtonHandler({});
}

void HandViewHud::OnUpdate()
{
    // A HUD enabled outside a battle turns itself off at its first update; StartShared enables it
    // again.
    if (!mGameStarted) {
        SetEnabled(false);
        return;
    }
    const float deltaTime = GetWorld().DeltaTime();
    for (const auto& view : mPlayerDecks)
        view->Update(deltaTime);
    mHudComps->Update(deltaTime);
}

// The own root is a separate scene object, not a part of the HUD's object, so it has to be
// destroyed explicitly.
void HandViewHud::OnDestroy()
{
    if (Host::SceneObject* object = mOwnBindingRoot.Get())
        object->GetScene().Destroy(*object);
    mOwnBindingRoot = nullptr;
}

// The counterpart of OnUpdate for battle ticks: gauges and the remaining time advance here, not
// with the frame.
void HandViewHud::Tick()
{
    for (const auto& view : mPlayerDecks)
        view->Tick();
    mHudComps->Tick();
}

// Goes from the player's view to the item showing the card and on to its card instance; if one of
// them is missing, no sound is played.
void HandViewHud::PlaySpellSound(const BattlePlayer* player, const std::string& cardId) const
{
    const ReplayPlayer* view = FindView(player);
    const HudCardItem* item = view != nullptr ? view->Card(cardId) : nullptr;
    const CardDeckInst* card = item != nullptr ? item->CardInst() : nullptr;
    if (card == nullptr)
        return;
    // A mirror card sounds like the spell it copied. If it has copied nothing, or a card that
    // isn't a spell, the cast gives null and it stays silent.
    if (card->Data().cardType2 == CardType2::mirror) {
        const auto* mirror = dynamic_cast<const CardDeck_mirror*>(card);
        card = mirror != nullptr ? dynamic_cast<const CardDeck_spell*>(mirror->CopiedCard()) : nullptr;
        if (card == nullptr)
            return;
    }
    HudUtil::PlaySpellCardSound(card->Data());
}

void HandViewHud::SetRemainTime(float remainSec)
{
    // Without reset the label is rewritten only when the rounded-up second changes: 12.3 and then
    // 12.1 both give 13, so the second call leaves it alone.
    mTimeWidget->SetRemainTime(remainSec, false);
}

void HandViewHud::ShowDoubleMP(bool show)
{
    mTimeWidget->ShowDoubleMP(show);
}

void HandViewHud::ShowSuddenDeath(bool show)
{
    mTimeWidget->ShowSuddenDeath(show);
}

void HandViewHud::ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                                    float duration)
{
    mMessageWidget->ShowSystemMessage(msg, std::move(onFinish), isShowIcon, duration);
}

void HandViewHud::ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg, float duration)
{
    mMessageWidget->ShowSystemMessage(topMsg, bottomMsg, duration);
}

void HandViewHud::ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration)
{
    mMessageWidget->ShowNotify(msg, relavantTouchPos, duration);
}

void HandViewHud::ShowNetworkWarning(float duration)
{
    mMessageWidget->ShowNetworkWarning(duration);
}

void HandViewHud::SetScore(BattleTeam team, int32_t score)
{
    mScoreWidget->SetScore(team, score);
}

void HandViewHud::ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point)
{
    mEffect->ShowPointAcquiredEffect(actor, costType, point);
}

// A player without a view, such as an opponent hidden in a defence challenge, is ignored.
void HandViewHud::ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData)
{
    if (ReplayPlayer* view = FindView(player))
        view->SkillWidget().ShowSkillName(skillData);
}

// Uses the first view whose player is in the team. The result is null for a cost type other than
// CP and MP, and for a team without a view.
OstrelLib::Engine::LTickScaler* HandViewHud::GetPointTickScaler(CostType costType, BattleTeam ownerTeam)
{
    for (const auto& view : mPlayerDecks) {
        if (view->Player() == nullptr || view->Player()->Team() != ownerTeam)
            continue;
        if (costType == CostType::CP)
            return view->SkillWidget().CPGauge().TickScaler();
        if (costType == CostType::MP)
            return view->CardWidget().MPGauge().TickScaler();
        return nullptr;
    }
    return nullptr;
}

// ---- ReplayHud ----

ReplayHud::ReplayHud() = default;

// As in the base, the mode widget pointers are not taken over; the copy needs its own
// CreateComponents.
ReplayHud::ReplayHud(const ReplayHud& other) : Cloneable(other) {}

ReplayHud::~ReplayHud() = default;

std::shared_ptr<IHud> ReplayHud::Make(Host::SceneObject& hudObject)
{
    ReplayHud& hud = hudObject.AddComponent<ReplayHud>();
    hud.CreateComponents();
    // The scene object owns the component, so the deleter does nothing. The pointer doesn't keep
    // the HUD alive and must not be used after the object is destroyed.
    return std::shared_ptr<IHud>(&hud, [](IHud*) {});
}

void ReplayHud::CreateComponents()
{
    HudComponentContainer& c = CreateSharedComponents();
    mTotalWarModeWidget = &c.Add<HudTotalWarModeWidget>();
    mChallengeModeWidget = &c.Add<HudChallengeModeWidget>();
    // Notched screens: the top edge's widgets 70 lower, the bottom edge's 50 higher.
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

void ReplayHud::StartBattle(ClientBattleRenderer* renderer)
{
    // 1. and 2.
    Nimbra::NimbraDatayard& node = StartShared(renderer);
    // Must come before UpdatePlaySpeed below, which passes the speed to this simulator.
    mSimulator = GetSimulator();
    // 3.
    Host::Ref<ReplayHud> self = this;
    const auto bind = [&node, this](const char* key, void (ReplayHud::*action)()) {
        Nimbra::BindAction(node, key, *this, action);
    };
    bind("OnStopButton", &ReplayHud::OnStopButton);
    bind("OnPauseButton", &ReplayHud::OnPauseButton);
    bind("OnSpeedButton", &ReplayHud::OnSpeedButton);
    // Applies the current step, so a speed chosen in an earlier battle carries over, and fills in
    // the speed text.
    UpdatePlaySpeed();
    // 4. Both hands face up.
    MakeHands(false);
    // 5. and 6.
    BeginShared([self] {
        if (ReplayHud* hud = self.Get())
            hud->OnStopButton();
    });
}

// Closes a stop question that may still be open when the battle ends. The battle state itself is
// released in ClearBattle.
void ReplayHud::FinishBattle()
{
    YesNoPopupUI::FindAndCancel();
}

void ReplayHud::PlayIntroAnim(bool fastEnter, std::function<void()> onFinish)
{
    mUtil->PlayHudAnim(true, std::move(onFinish), fastEnter);
}

void ReplayHud::PlayOutroAnim()
{
    mUtil->PlayHudAnim(false, {}, false);
}

void ReplayHud::OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t /*deckIndex*/,
                                bool /*succeeded*/)
{
    PlaySpellSound(player, cardId);
}

// In watching mode the hand keeps its arrangement; otherwise the player's cards are laid out anew
// after the rotation.
void ReplayHud::OnCardRotated(BattlePlayer* player)
{
    if (mRenderer != nullptr && mRenderer->WatchingMode())
        return;
    if (ReplayPlayer* view = FindView(player))
        view->CardWidget().Arrange();
}

void ReplayHud::OnTimeRefreshAddPoint(EffectType effectType, float addPoint, float elapsed, float total)
{
    mTotalWarModeWidget->OnTimeRefreshAddPoint(effectType, addPoint, elapsed, total);
}

void ReplayHud::ShowPointAcquiredEffectFromUI(CostType costType, int32_t point)
{
    mTotalWarModeWidget->ShowPointAcquiredEffect(costType, point);
}

void ReplayHud::ShowChallengeStep(int32_t step)
{
    mChallengeModeWidget->ShowDefenseStep(step);
}

int32_t ReplayHud::GetChallengeStep()
{
    return mChallengeModeWidget->GetDefenseStep();
}

void ReplayHud::OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam)
{
    mEffect->ShowEffectLane(duration, gridArea, battleTeam, HudObjContainer());
}

// Reached from the button and from the back handler; outside a battle it does nothing.
void ReplayHud::OnStopButton()
{
    if (!mGameStarted)
        return;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
    // The simulator is looked up when the user confirms, not when the question opens, since it may
    // be gone by then.
    YesNoPopupUI::Show(TableTextOrId("Replay.ReturnMenu.Title"), TableTextOrId("Replay.ReturnMenu.Info"), [] {
        if (Simulator* simulator = GetSimulator())
            simulator->Stop(true);
    });
}

void ReplayHud::OnPauseButton()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
    Simulator* simulator = mSimulator.Get();
    if (simulator == nullptr)
        return;
    simulator->TogglePause();
    // Publishes the state read back from the simulator, so the display follows what the toggle
    // really did.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("Paused", simulator->Paused());
}

void ReplayHud::OnSpeedButton()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
    // Steps on and wraps at the end: with three steps the index would run 0, 1, 2, 0. The
    // remainder keeps it in the range UpdatePlaySpeed relies on.
    mSpeedIndex = (mSpeedIndex + 1) % static_cast<int32_t>(mSpeedSteps.size());
    UpdatePlaySpeed();
}

// Simulator and display are served independently: without a simulator the speed text still
// changes, and without a data node the speed is still set.
void ReplayHud::UpdatePlaySpeed()
{
    const SpeedStep& step = mSpeedSteps[static_cast<std::size_t>(mSpeedIndex)];
    if (Simulator* simulator = mSimulator.Get())
        simulator->SetPlaySpeed(step.speed);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("Speed", std::string(step.label));
}

}  // namespace Torka
