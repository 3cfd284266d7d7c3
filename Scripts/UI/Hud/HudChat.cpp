/*
 * Runs the battle's emoticon chat: the list to send from, the ban switch and the bubbles beside
 * the players' portraits. Init() binds the buttons, finds the four bubble anchors and links each
 * match player to one of them; training mode skips the chat part and uses the close button to
 * leave. ShowEmoticon() then picks a bubble, plays its sound and fades it. The anchors follow a
 * portrait through stored placements, which OnLateUpdate() applies again and ResultMode()
 * redirects to the result screen. The anchor order of user, ally, enemy and enemy ally is shared
 * by the tags, offsets and placements and has to stay the same in each.
 */
#include "Scripts/UI/Hud/HudChat.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace Torka {

namespace {

using Nimbra::NimbraValue;
using OstrelLib::Engine::LUILayerManager;

constexpr const char* kUserAnchor = "UserChat/Anchor_Chat_User";
constexpr const char* kAllyAnchor = "UserChat/Anchor_Chat_Ally";
constexpr const char* kEnemyAnchor = "EnemyChat/Anchor_Chat_Enemy";
constexpr const char* kEnemyAllyAnchor = "EnemyChat/Anchor_Chat_EnemyAlly";
// The portraits' tags, on the main HUD and on the result screen, in anchor order.
constexpr std::array<const char*, 4> kPortraitTags = {"UserCommandIcon", "UserCommandIcon2",
                                                      "EnemyCommandIcon", "EnemyCommandIcon2"};
// Upper limit for the bubble labels that InitChatEntry() fills in.
constexpr int32_t kBubbleCount = 6;
// Used twice per emoticon, once for fading in and once for fading out.
constexpr float kFadeSeconds = 0.2f;

std::shared_ptr<IHud> MainHud()
{
    // The hook itself may be unset, and it may return nothing, so callers have to handle null.
    const HudContext::Hooks& hooks = HudContext::GetHooks();
    return hooks.MainHud ? hooks.MainHud() : nullptr;
}

const std::vector<std::string>& EmoticonIds()
{
    // Static, so that the reference returned without game data stays valid after the call.
    static const std::vector<std::string> none;
    const auto& gameData = GameData();
    return gameData != nullptr && gameData->ChatMessageData != nullptr ? gameData->ChatMessageData->index
                                                                       : none;
}

// The bubble fades through the anchor's widget; its panel carries the alpha to the bubbles below it.
void SetAnchorAlpha(Host::SceneObject& anchor, float alpha)
{
    if (Host::Widget* widget = anchor.GetComponent<Host::Widget>())
        widget->SetAlpha(alpha);
    if (Host::Panel* panel = anchor.GetComponent<Host::Panel>())
        panel->Alpha = alpha;
}

}  // namespace

HudChat* HudChat::Find()
{
    const LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<HudChat>() : nullptr;
}

// The references are resolved on every call, so an anchor that no longer exists comes back as null
// in its slot.
std::array<Host::SceneObject*, 4> HudChat::Anchors() const
{
    return {mChatUserObj.Get(), mChatAllyObj.Get(), mChatEnemyObj.Get(), mChatEnemyAllyObj.Get()};
}

