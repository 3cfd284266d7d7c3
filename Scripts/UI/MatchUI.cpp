/*
 * Carries a battle's screens from the search for an opponent to the result. Shared helpers publish
 * both players into a screen's binding node and drive the skippable intro clip. MatchUI covers
 * searching and loading: its entered flag sets the target that OnUpdate fades towards, moving its
 * own panel and the lobby's in opposite directions. MatchInfoUI shows the two sides before the
 * fight. MatchResultUI publishes the outcome, plays a clip, counts up the extra rewards when the
 * clip ends, and finally hands the account to the caller's callback. Init has to come first on
 * each screen, because later calls use the node and pointers it sets.
 */
#include "Scripts/UI/MatchUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Hud/HudChat.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/TipUI.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

std::string SystemMessageOrEmpty(std::string_view key)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->SystemMessage(key) : std::string();
}

std::string WaitMessage()
{
    const TorkaString* strings = String();
    return strings != nullptr ? strings->WaitMessage() : std::string();
}

// Null passes straight through: no player, no opposing team or no primary player there gives null,
// which PublishPlayer accepts. In team play the second opponent is reached through this one's
// AllyPlayer.
BattlePlayer* EnemyOf(const BattlePlayer* player)
{
    const BattlePlayTeam* team = player != nullptr ? player->OpponentPlayTeam() : nullptr;
    return team != nullptr ? team->PrimaryPlayer() : nullptr;
}

// 12 becomes "+12", while 0 stays "0" and -5 stays "-5".
std::string Signed(int32_t value)
{
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

}  // namespace

// ---- MatchScreenUtil

void MatchScreenUtil::SkipIntro(SkippableAnimation* anim)
{
    // A press before IntroSkipMark jumps to that mark, and one after IntroSkipLate jumps to
    // IntroSkipEnd. In between, marks included, the press does nothing and the clip plays on.
    if (anim == nullptr || anim->Finished())
        return;
    const float ratio = anim->AnimPositionRatio();
    if (ratio < IntroSkipMark)
        anim->Skip(IntroSkipMark);
    else if (ratio > IntroSkipLate)
        anim->Skip(IntroSkipEnd);
}

// With a null player nothing is written, so keys set earlier on the node keep their values. A
// non-empty suffix marks a second team member, who gets the basic keys only.
void MatchScreenUtil::PublishPlayer(Nimbra::NimbraDatayard& node, const std::string& prefix,
                                    const std::string& suffix, const BattlePlayer* player,
                                    const MatchPlayerKeys& keys)
{
    if (player == nullptr)
        return;
    // Builds head + prefix + tail + suffix: prefix "User" gives "UserName", with suffix "2"
    // "UserName2", and with head "Have" and tail "Corps" "HaveUserCorps".
    const auto key = [&](const std::string& head, const std::string& tail) {
        return head + prefix + tail + suffix;
    };
    node.Set(key("", "Faction"), std::string(OstrelLib::LEnum<Faction>::ToString(player->Faction())));
    node.Set(key("", "Category"), player->Category());
    node.Set(key("", "Name"), player->UserName());
    node.Set(key("", "CorpsName"),
             player->CorpsName().empty() ? TextOrEmpty("Corps.Text.NoCorps") : player->CorpsName());
    if (keys.corpsFlag)
        node.Set(key("Have", "Corps"), !player->CorpsName().empty());
    node.Set(key("", "Level"), player->UserLevel());
    node.Set(key("", "SkillScore"), player->SkillScore());
    node.Set(key("", "HaveTorkaPass"), player->HaveTorkaPass());
    if (!suffix.empty())
        return;
    node.Set(key("IsShow", "SkillScore"), keys.showSkill);
    // The league key is set in every case for a main player: without the flag, or when no arena
    // matches the skill score, it gets a default-constructed value.
    NimbraValue league;
    if (keys.leagueLevel)
        if (const auto arena = LeagueUtil::FindLeagueArena(player->SkillScore()))
            league = NimbraValue(arena->leagueLevel);
    node.Set(key("", "LeagueLevel"), std::move(league));
}

