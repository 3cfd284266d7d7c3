/*
 * Drives the HUD of a watched battle from its start to the return to the lobby. StartBattle lays
 * out both hands face down, and the use results that follow turn cards and skills face up one at a
 * time. The stop menu runs beside this: mIsShowMenu says whether it is out, and mHideMenuRoutine
 * counts down to hiding it, so code that changes the flag also starts or stops the countdown. The
 * stop control and the back button both end in OnStopButton, whose confirmation clears the watch
 * room and leaves for the lobby.
 */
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

// A clip that has no state yet is looked up by name in the player's own Clips and registered
// first, since Play works by name. Without an object or a clip player nothing happens.
void AddAndPlayClip(Host::SceneObject* object, const std::string& clip)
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
    // The hand may be null, as its tagged object is looked up by the caller, so it is checked
    // before the tag search dereferences it.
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

// Only the base is handed the other HUD; the menu flag, the routine and the count widget start
// from their defaults, and the widget stays null until CreateComponents runs.
WatchingHud::WatchingHud(const WatchingHud& other) : Cloneable(other) {}

WatchingHud::~WatchingHud() = default;

std::shared_ptr<IHud> WatchingHud::Make(Host::SceneObject& hudObject)
{
    WatchingHud& hud = hudObject.AddComponent<WatchingHud>();
    hud.CreateComponents();
    // The empty deleter keeps the last shared pointer from destroying a component that belongs to
    // its object.
    return std::shared_ptr<IHud>(&hud, [](IHud*) {});
}

void WatchingHud::CreateComponents()
{
    HudComponentContainer& c = CreateSharedComponents();
    mWatchingCountWidget = &c.Add<HudWatchingCountWidget>();
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

void WatchingHud::StartBattle(ClientBattleRenderer* renderer)
{
    // 1. and 2.
    Nimbra::NimbraDatayard& node = StartShared(renderer);
    // The handlers hold a Ref and check it on each call, so a press that arrives after the HUD is
    // gone does nothing.
    Host::Ref<WatchingHud> self = this;
    node.Set("OnStopButton", Nimbra::NimbraValue::Function([self] {
                 if (WatchingHud* hud = self.Get())
                     hud->OnStopButton();
             }));
    // 3. Both hands face down, with the names of pass holders lit.
    BattlePlayer* opponent = MakeHands(true);
    // mPlayer is filled in by StartShared, so this has to come after it.
    ShowPassName(Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "Ally"), "PlayerUserName", mPlayer);
    if (opponent != nullptr)
        ShowPassName(Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "Enemy"), "EnemyUserName", opponent);
    // 4.
    BeginShared([self] {
        if (WatchingHud* hud = self.Get())
            hud->OnStopButton();
    });
}

void WatchingHud::FinishBattle()
{
    // Stopped first, so that no pending countdown toggles the menu once the battle is over.
    mHideMenuRoutine.Stop();
    YesNoPopupUI::FindAndCancel();
}

void WatchingHud::PlayIntroAnim(bool fastEnter, std::function<void()> onFinish)
{
    mUtil->PlayHudAnim(true, std::move(onFinish), fastEnter);
    // Set before the countdown starts, because AutoHideMenu ends at once when it finds the menu
    // hidden.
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
    // A player without a hand view and a card missing from the hand both end up as a null item,
    // which is ignored just like a failed use.
    ReplayPlayer* view = FindView(player);
    HudCardItem* item = view != nullptr ? view->Card(cardId) : nullptr;
    if (!succeeded || item == nullptr)
        return;
    if (item->IsBlind()) {
        // The first use of a card reveals it: the widget swaps it with a blind one, then the flip
        // plays and the blind and waiting marks go. Later uses find it no longer blind and play
        // the use clip of the player's side instead.
        view->CardWidget().SwapUsedAndBlindCard(item);
        AddAndPlayClip(item->CardObj(), "Card_Flip");
        item->SetBlind(false);
        item->SetWaiting(false);
    } else {
        AddAndPlayClip(item->CardObj(), player == mPlayer ? "Card_Use" : "Card_Use_Enemy");
    }
    // Reached by both branches, so a spell card sounds on its revealing use as well as on later
    // ones.
    PlaySpellSound(player, cardId);
}

void WatchingHud::OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded)
{
    ReplayPlayer* view = FindView(player);
    HudSkillItem* item = view != nullptr ? view->Skill(skillId) : nullptr;
    if (!succeeded || item == nullptr)
        return;
    // Works as for cards, except that there is no waiting mark or sound and both sides share one
    // use clip.
    if (item->IsBlind()) {
        view->SkillWidget().SwapUsedAndBlindSkill(item);
        AddAndPlayClip(item->ItemObj(), "Cmd_Flip01");
        item->SetBlind(false);
    } else {
        AddAndPlayClip(item->ItemObj(), "Cmd_Use");
    }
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
    // Clip 1 hides a shown menu and clip 0 brings back a hidden one, which is why fewer than two
    // clips leave the menu and its flag as they are.
    const std::string clip = anim->Clips[mIsShowMenu ? 1 : 0].name;
    AddAndPlayClip(&anim->Owner(), clip);
    // The menu keeps its pace whatever the battle's speed.
    const float timeScale = GetWorld().TimeScale();
    // The state is fetched after the clip was played, since playing may be what registers it. At a
    // time scale of 4 the clip runs at speed 0.25; a scale of 0 gives 1 instead of a division by
    // zero.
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
        // The time of the current frame is added before the test: with frames of 0.5 s the sixth
        // pass reaches 3 s and hides the menu.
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
    // Gives a shown menu its full time again. When the back button is pressed with the menu
    // hidden, the routine ends at once and the menu stays hidden.
    StartAutoHide();
    YesNoPopupUI::Show(TableTextOrId("Watch.ReturnMenu.Title"), TableTextOrId("Watch.Text.WatchCancel"),
                       [self = Host::Ref<WatchingHud>(this)] {
                           // This default view, marked as watching, is what the lobby return gets
                           // when there is no room or watch room.
                           BattleView view;
                           view.WatchingMode = true;
                           // From here on further stop presses are ignored, as OnStopButton tests
                           // this flag.
                           if (WatchingHud* hud = self.Get())
                               hud->mGameStarted = false;
                           if (ClientRoom* hub = Room())
                               if (ClientWatchRoom* watch = hub->WatchRoom()) {
                                   // Read before Clear, while the watch room still has its
                                   // renderer.
                                   view = watch->Renderer();
                                   watch->Clear();
                               }
                           MatchUIHandler::ReturnToLobby(view, BattleResult{}, GetAccount(),
                                                         ReplayViewType::None);
                       });
}

}  // namespace Torka