void HudChat::Init()
{
    // 1.
    const Simulator* simulator = GetSimulator();
    // Without a simulator the layer behaves as in a normal match.
    mIsTrainingMode = simulator != nullptr && simulator->IsTrainingMode();
    // 2.
    Nimbra::NimbraDatayard* root = NimbraRoot();
    // The buttons and flags below all work through bindings, so the layer cannot be set up without
    // a root.
    if (root == nullptr)
        throw OstrelLib::InvalidOperationError("HudChat.Init: no binding root");
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), root);
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // The handlers capture this layer, so they depend on it staying alive for as long as they can
    // be called.
    node.Set("ShowChatListButton", NimbraValue::Function([this] { OnShowChatListButton(); }));
    node.Set("Ban", NimbraValue::Function([this] { OnChatBanButton(); }));
    node.Set("ChatSendButton", NimbraValue::Function([this](int32_t index) { OnChatSendButton(index); }));
    node.Set("Close", NimbraValue::Function([this] { OnCloseButton(); }));
    node.Set("BanIcon", "Icon_Ban");
    node.Set("IsBan", false);
    node.Set("IsResult", false);
    node.Set("VictoryReward", false);
    node.Set("ShowChatList", false);
    // 3.
    if (Host::SceneObject* chat = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "HudChat_ChatButton"))
        chat->SetActive(!mIsTrainingMode);
    // The two buttons are exclusive: a normal match offers the chat button, training the close
    // button, which asks whether to leave.
    if (Host::SceneObject* close = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "HudChat_CloseButton"))
        close->SetActive(mIsTrainingMode);
    // 4.
    if (!mIsTrainingMode) {
        const std::vector<std::string>& ids = EmoticonIds();
        // The key's number is the position in the table, counted from 0. The bubble labels in
        // InitChatEntry() count from 1.
        for (std::size_t i = 0; i < ids.size(); ++i)
            node.Set("ChatMsg_" + std::to_string(i), TableTextOrId(ids[i]));
        // The anchors and mPlayer must be set before SetPlayersChatEntry() and
        // ChangeChatAnchorToIntro(), which read them and do nothing useful without them.
        mChatUserObj = Owner().Find(kUserAnchor);
        mChatAllyObj = Owner().Find(kAllyAnchor);
        mChatEnemyObj = Owner().Find(kEnemyAnchor);
        mChatEnemyAllyObj = Owner().Find(kEnemyAllyAnchor);
        mBanChat = false;
        const std::shared_ptr<IHud> main = MainHud();
        // With no main HUD or player, no entry gets an anchor, and ShowEmoticon() then has nowhere
        // to draw.
        mPlayer = main != nullptr ? main->Player() : nullptr;
        SetPlayersChatEntry();
        ShowChatListView(false);
        ChangeChatAnchorToIntro();
    }
    // 5.
    AdjustResolutionAnchor();
}

void HudChat::SetPlayersChatEntry()
{
    if (mPlayer == nullptr)
        return;
    const BattleMachine& bm = mPlayer->BM();
    mPlayerCount = static_cast<int32_t>(bm.Players().size());
    mTeamPlay = bm.IsTeamPlayMode();
    for (int32_t i = 0; i < static_cast<int32_t>(mFactions.size()); ++i) {
        const BattlePlayer* player = bm.GetPlayer(i);
        // Stored by player index, as ShowEmoticon() looks it up to choose the sound. A slot
        // without a player gets none.
        mFactions[static_cast<std::size_t>(i)] = player != nullptr ? player->Faction() : Faction::none;
    }
    const BattlePlayTeam* opponents = mPlayer->OpponentPlayTeam();
    const BattlePlayer* enemy = opponents != nullptr ? opponents->PrimaryPlayer() : nullptr;
    // Here the order is by relation to the local player, whereas mChatEntries goes by player
    // index. If the local player has index 1 in a one-against-one match, entry 1 gets the user
    // anchor and entry 0 the enemy anchor.
    const std::array<const BattlePlayer*, 4> players = {mPlayer, mPlayer->AllyPlayer(), enemy,
                                                        enemy != nullptr ? enemy->AllyPlayer() : nullptr};
    const std::array<Host::SceneObject*, 4> anchors = Anchors();
    for (std::size_t k = 0; k < players.size(); ++k) {
        const BattlePlayer* player = players[k];
        // Missing allies are normal outside team play, so their anchors are simply left without an
        // entry.
        if (player == nullptr || anchors[k] == nullptr || player->Index() < 0 ||
            player->Index() >= static_cast<int32_t>(mChatEntries.size()))
            continue;
        InitChatEntry(*anchors[k], player);
    }
}

void HudChat::InitChatEntry(Host::SceneObject& anchor, const BattlePlayer* player)
{
    ChatEntry& entry = mChatEntries[static_cast<std::size_t>(player->Index())];
    entry.ChatObj = &anchor;
    const std::vector<std::string>& ids = EmoticonIds();
    // Labels are numbered from 1 with two digits, so Text_01 shows ids[0] and Text_06 shows
    // ids[5]. A shorter table fills fewer labels.
    for (int32_t i = 1; i <= kBubbleCount && i <= static_cast<int32_t>(ids.size()); ++i)
        SetLabel(&anchor, fmt::format("Text_{:02}/Label", i),
                 TableTextOrId(ids[static_cast<std::size_t>(i - 1)]));
}