// Null for a null player and also when the battle runs with another kind of renderer, so callers
// have to test the result.
ClientBattleRenderer* MatchScreenUtil::RendererOf(const BattlePlayer* player)
{
    return player != nullptr ? dynamic_cast<ClientBattleRenderer*>(player->BM().Renderer()) : nullptr;
}

const BattleRoomSetting* MatchScreenUtil::RoomSettingOf(const ClientBattleRenderer* renderer)
{
    // The pointer is borrowed and does not keep the setting alive; use it only while the renderer
    // still holds the setting.
    return renderer != nullptr ? renderer->RoomSetting().get() : nullptr;
}

Host::ClipPlayer* MatchScreenUtil::LayerAnimation(const Host::Component& layer)
{
    const auto players = layer.Owner().GetComponentsInChildren<Host::ClipPlayer>(true);
    return players.empty() ? nullptr : players.front();
}

void MatchScreenUtil::PlayIntroClip(OstrelLib::Engine::LUILayerBase& layer, const std::string& clipName,
                                    bool fastEnter, std::shared_ptr<SkippableAnimation>& anim,
                                    std::function<void()> onFinish)
{
    // The closure holds layer and anim by reference, so both must live until the clip ends;
    // MatchInfoUI passes its own member as anim. The caller's callback runs last, once the layer
    // has been closed.
    const auto finish = [&layer, &anim, onFinish = std::move(onFinish)] {
        anim.reset();
        const std::function<void()> done = onFinish;
        layer.Close(true);
        if (done)
            done();
    };
    Host::ClipPlayer* player = LayerAnimation(layer);
    // A layer without a clip player finishes at once, so the caller's callback still runs and the
    // flow towards the battle goes on.
    if (player == nullptr) {
        finish();
        return;
    }
    anim = SkippableAnimation::Play(*player, clipName, layer, finish);
    if (fastEnter && anim)
        anim->Skip(1);
}

// ---- MatchUI

MatchUI* MatchUI::Create(BattleUI& battleUI)
{
    // The battle screen's own manager is preferred, with the global one as fallback. Null is
    // returned when there is no manager, no normal layer transform or no template, so callers must
    // check.
    OstrelLib::Engine::LUILayerManager* manager = battleUI.Manager();
    if (manager == nullptr)
        manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return nullptr;
    std::string name(LayerTypeName());
    // The template is named after the type without its last two characters: "MatchUI" gives
    // "Match". The type name must therefore be at least two characters long.
    name.resize(name.size() - 2);
    Host::SceneObject* object = OstrelLib::LUtil::Instantiate(manager->TemplateFolder() + name);
    if (object == nullptr)
        return nullptr;
    MatchUI& ui = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<MatchUI>(*object);
    // One above the battle screen's highest depth, so this layer is drawn over it.
    ui.SetupLayer(*manager, *manager->NormalTm(), battleUI.MaxDepth() + 1);
    ui.Init(battleUI);
    // The screen starts transparent and inactive. SetMatchEntered(true) switches it on, and
    // OnUpdate then fades it in from 0.
    if (Host::Panel* panel = ui.Panel())
        panel->Alpha = 0;
    object->SetActive(false);
    return &ui;
}

void MatchUI::Init(BattleUI& battleUI)
{
    mBattleUI = &battleUI;
    mLobbyUI = battleUI.Lobby();
    // The binding parent is the battle screen's node, else the lobby's, else the root.
    Nimbra::NimbraDatayard* parent = battleUI.Datayard();
    if (parent == nullptr && mLobbyUI)
        parent = mLobbyUI->Datayard();
    if (parent == nullptr)
        parent = NimbraRoot();
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), parent);

    // Emptied first, so that a second Init does not list the same players twice and start their
    // clips twice.
    mAnimList.clear();
    // Collects clip players by tag from this screen, the battle screen and, if there is one, the
    // lobby, so that one PlayAnimation call moves all three together. Tags that are not found are
    // skipped.
    const auto gather = [this](Host::SceneObject& root, std::initializer_list<const char*> tags) {
        for (const char* tag : tags)
            if (auto* anim = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ClipPlayer>(root, tag))
                mAnimList.emplace_back(anim);
    };
    gather(Owner(), {"Bottom_Anchor", "Middle_Anchor"});
    gather(battleUI.Owner(), {"Top_Anchor", "Left_Anchor", "Right_Anchor", "Bottom_Anchor"});
    if (LobbyUI* lobby = mLobbyUI.Get())
        gather(lobby->Owner(), {"Top_Ani", "Bottom_Ani"});
    mMatchEntered = false;
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
    // The room is looked up when the button is pressed, not here, so a press without a room only
    // plays the sound.
    mDatayard->Set("PlayAIMode", NimbraValue::Function([this] {
                       PlayUISound1();
                       if (ClientRoom* room = Room())
                           room->PlayAIMode();
                   }));
}

