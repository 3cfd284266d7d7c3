#include "Scripts/UI/Hud/WatchingHud.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/World.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

namespace Torka {

namespace {

std::string Text(const char* id)
{
    return String() != nullptr ? String()->Get(id) : id;
}

void PlayClip(Host::SceneObject* object, const std::string& clip)
{
    Host::ClipPlayer* player = object != nullptr ? object->GetComponent<Host::ClipPlayer>() : nullptr;
    if (player == nullptr)
        return;
    if (player->GetState(clip) == nullptr)
        for (const Host::Clip& c : player->Clips)
            if (c.name == clip)
                player->AddClip(std::make_shared<const Host::Clip>(c));
    player->Play(clip);
}

// The name's colour tween below the hand: played for a holder of the pass, else reset and off.
void ShowPassName(Host::SceneObject* hand, const char* tag, const BattlePlayer* player)
{
    Host::Tween* tween =
        hand != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Tween>(*hand, tag) : nullptr;
    if (tween == nullptr)
        return;
    if (player != nullptr && player->HaveTorkaPass()) {
        tween->PlayForward();
        return;
    }
    tween->SetTweenFactor(0);
    tween->SetEnabled(false);
}

}  // namespace

WatchingHud::WatchingHud() = default;

WatchingHud::WatchingHud(const WatchingHud& other) : Cloneable(other) {}

WatchingHud::~WatchingHud() = default;

std::shared_ptr<IHud> WatchingHud::Make(Host::SceneObject& hudObject)
{
    WatchingHud& hud = hudObject.AddComponent<WatchingHud>();
    hud.CreateComponents();
    return std::shared_ptr<IHud>(&hud, [](IHud*) {});
}

void WatchingHud::CreateComponents()
{
    mHudComps = std::make_unique<HudComponentContainer>(this);
    HudComponentContainer& c = *mHudComps;
    mIcon = &c.Add<HudIcon>();
    mUtil = &c.Add<HudUtil>();
    mEffect = &c.Add<HudEffect>();
    mMessageWidget = &c.Add<HudMessageWidget>();
    mTimeWidget = &c.Add<HudTimeWidget>();
    mScoreWidget = &c.Add<HudScoreWidget>();
    mWatchingCountWidget = &c.Add<HudWatchingCountWidget>();
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

Host::Transform* WatchingHud::HudObjContainer() const
{
    Host::SceneObject* object = mHudObjContainer.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void WatchingHud::Show(bool show)
{
    Owner().SetActive(show);
    if (show)
        mUtil->ResetHudAnim();
}

void WatchingHud::StartBattle(ClientBattleRenderer* renderer)
{
    // 1.
    mGameStarted = true;
    SetEnabled(true);
    mRenderer = renderer;
    mPlayer = renderer != nullptr ? renderer->Player() : nullptr;
    mBM = renderer != nullptr ? renderer->BM() : nullptr;
    if (Host::SceneObject* old = mHudObjContainer.Get())
        old->GetScene().Destroy(*old);
    mHudObjContainer = &Host::World::Current().GetScene().CreateObject("HudObj");
    // 2.
    Nimbra::NimbraDatayard& node = ReplayHands::InstallNode(Owner(), mOwnBindingRoot);
    mDatayard = &node;
    node.Set("OnStopButton", Nimbra::NimbraValue::Function([self = Host::Ref<WatchingHud>(this)] {
                 if (WatchingHud* hud = self.Get())
                     hud->OnStopButton();
             }));
    // 3. Both hands face down; the opponents' only outside a defence challenge.
    mPlayerDecks.clear();
    Host::SceneObject* ally = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "Ally");
    mPlayerDecks.push_back(std::make_unique<ReplayPlayer>(mPlayer, ally, true));
    ShowPassName(ally, "PlayerUserName", mPlayer);
    Host::SceneObject* enemy = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "Enemy");
    const bool showEnemy = !ReplayHands::IsDefenseChallenge(renderer);
    if (enemy != nullptr)
        enemy->SetActive(showEnemy);
    BattlePlayTeam* opponents = mPlayer != nullptr ? mPlayer->OpponentPlayTeam() : nullptr;
    BattlePlayer* opponent = opponents != nullptr ? opponents->PrimaryPlayer() : nullptr;
    if (showEnemy && opponent != nullptr) {
        ShowPassName(enemy, "EnemyUserName", opponent);
        mPlayerDecks.push_back(std::make_unique<ReplayPlayer>(opponent, enemy, true));
    }
    // 4.
    mHudComps->Begin();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->SetBackButtonHandler([self = Host::Ref<WatchingHud>(this)] {
            if (WatchingHud* hud = self.Get())
                hud->OnStopButton();
        });
}

void WatchingHud::FinishBattle()
{
    mHideMenuRoutine.Stop();
    YesNoPopupUI::FindAndCancel();
}

void WatchingHud::ClearBattle()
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

void WatchingHud::OnUpdate()
{
    if (!mGameStarted) {
        SetEnabled(false);
        return;
    }
    const float deltaTime = GetWorld().DeltaTime();
    for (const auto& view : mPlayerDecks)
        view->Update(deltaTime);
    mHudComps->Update(deltaTime);
}

void WatchingHud::OnDestroy()
{
    ReplayHands::DestroyOwnRoot(mOwnBindingRoot);
}

void WatchingHud::Tick()
{
    for (const auto& view : mPlayerDecks)
        view->Tick();
    mHudComps->Tick();
}

void WatchingHud::PlayIntroAnim(bool fastEnter, std::function<void()> onFinish)
{
    mUtil->PlayHudAnim(true, std::move(onFinish), fastEnter);
    mIsShowMenu = true;
    StartAutoHide();
}

void WatchingHud::PlayOutroAnim()
{
    mUtil->PlayHudAnim(false, {}, !mIsShowMenu);
    mHideMenuRoutine.Stop();
}

void WatchingHud::OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t /*deckIndex*/,
                                  bool succeeded)
{
    ReplayPlayer* view = ReplayHands::Find(mPlayerDecks, player);
    HudCardItem* item = view != nullptr ? view->Card(cardId) : nullptr;
    if (!succeeded || item == nullptr)
        return;
    if (item->IsBlind()) {
        view->CardWidget().SwapUsedAndBlindCard(item);
        PlayClip(item->CardObj(), "Card_Flip");
        item->SetBlind(false);
        item->SetWaiting(false);
    } else {
        PlayClip(item->CardObj(), player == mPlayer ? "Card_Use" : "Card_Use_Enemy");
    }
    ReplayHands::PlaySpellSound(mPlayerDecks, player, cardId);
}