bool HudChat::MatchHasPlayer(int32_t playerIndex) const
{
    // Until the match's player count is known, the number of entries serves as the limit. In a
    // match of two, indexes 0 and 1 pass and 2 is refused.
    const int32_t players = mPlayerCount > 0 ? mPlayerCount : static_cast<int32_t>(mChatEntries.size());
    return playerIndex >= 0 && playerIndex < players;
}

void HudChat::ShowEmoticon(int32_t playerIndex, int32_t emoticonIndex)
{
    // Both indexes may come from another player's datagram: checked before anything is touched. -1 (hide)
    // is the layer's own.
    const std::vector<std::string>& ids = EmoticonIds();
    // Hiding skips the player test because Clear() runs over all entries, including those beyond
    // the number of players in the match.
    if (emoticonIndex != -1 && (emoticonIndex < 0 || emoticonIndex >= static_cast<int32_t>(ids.size()) ||
                                !MatchHasPlayer(playerIndex))) {
        // Only requests with a bad index are counted; those dropped because of the ban are not.
        ++mRejectedEmoticons;
        return;
    }
    // 1.
    if (mBanChat || playerIndex < 0 || playerIndex >= static_cast<int32_t>(mChatEntries.size()))
        return;
    // The range test just above is needed in addition to MatchHasPlayer(): a hide request never
    // went through that one, and its limit is the player count, not the size of this array.
    ChatEntry& entry = mChatEntries[static_cast<std::size_t>(playerIndex)];
    Host::SceneObject* anchor = entry.ChatObj.Get();
    if (anchor == nullptr)
        return;
    // 2.
    entry.ShowRoutine.Stop();
    // The order of the anchor's children must match the table: index 2 activates the third child
    // and switches off the rest. With -1 no child matches, so every bubble is hidden.
    for (int32_t i = 0; i < anchor->ChildCount(); ++i)
        anchor->GetChild(i).SetActive(i == emoticonIndex);
    // 3.
    if (emoticonIndex == -1)
        return;
    // 4.
    const auto& gameData = GameData();
    if (gameData != nullptr) {
        const auto row = gameData->ChatSoundData.find(ids[static_cast<std::size_t>(emoticonIndex)]);
        // Sounds are listed without a slot for value 0, so a faction of value 1 uses sound[0]. A
        // value of 0 becomes -1 and plays nothing.
        const int32_t faction = static_cast<int32_t>(mFactions[static_cast<std::size_t>(playerIndex)]) - 1;
        if (row != gameData->ChatSoundData.end() && row->second != nullptr && faction >= 0 &&
            faction < static_cast<int32_t>(row->second->sound.size()))
            SoundGroup::PlaySound(row->second->sound[static_cast<std::size_t>(faction)]);
    }
    // 5.
    const float duration = gameData != nullptr && gameData->ShowUiData != nullptr
                               ? gameData->ShowUiData->showChatDuration
                               : 0.0f;
    // The fade goes on after this call has returned, so it holds a reference that it tests at each
    // step instead of a plain pointer to the anchor.
    Host::Ref<Host::SceneObject> target = anchor;
    // The three phases are fade in, hold and fade out. A duration of 2 seconds gives 0.2, 1.6 and
    // 0.2. One of 0.3 would make the hold negative, so it is raised to 0 and the whole takes 0.4
    // seconds.
    entry.ShowRoutine.FloatLerp(
        this, {kFadeSeconds, std::max(0.0f, duration - 2 * kFadeSeconds), kFadeSeconds},
        [target](int32_t phase, float t) {
            if (Host::SceneObject* object = target.Get())
                SetAnchorAlpha(*object, phase == 0 ? t : phase == 1 ? 1.0f : 1.0f - t);
        });
}

void HudChat::ResultMode(bool rewardAppeared)
{
    // 1.
    if (LUILayerManager* manager = Manager(); manager != nullptr && manager->NormalTm() != nullptr) {
        LUILayerBase* top = manager->TopLayerInNormal();
        // Puts the chat above the topmost normal layer: if that reaches depth 40 the chat gets 41,
        // and with no layer there it gets 1.
        SetupLayer(*manager, *manager->NormalTm(), top != nullptr ? top->RecalcMaxDepth() + 1 : 1);
    }
    // 2.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("VictoryReward", rewardAppeared);
        node->Set("IsResult", true);
    }
    // Init() turned this button on for training mode, and it is not wanted on the result screen.
    if (Host::SceneObject* close = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "HudChat_CloseButton"))
        close->SetActive(false);
    // 3.
    if (!mIsTrainingMode)
        ChangeChatAnchorToResult();
}