void MatchUI::PlayAnimation(const std::string& clip, const std::string& queued)
{
    // Players whose object is gone or inactive in the hierarchy are passed over, which is why a
    // screen has to be activated before its clips are started.
    for (const Host::Ref<Host::ClipPlayer>& ref : mAnimList) {
        Host::ClipPlayer* anim = ref.Get();
        if (anim == nullptr || !anim->Owner().ActiveInHierarchy())
            continue;
        // The gathered players belong to different screens and need not all own the clip, so it is
        // played only where it exists.
        if (anim->GetState(clip) != nullptr)
            anim->Play(clip);
        if (!queued.empty())
            anim->PlayQueued(queued);
    }
}

// The one place where the entered state changes, together with what hangs on it: lobby swiping,
// the screen sleep mode, the tip and the AI mode button. It only ever activates the object;
// switching it off is left to SetFadeAlpha, so that the fade-out can still be seen.
void MatchUI::SetMatchEntered(bool enter)
{
    mMatchEntered = enter;
    if (LobbyUI* lobby = mLobbyUI.Get())
        if (OstrelLib::Engine::LSwipeFrame* frame = lobby->SwipeFrame())
            frame->SetDisabled(enter);
    LobbyUtil::SetScreenSleepMode(enter);
    mTipUi = TipUI::FindAndSetShow(*this, enter);
    if (enter && !Owner().ActiveSelf()) {
        Owner().SetActive(true);
        mDatayard->ReservePropagate(false);
    }
    mDatayard->Set("WaitAIMode", false);
}

// Repeated calls during a search are ignored, so the start clips do not begin again.
void MatchUI::EnterMatch(bool teamPlay)
{
    if (mMatchEntered)
        return;
    mDatayard->Set("IsTeamPlay", teamPlay);
    // Stays empty for team play or without faction data, and is published even then, so that the
    // text of an earlier search does not remain.
    std::string capDesc;
    if (!teamPlay)
        if (const AccountFaction* data = LobbyUtil::CurrentFactionData())
            capDesc = LobbyUtil::GetArenaLevelCapString(data->ArenaNum);
    mDatayard->Set("CardLevelCapDesc", capDesc);
    // Has to come before PlayAnimation: the object may still be inactive, and its own clip players
    // would then be skipped.
    SetMatchEntered(true);
    PlayAnimation("Battle_Start", "Searching");
}

// Unlike Reset, this leaves the alpha alone: the object stays active while OnUpdate fades it out
// and the cancel clip plays.
void MatchUI::LeaveMatch()
{
    if (!mMatchEntered)
        return;
    SetMatchEntered(false);
    PlayAnimation("Battle_Canceled");
}

void MatchUI::EnterBattle(const std::string& enterMessage, bool hideName)
{
    // An empty message falls back to the standard text for a found opponent.
    mDatayard->Set("MatchingLabel",
                   enterMessage.empty() ? SystemMessageOrEmpty("FindBattleComplete") : enterMessage);
    mDatayard->Set("HideName", hideName);
    // After a search the screen is already up and only the matched clip is needed.
    if (mMatchEntered) {
        PlayAnimation("Battle_Matched");
    } else {
        // A local battle skips the search.
        SetMatchEntered(true);
        PlayAnimation("Battle_Tutorial", "Battle_Matched");
    }
    mDatayard->Set("CardLevelCapDesc", "");
    SetLoadingGauge(0);
}

void MatchUI::SetLoadingGauge(float value)
{
    mDatayard->Set("LoadingPercent", std::clamp(value, 0.0f, 1.0f));
}