void WatchingHud::OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded)
{
    ReplayPlayer* view = ReplayHands::Find(mPlayerDecks, player);
    HudSkillItem* item = view != nullptr ? view->Skill(skillId) : nullptr;
    if (!succeeded || item == nullptr)
        return;
    if (item->IsBlind()) {
        view->SkillWidget().SwapUsedAndBlindSkill(item);
        PlayClip(item->ItemObj(), "Cmd_Flip01");
        item->SetBlind(false);
    } else {
        PlayClip(item->ItemObj(), "Cmd_Use");
    }
}

void WatchingHud::SetRemainTime(float remainSec)
{
    mTimeWidget->SetRemainTime(remainSec, false);
}

void WatchingHud::ShowDoubleMP(bool show)
{
    mTimeWidget->ShowDoubleMP(show);
}

void WatchingHud::ShowSuddenDeath(bool show)
{
    mTimeWidget->ShowSuddenDeath(show);
}

void WatchingHud::ShowSystemMessage(const std::string& msg, std::function<void()> onFinish, bool isShowIcon,
                                    float duration)
{
    mMessageWidget->ShowSystemMessage(msg, std::move(onFinish), isShowIcon, duration);
}

void WatchingHud::ShowSystemMessage(const std::string& topMsg, const std::string& bottomMsg, float duration)
{
    mMessageWidget->ShowSystemMessage(topMsg, bottomMsg, duration);
}

void WatchingHud::ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration)
{
    mMessageWidget->ShowNotify(msg, relavantTouchPos, duration);
}

void WatchingHud::ShowNetworkWarning(float duration)
{
    mMessageWidget->ShowNetworkWarning(duration);
}

void WatchingHud::SetScore(BattleTeam team, int32_t score)
{
    mScoreWidget->SetScore(team, score);
}

void WatchingHud::ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point)
{
    mEffect->ShowPointAcquiredEffect(actor, costType, point);
}

void WatchingHud::ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData)
{
    if (ReplayPlayer* view = ReplayHands::Find(mPlayerDecks, player))
        view->SkillWidget().ShowSkillName(skillData);
}

OstrelLib::Engine::LTickScaler* WatchingHud::GetPointTickScaler(CostType costType, BattleTeam ownerTeam)
{
    return ReplayHands::PointTickScaler(mPlayerDecks, costType, ownerTeam);
}

void WatchingHud::ShowWatchingCount(int32_t count)
{
    mWatchingCountWidget->SetCount(count);
}

void WatchingHud::OnClick()
{
    ToggleMenuAnim();
}

void WatchingHud::ToggleMenuAnim()
{
    Host::ClipPlayer* anim = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ClipPlayer>(Owner(), "Buttons");
    if (anim == nullptr || anim->Clips.size() < 2)
        return;
    const std::string clip = anim->Clips[mIsShowMenu ? 1 : 0].name;
    PlayClip(&anim->Owner(), clip);
    // The menu keeps its pace whatever the battle's speed.
    const float timeScale = GetWorld().TimeScale();
    if (Host::ClipState* state = anim->GetState(clip))
        state->speed = timeScale > 0 ? 1.0f / timeScale : 1.0f;
    mIsShowMenu = !mIsShowMenu;
    if (mIsShowMenu)
        StartAutoHide();
    else
        mHideMenuRoutine.Stop();
}

void WatchingHud::StartAutoHide()
{
    Host::Routine routine = AutoHideMenu(this);
    mHideMenuRoutine.Start(this, std::move(routine));
}

// Ends at once for a hidden menu; otherwise sums the unscaled frame times and hides the menu at 3 s.
Host::Routine WatchingHud::AutoHideMenu(WatchingHud* hud)
{
    if (!hud->mIsShowMenu)
        co_return;
    float shown = 0;
    for (;;) {
        shown += hud->GetWorld().UnscaledDeltaTime();
        if (shown >= AutoHideMenuSec) {
            hud->ToggleMenuAnim();
            co_return;
        }
        co_yield nullptr;
    }
}

void WatchingHud::OnStopButton()
{
    if (!mGameStarted)
        return;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
    StartAutoHide();
    YesNoPopupUI::Show(Text("Watch.ReturnMenu.Title"), Text("Watch.Text.WatchCancel"),
                       [self = Host::Ref<WatchingHud>(this)] {
                           BattleView view;
                           view.WatchingMode = true;
                           if (WatchingHud* hud = self.Get())
                               hud->mGameStarted = false;
                           if (ClientRoom* hub = Room())
                               if (ClientWatchRoom* watch = hub->WatchRoom()) {
                                   view = watch->Renderer();
                                   watch->Clear();
                               }
                           MatchUIHandler::ReturnToLobby(view, BattleResult{}, GetAccount(),
                                                         ReplayViewType::None);
                       });
}

}  // namespace Torka