void HudChat::ChangeChatAnchorToIntro()
{
    const std::shared_ptr<IHud> main = MainHud();
    Host::SceneObject* hudObj = main != nullptr ? main->RootObj() : nullptr;
    // Only the two main anchors are required here. A missing ally anchor is skipped by
    // PlaceAnchor(), so the others are still placed.
    if (hudObj == nullptr || !mChatUserObj || !mChatEnemyObj)
        return;
    for (std::size_t k = 0; k < kIntroOffsets.size(); ++k)
        PlaceAnchor(static_cast<int32_t>(k), *hudObj, kPortraitTags[k], kIntroOffsets[k]);
}

void HudChat::ChangeChatAnchorToResult()
{
    const LUILayerManager* manager = Manager();
    MatchResultUI* result = manager != nullptr ? manager->GetLayer<MatchResultUI>() : nullptr;
    // The result screen has to exist as a layer before this is called; otherwise the anchors keep
    // following the portraits of the main HUD.
    if (result == nullptr || !mChatUserObj || !mChatEnemyObj)
        return;
    Host::SceneObject& resultObj = result->Owner();
    if (mTeamPlay) {
        for (std::size_t k = 0; k < kResultOffsetsTeam.size(); ++k)
            PlaceAnchor(static_cast<int32_t>(k), resultObj, kPortraitTags[k], kResultOffsetsTeam[k]);
        return;
    }
    // The offsets for one against one hold just the user and the enemy, so their second entry
    // belongs to anchor 2, the enemy's place in the common order.
    PlaceAnchor(0, resultObj, kPortraitTags[0], kResultOffsets1v1[0]);
    PlaceAnchor(2, resultObj, kPortraitTags[2], kResultOffsets1v1[1]);
}

void HudChat::PlaceAnchor(int32_t anchor, Host::SceneObject& root, const char* tag, AnchorOffsets offsets)
{
    Host::SceneObject* object = Anchors()[static_cast<std::size_t>(anchor)];
    Host::SceneObject* target = Nimbra::NimbraTagFindExt::FindNimbraTag(root, tag);
    if (object == nullptr || target == nullptr)
        return;
    // Recorded only when both objects were found, so a failed lookup leaves the earlier placement
    // in force. OnLateUpdate() repeats the placement from this record.
    mPlacements[static_cast<std::size_t>(anchor)] = {target, offsets};
    ApplyPlacement(*object, *target, offsets);
}

void HudChat::ApplyPlacement(Host::SceneObject& anchor, const Host::SceneObject& target,
                             AnchorOffsets offsets)
{
    // The target's rectangle (a point without a widget) in the anchor's parent's space, then the offsets
    // from its edges, as a widget anchored to it keeps them.
    const Host::Widget* targetWidget = target.GetComponent<Host::Widget>();
    const float halfWidth = targetWidget != nullptr ? targetWidget->Width * 0.5f : 0.0f;
    const float halfHeight = targetWidget != nullptr ? targetWidget->Height * 0.5f : 0.0f;
    const Host::SceneObject* parent = anchor.Parent();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starting from infinities lets the first corner set all four limits.
    float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            // Goes through world space because target and anchor may hang under different parents.
            // Taking all four corners gives the enclosing upright box even when the target is
            // rotated or mirrored.
            Host::Vector3 p = target.GetTransform().TransformPoint({sx * halfWidth, sy * halfHeight, 0});
            if (parent != nullptr)
                p = parent->GetTransform().InverseTransformPoint(p);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // For a box from 150 to 250 across and 20 to 80 up, offsets of left -10, right 10, bottom 5
    // and top 25 give 140, 260, 25 and 105. The anchor becomes 120 by 80, centred on (200, 65).
    const float left = minX + offsets.left;
    const float right = maxX + offsets.right;
    const float bottom = minY + offsets.bottom;
    const float top = maxY + offsets.top;
    if (Host::Widget* widget = anchor.GetComponent<Host::Widget>()) {
        // Offsets that cross each other would give a negative size, so it stops at 0.
        widget->Width = std::max(0.0f, right - left);
        widget->Height = std::max(0.0f, top - bottom);
    }
    // Only x and y follow the target; the anchor keeps its own z.
    const Host::Vector3 at = anchor.GetTransform().LocalPosition();
    anchor.GetTransform().SetLocalPosition({(left + right) * 0.5f, (bottom + top) * 0.5f, at.z});
}