// The order matters. The flag is cleared first because SetFadeAlpha deactivates the object only
// when it is false, and the idle clip starts before the alpha drops to 0 because inactive players
// are skipped. The lobby's panel returns to full alpha in the same step.
void MatchUI::Reset()
{
    SetMatchEntered(false);
    PlayAnimation("Battle_Idle");
    SetFadeAlpha(0);
    mDatayard->Set("CardLevelCapDesc", "");
}

// Empty without a node, or when the value there is missing or not a string.
std::string MatchUI::GetArenaName() const
{
    const NimbraValue name = mDatayard ? mDatayard->Get("ArenaName") : NimbraValue();
    const auto* text = name.Get<std::string>();
    return text != nullptr ? *text : std::string();
}

void MatchUI::ShowAIModeButton(bool show)
{
    const NimbraValue current = mDatayard->Get("WaitAIMode");
    // The tip is replaced only when the button goes from hidden to shown, so calling this again
    // with true does not override the tip a second time. SetMatchEntered hides the button, which
    // makes the next search start afresh.
    const bool shown = current.Get<bool>() != nullptr && *current.Get<bool>();
    if (!shown && show)
        if (TipUI* tip = mTipUi.Get())
            tip->OverrideTip(SystemMessageOrEmpty("AIMatchModeuide"));
    mDatayard->Set("WaitAIMode", show);
}

void MatchUI::PlayTutorialEnd()
{
    PlayAnimation("Battle_Tutorial_End");
}

void MatchUI::SetFadeAlpha(float alpha)
{
    if (Host::Panel* panel = Panel())
        panel->Alpha = alpha;
    // The lobby fades the opposite way: an alpha of 0.3 here leaves the lobby at 0.7.
    if (LobbyUI* lobby = mLobbyUI.Get())
        if (Host::Panel* panel = lobby->Panel())
            panel->Alpha = std::clamp(1 - alpha, 0.0f, 1.0f);
    // The flag test keeps the object on at the start of a fade-in, when the alpha is still 0. Once
    // the object is off, OnUpdate returns early until the next entry.
    if (alpha < 0.0001f && !mMatchEntered)
        Owner().SetActive(false);
}

void MatchUI::OnUpdate()
{
    const Host::Panel* panel = Panel();
    if (panel == nullptr || !Owner().ActiveSelf())
        return;
    const float target = mMatchEntered ? 1.0f : 0.0f;
    // The step grows with the frame time, so the fade takes equally long at any frame rate.
    const float step = MatchingFadeSpeed * GetWorld().DeltaTime();
    // min and max stop the alpha at the target: 0.95 with a step of 0.1 towards 1 gives 1, not
    // 1.05. At the target the value stays put, but SetFadeAlpha still runs and writes the lobby's
    // alpha again.
    const float alpha =
        panel->Alpha < target ? std::min(target, panel->Alpha + step) : std::max(target, panel->Alpha - step);
    SetFadeAlpha(alpha);
}

// ---- MatchInfoUI

void MatchInfoUI::Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                       const std::string& arenaName)
{
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // A null player gives a null renderer and setting; the values below then fall back to false or
    // 0, and no player keys are written.
    const ClientBattleRenderer* renderer = MatchScreenUtil::RendererOf(player);
    const BattleRoomSetting* setting = MatchScreenUtil::RoomSettingOf(renderer);
    const bool challenge = setting != nullptr && setting->IsChallenge();
    const bool friendly = setting != nullptr && setting->IsFriendlyBattle();
    const bool simulator = GetSimulator() != nullptr;
    node.Set("IsChallengeMode", challenge);
    node.Set("isFriendlyBattle", friendly);
    // The skill score is shown only when no simulator runs and the battle is neither friendly nor
    // a challenge.
    const MatchPlayerKeys keys{
        .corpsFlag = true, .showSkill = !simulator && !friendly && !challenge, .leagueLevel = true};
    MatchScreenUtil::PublishPlayer(node, "User", "", player, keys);
    MatchScreenUtil::PublishPlayer(node, "Enemy", "", EnemyOf(player), keys);
    node.Set("IsNotUserMode", simulator);
    node.Set("Skip", NimbraValue::Function([this] { OnSkip(); }));
    node.Set("TeamPlay", player != nullptr && player->BM().IsTeamPlayMode());
    node.Set("ArenaNum", player != nullptr ? static_cast<int32_t>(player->BM().Arena()) : 0);
    node.Set("ArenaName", arenaName);
    node.Set("MapIndex", renderer != nullptr ? renderer->MapIndex() : 0);
    LobbyUtil::PlayUISound("versus", "versus");
}

void MatchInfoUI::ShowMatchAnimation(bool fastEnter, std::function<void()> onFinish)
{
    MatchScreenUtil::PlayIntroClip(*this, "Intro", fastEnter, mAnim, std::move(onFinish));
}

void MatchInfoUI::OnSkip()
{
    MatchScreenUtil::SkipIntro(mAnim.get());
}

void MatchInfoUI::OnBackButton()
{
    // Back counts as a skip instead of closing the layer, so the intro still ends through its
    // finish callback.
    OnSkip();
}

// ---- MatchResultUI

void MatchResultUI::Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
                         const BattleResult& result, std::shared_ptr<Account> newAccount)
{
    // 16.
    mPlayer = player;
    // Player and renderer are kept as plain pointers and read again after the clip and after an
    // ad, so both must outlive this screen's use of them. They are set before the two publishing
    // calls, which depend on them.
    mRenderer = MatchScreenUtil::RendererOf(player);
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    PublishPlayers();
    SetBattleResult(result);
    const Simulator* simulator = GetSimulator();
    node.Set("IsNotUserMode", simulator != nullptr);
    node.Set("IsTutorialMode", simulator != nullptr && simulator->IsTutorialMode());
    node.Set("IsReplayMode", simulator != nullptr && simulator->IsReplayMode());
    node.Set("IsWatchingMode", mRenderer != nullptr && mRenderer->WatchingMode());
    node.Set("Close", NimbraValue::Function([this] { OnClose(); }));
    node.Set("Skip", NimbraValue::Function([this] { OnSkip(); }));
    node.Set("AdsButton", NimbraValue::Function([this] { OnAdsButton(); }));
    mAccount = std::move(newAccount);
    // Without an account from the caller it is requested here. Until the reply arrives, OnClose
    // and OnAdsButton only show a wait notice.
    if (!mAccount)
        LoadAccount();
    // Must follow SetBattleResult, which stores the result this reads. It is evaluated once,
    // because it rolls dice and a second call could answer differently.
    node.Set("ShowAds", AdsAvailable());
}

void MatchResultUI::LoadAccount()
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        mAccount = GetAccount();
        return;
    }
    // The screen may be gone when the reply comes, so the callbacks hold a reference and test it
    // instead of using this directly.
    Host::Ref<MatchResultUI> self = this;
    comm->Send<S_LoadAccount>(
        "LoadAccount", C_LoadAccount{},
        [self](const S_LoadAccount& reply, const std::any&) {
            if (MatchResultUI* ui = self.Get())
                ui->mAccount = reply.Account;
        },
        [self](int32_t /*code*/, const std::any&) {
            // A failed load falls back to the account already held locally, so the player is not
            // kept on this screen by the failure.
            if (MatchResultUI* ui = self.Get())
                ui->mAccount = GetAccount();
        });
}

void MatchResultUI::PublishPlayers()
{
    // 17.
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const BattlePlayer* enemy = EnemyOf(mPlayer);
    MatchScreenUtil::PublishPlayer(node, "User", "", mPlayer, {});
    MatchScreenUtil::PublishPlayer(node, "Enemy", "", enemy, {});
    const bool teamPlay = mPlayer != nullptr && mPlayer->BM().IsTeamPlayMode();
    node.Set("IsTeamPlay", teamPlay);
    if (!teamPlay)
        return;
    // teamPlay is true only with a player, so mPlayer needs no test here, while the enemy side may
    // still be missing.
    MatchScreenUtil::PublishPlayer(node, "User", "2", mPlayer->AllyPlayer(), {});
    MatchScreenUtil::PublishPlayer(node, "Enemy", "2", enemy != nullptr ? enemy->AllyPlayer() : nullptr, {});
}