void HudChat::OnLateUpdate()
{
    // Repeated on each late update so that the bubbles keep up with portraits that move or change
    // size. Slots never placed have no target and are skipped, and an anchor whose target has
    // vanished stays where it last was.
    const std::array<Host::SceneObject*, 4> anchors = Anchors();
    for (std::size_t k = 0; k < mPlacements.size(); ++k)
        if (const Host::SceneObject* target = mPlacements[k].Target.Get();
            target != nullptr && anchors[k] != nullptr)
            ApplyPlacement(*anchors[k], *target, mPlacements[k].Offsets);
}

void HudChat::Clear()
{
    for (int32_t i = 0; i < static_cast<int32_t>(mChatEntries.size()); ++i)
        ShowEmoticon(i, -1);
    for (ChatEntry& entry : mChatEntries) {
        // Stopped here as well, because ShowEmoticon() returns before its own stop while chat is
        // banned or when the entry has no anchor.
        entry.ShowRoutine.Stop();
        entry.ChatObj = nullptr;
    }
    if (LUILayerManager* manager = Manager())
        manager->RemoveLayer(*this);
    // Comes last, since the steps above still use this layer and its manager.
    OstrelLib::Engine::LExtenstionScene::Destroy(Owner());
}

void HudChat::OnBackButton()
{
    PlayUISound2();
    // Training asks before ending; a normal match is stopped at once.
    if (mIsTrainingMode) {
        ShowExitPopup();
        return;
    }
    if (Simulator* simulator = GetSimulator())
        simulator->Stop(true);
}

void HudChat::ShowExitPopup()
{
    TorkaString* strings = String();
    const std::string title =
        strings != nullptr ? strings->SystemMessage("TrainingConfirmTitle") : std::string();
    const std::string text = strings != nullptr ? strings->SystemMessage("TrainingEndPopUp") : std::string();
    // The handler captures nothing and looks the simulator up when the answer comes, so it does
    // not depend on this layer still being there.
    YesNoPopupUI::Show(title, text, [] {
        if (Simulator* simulator = GetSimulator())
            simulator->Stop(true);
    });
}

void HudChat::OnShowChatListButton()
{
    PlayUISound2();
    ShowChatListView(true);
}

void HudChat::OnCloseButton()
{
    PlayUISound2();
    // The same button has two roles: it leaves training after a question, and in a normal match it
    // just closes the list.
    if (mIsTrainingMode)
        ShowExitPopup();
    else
        ShowChatListView(false);
}

void HudChat::OnChatBanButton()
{
    PlayUISound2();
    ShowChatListView(false);
    // The ban works in both directions: ShowEmoticon() ignores incoming emoticons and
    // OnChatSendButton() refuses to send. A second press lifts it.
    mBanChat = !mBanChat;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsBan", mBanChat);
}

void HudChat::OnChatSendButton(int32_t index)
{
    PlayUISound2();
    // While banned the player gets a notice and nothing is sent; this path returns before the list
    // is closed.
    if (mBanChat) {
        TorkaString* strings = String();
        if (const std::shared_ptr<IHud> main = MainHud())
            main->ShowNotify(strings != nullptr ? strings->SystemText("BattleChatBlock") : std::string(),
                             OstrelLib::LVector2(0, 0), 0);
        return;
    }
    ShowChatListView(false);
    // Only hands the index to the battle input. No bubble is drawn from here, not even the
    // player's own; that takes a call to ShowEmoticon().
    if (IBattleUserInput* input = GetBattleInput())
        input->SendEmoticon(index);
}

void HudChat::ShowChatListView(bool show)
{
    mChatListOpened = show;
    const std::shared_ptr<IHud> main = MainHud();
    const Host::SceneObject* hudObj = main != nullptr ? main->RootObj() : nullptr;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // The flag is worked out again at each call: a missing or inactive main HUD counts as the
        // result state.
        node->Set("IsResult", hudObj == nullptr || !hudObj->ActiveSelf());
        node->Set("ShowChatList", show);
    }
}

void HudChat::AdjustResolutionAnchor()
{
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

}  // namespace Torka