void MatchResultUI::SetBattleResult(const BattleResult& result)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    mResult = result;
    // Medals and match points count as a reward here, but not in the choice of clip in
    // ShowResultAnimation.
    const bool haveReward = result.Gold > 0 || result.Gem > 0 || result.AceTicket > 0 || result.Token > 0 ||
                            result.Medal > 0 || result.MatchPoint > 0 || !result.BoxGrade.empty();
    const bool draw = result.MyScore == result.YourScore;
    const bool win = result.MyScore > result.YourScore;
    // 18.1. The battle's chat layer moves above this screen.
    if (HudChat* chat = HudChat::Find()) {
        const Simulator* simulator = GetSimulator();
        chat->ResultMode(win && (simulator == nullptr || simulator->IsTutorialMode()));
    }
    const BattleRoomSetting* setting = MatchScreenUtil::RoomSettingOf(mRenderer);
    const bool friendly = setting != nullptr && setting->IsFriendlyBattle();
    // 18.3.
    node.Set("IsResult", "YES");
    node.Set("Draw", draw);
    node.Set("IsUserWin", win);
    node.Set("IsEnemyWin", result.YourScore > result.MyScore);
    node.Set("HaveReward", haveReward);
    node.Set("isFriendlyBattle", friendly);
    // 18.4.
    const auto& gameData = GameData();
    // Stays null for an empty or unknown grade; the box is then hidden and its asset and name are
    // published empty.
    std::shared_ptr<BoxGradeData> box;
    if (gameData != nullptr && !result.BoxGrade.empty())
        if (const auto row = gameData->BoxGradeData.find(result.BoxGrade);
            row != gameData->BoxGradeData.end())
            box = row->second;
    node.Set("IsShowRewardBox", box != nullptr);
    node.Set("RewardBoxAsset", box != nullptr ? "RewardBox_" + box->boxAsset : std::string());
    node.Set("RewardBoxName", box != nullptr ? TextOrEmpty(box->nameString) : std::string());
    // 18.5.
    node.Set("IsShowGold", true);
    // Shows the gold without the mode's share: Gold 120 with ModeValue 20 gives 100. OnClipEnded
    // later runs a counter on this same key up to the full 120.
    node.Set("WinGold", result.Gold - result.ModeValue);
    node.Set("HaveWinGold", result.Gold > 0 && result.ModeValue > 0);
    node.Set("IsShowGem", result.Gem > 0);
    node.Set("IsShowAceTicket", result.AceTicket > 0);
    node.Set("EventValue", 0);
    node.Set("IsShowETC", result.Gem > 0 || result.AceTicket > 0 || result.Token > 0);
    node.Set("IsRushMode",
             result.ModeValue > 0 || result.Gem > 0 || result.AceTicket > 0 || result.Token > 0);
    node.Set("IsShowEventGoldLabel", false);
    node.Set("IsShowEventGemLabel", false);
    // 18.6. A player held at the score cap sees the unchanged score of a ranked battle.
    bool showScore = !draw && GetSimulator() == nullptr && result.MatchPoint != 0;
    // A score change of 0 fails the first test, and so does a draw. At the cap the line is brought
    // back, where an unchanged score reads "0", except in team, challenge and friendly battles.
    if (!showScore && gameData != nullptr && gameData->MatchCommonData != nullptr)
        if (const AccountFaction* data = LobbyUtil::CurrentFactionData();
            data != nullptr && data->SkillScore == gameData->MatchCommonData->maxLimitpoint) {
            const bool teamPlay = mPlayer != nullptr && mPlayer->BM().IsTeamPlayMode();
            const bool challenge = setting != nullptr && setting->IsChallenge();
            showScore = !teamPlay && !challenge && !friendly;
        }
    node.Set("IsShowUserSkillScore", showScore);
    node.Set("IsShowEnemySkillScore", false);
    node.Set("UserSkillScore", Signed(result.MatchPoint));
    // 18.7.
    const auto outcome = [](int32_t mine, int32_t theirs) {
        // Called twice with the scores swapped: 3 against 1 gives "Win" for the user and "Defeat"
        // for the enemy, and equal scores give "Draw" for both.
        return mine > theirs ? "Win" : mine == theirs ? "Draw" : "Defeat";
    };
    node.Set("UserBattleResult",
             TextOrEmpty(std::string("Battle.Result.") + outcome(result.MyScore, result.YourScore)));
    node.Set("EnemyBattleResult",
             TextOrEmpty(std::string("Battle.Result.") + outcome(result.YourScore, result.MyScore)));
    const char* sound = win ? "victory" : draw ? "draw" : "defeat";
    LobbyUtil::PlayUISound(sound, sound);
}

bool MatchResultUI::AdsAvailable() const
{
    // 20.
    const bool win = mResult.MyScore > mResult.YourScore;
    // Only a win that earned medals qualifies, and neither a simulator battle nor a watched one
    // does.
    if (GetSimulator() != nullptr || (mRenderer != nullptr && mRenderer->WatchingMode()) ||
        mResult.Medal <= 0 || !win)
        return false;
    const AccountFaction* data = LobbyUtil::CurrentFactionData();
    // The medals won must be fewer than the box can still take: with 3 won and 3 available there
    // is no offer.
    if (data == nullptr || data->MedalBoxInfo == nullptr ||
        mResult.Medal >= data->MedalBoxInfo->GetAvailableMedalCount())
        return false;
    const auto& gameData = GameData();
    const auto* sheet = gameData != nullptr ? gameData->BattleDatasheet.get() : nullptr;
    if (sheet == nullptr || sheet->BattleCommonData == nullptr)
        return false;
    // The last step is a random roll, so the same result can give a different answer on each call.
    return OstrelLib::LRandom::Dice(sheet->BattleCommonData->battleWinAdsProb);
}

void MatchResultUI::ShowResultAnimation(std::function<void(std::shared_ptr<Account>)> onFinish)
{
    // 19.
    mOnFinish = std::move(onFinish);
    const bool win = mResult.MyScore > mResult.YourScore;
    const bool anyReward = mResult.Gold > 0 || mResult.Gem > 0 || mResult.AceTicket > 0 ||
                           mResult.Token > 0 || !mResult.BoxGrade.empty();
    const Simulator* simulator = GetSimulator();
    // The condition groups as (no reward and no win) ? true : (simulator outside the tutorial). A
    // win without any reward therefore still gets the reward clip, and a loss with some gold gets
    // the rush clip.
    const bool notReward = !anyReward && !win ? true : simulator != nullptr && !simulator->IsTutorialMode();
    const BattleRoomSetting* setting = MatchScreenUtil::RoomSettingOf(mRenderer);
    const bool friendly = setting != nullptr && setting->IsFriendlyBattle();
    const bool watching = mRenderer != nullptr && mRenderer->WatchingMode();
    const char* clip = friendly || notReward || watching ? "Result_TakeNotReward"
                       : win                             ? "Result_TakeReward"
                                                         : "Result_TakeRewardRush";
    Host::ClipPlayer* anim = MatchScreenUtil::LayerAnimation(*this);
    // With nothing to play, the end step runs at once, so medals and counters still appear.
    if (anim == nullptr) {
        OnClipEnded();
        return;
    }
    // While set, mAnim also marks the clip as running: OnClose and OnAdsButton do nothing, and
    // back skips.
    mAnim = SkippableAnimation::Play(*anim, clip, *this, [this] { OnClipEnded(); });
}

void MatchResultUI::OnClipEnded()
{
    if (Host::SceneObject* user = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "UserMedalAnchor"))
        HudUtil::ShowMedalAni(mResult.MyScore, *user, true);
    if (Host::SceneObject* enemy = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "EnemyMedalAnchor"))
        HudUtil::ShowMedalAni(mResult.YourScore, *enemy, true);
    if (mRenderer != nullptr)
        if (IHud* hud = mRenderer->Hud())
            hud->Show(false);
    // From here on the screen can be closed and the ad button works.
    mAnim.reset();
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    mCounters.clear();
    const auto count = [this, &node](const char* label, const char* key, int32_t target) {
        node.Set(label, true);
        StartCounter(key, target);
    };
    if (mResult.Gem > 0)
        count("IsShowEventGemLabel", "EventValue", mResult.Gem);
    if (mResult.AceTicket > 0)
        count("IsShowEventAceLabel", "EventValue", mResult.AceTicket);
    if (mResult.Token > 0)
        count("IsShowEventTokenLabel", "EventValue", mResult.Token);
    // The same condition as HaveWinGold, so gold is counted up only when the mode added a share.
    if (mResult.Gold > 0 && mResult.ModeValue > 0)
        count("IsShowEventGoldLabel", "WinGold", mResult.Gold);
}

float MatchResultUI::CounterDuration(int32_t target)
{
    // 0.005 seconds per unit, kept between 0.3 and 1: 20 takes 0.3 rather than 0.1, 100 takes 0.5,
    // and 500 takes 1 rather than 2.5.
    return std::clamp(static_cast<float>(target) * 0.005f, 0.3f, 1.0f);
}

void MatchResultUI::StartCounter(const std::string& key, int32_t target)
{
    // mCounters owns the routine beyond this call. The reference into the vector holds only until
    // the next counter is added, so it is not kept.
    auto& routine = mCounters.emplace_back(std::make_shared<OstrelLib::Engine::LRoutine>());
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    routine->FloatLerp(
        this, 0, 1, CounterDuration(target),
        [node, key, target](float t) {
            // Rounds to the nearest whole number: a target of 7 at half time shows 4.
            node->Set(key, static_cast<int32_t>(std::lround(static_cast<float>(target) * t)));
            node->PropagateChanges(true);
        },
        [node, key, target] {
            // The exact target is written at the end, so float rounding in the steps cannot leave
            // a large value slightly off.
            node->Set(key, target);
            node->PropagateChanges(true);
        });
}

void MatchResultUI::Leave()
{
    // Callback and account are moved or copied into locals before Close, so nothing is read from
    // the screen afterwards. Emptying mOnFinish also means the callback runs at most once, even if
    // Leave is reached again.
    const auto onFinish = std::exchange(mOnFinish, {});
    const std::shared_ptr<Account> account = mAccount;
    Close(true);
    if (onFinish)
        onFinish(account);
}

void MatchResultUI::OnClose()
{
    // 21.
    if (mAnim)
        return;
    if (!mAccount) {
        LobbyUtil::ShowNotify(WaitMessage(), true, {0, MatchScreenUtil::NoticeOffsetY, 0});
        return;
    }
    PlayUISound2();
    Leave();
}

void MatchResultUI::OnSkip()
{
    if (mAnim)
        mAnim->Skip(1);
}

void MatchResultUI::OnBackButton()
{
    // The first press ends a running clip and a later one closes the screen.
    if (mAnim)
        OnSkip();
    else
        OnClose();
}

void MatchResultUI::OnAdsButton()
{
    // 20.
    if (mAdsView || mAnim)
        return;
    if (!mAccount) {
        LobbyUtil::ShowNotify(WaitMessage(), true, {0, MatchScreenUtil::NoticeOffsetY, 0});
        return;
    }
    PlayUISound1();
    Host::Ref<MatchResultUI> self = this;
    // If the ad was not shown, nothing changes and the button can be pressed again.
    Advertisement::StartAds(AdvertiseZone::torkaads_win, [self](bool shown) {
        MatchResultUI* ui = self.Get();
        if (ui == nullptr || !shown)
            return;
        ui->SendViewAds();
    });
}

void MatchResultUI::SendViewAds()
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    C_ViewAdsBattleWin request;
    // The request names the faction that fought the battle; the lobby's current one is used only
    // without a player.
    request.Faction = mPlayer != nullptr ? mPlayer->Faction() : LobbyUtil::CurrentFaction();
    request.Medal = mResult.Medal;
    // Input is blocked while the request is under way; the last callback passed to Send lifts the
    // block.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<MatchResultUI> self = this;
    comm->Send<S_ViewAdsBattleWin>(
        "ViewAdsBattleWin", request,
        [self](const S_ViewAdsBattleWin& reply, const std::any&) {
            MatchResultUI* ui = self.Get();
            if (ui == nullptr)
                return;
            ui->mAdsView = true;
            // The account from the reply has to be stored before Leave, which copies mAccount for
            // the caller's callback.
            ui->mAccount = reply.Account;
            ui->mResult.Medal += reply.Medal;
            ui->Leave();
        },
        [](int32_t code, const std::any&) {
            // Negative codes bring up no error message here.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace Torka
