// The emoticon chat layer of a battle ("HudChat"), opened over the main HUD by the match flow: a button
// opens the list of the six emoticons, a choice goes to the battle input's SendEmoticon, and each
// player's emoticon shows as a bubble at that player's anchor next to the commander portraits, with its
// sound, for ShowUiData.showChatDuration. The ban button mutes every arriving emoticon for the local
// player. At the battle's end the layer moves above the result screen and its anchors follow the result
// screen's portraits; in a training battle it shows only a close button that offers to end the training.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <array>
#include <cstdint>
#include <string>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class BattlePlayer;
class IHud;

class HudChat : public Host::Cloneable<HudChat, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(HudChat)

    // One player's slot: the anchor whose direct children are the emoticon bubbles in emoticon order, and
    // the bubble's fade.
    struct ChatEntry
    {
        Host::Ref<Host::SceneObject> ChatObj;
        OstrelLib::Engine::LRoutine ShowRoutine;
    };

    // Absolute offsets of an anchor from the edges of the object it follows.
    struct AnchorOffsets
    {
        float top = 0;
        float bottom = 0;
        float left = 0;
        float right = 0;
    };

    HudChat() = default;
    // A copy is a fresh layer, not yet initialised.
    HudChat(const HudChat& other) : Cloneable(other) {}

    // The chat layer open on the UI manager's stacks, or none.
    static HudChat* Find();

    void Init();
    // Shows emoticon emoticonIndex (-1: hides the bubble) at the player's anchor. An emoticon index
    // outside ChatMessageData.index or a player index outside the match comes from another player's
    // datagram: it is ignored and counted. While banned, or for a player without an anchor, nothing.
    void ShowEmoticon(int32_t playerIndex, int32_t emoticonIndex);
    // Above the result screen, its anchors on the result screen's portraits.
    void ResultMode(bool rewardAppeared);
    // Hides every bubble, empties the slots, leaves the layer manager and destroys the layer.
    void Clear();
    void ShowExitPopup();
    void ShowChatListView(bool show);
    void AdjustResolutionAnchor();

    void OnBackButton() override;
    void OnShowChatListButton();
    void OnCloseButton();
    void OnChatBanButton();
    void OnChatSendButton(int32_t index);

    bool BanChat() const { return mBanChat; }
    bool ChatListOpened() const { return mChatListOpened; }
    bool IsTrainingMode() const { return mIsTrainingMode; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const ChatEntry& Entry(int32_t playerIndex) const { return mChatEntries.at(playerIndex); }
    // Emoticons ignored for an index outside the list or a player outside the match.
    int32_t RejectedEmoticons() const { return mRejectedEmoticons; }

    // The battle's anchor offsets from the main HUD's portraits; the result screen's, one against one
    // and in team play. Rows: user, ally, enemy, enemy ally (no ally rows one against one).
    static constexpr std::array<AnchorOffsets, 4> kIntroOffsets = {
        {{0, 350, 70, 0}, {133, 41, -180, 16}, {-200, 0, 180, 0}, {-200, 0, -180, 0}}};
    static constexpr std::array<AnchorOffsets, 2> kResultOffsets1v1 = {{{0, 500, 0, 0}, {-350, 0, 0, 0}}};
    static constexpr std::array<AnchorOffsets, 4> kResultOffsetsTeam = {
        {{140, 140, -31, 73}, {140, 140, -71, 29}, {-60, -60, -31, 73}, {-60, -60, -71, 29}}};

protected:
    // The anchors follow the objects they were placed on.
    void OnLateUpdate() override;

private:
    // Where one anchor follows: the object and the offsets.
    struct Placement
    {
        Host::Ref<Host::SceneObject> Target;
        AnchorOffsets Offsets;
    };

    void SetPlayersChatEntry();
    void InitChatEntry(Host::SceneObject& anchor, const BattlePlayer* player);
    void ChangeChatAnchorToIntro();
    void ChangeChatAnchorToResult();
    // Anchors the chat anchor to the tagged object of `root` (nothing without either).
    void PlaceAnchor(int32_t anchor, Host::SceneObject& root, const char* tag, AnchorOffsets offsets);
    static void ApplyPlacement(Host::SceneObject& anchor, const Host::SceneObject& target,
                               AnchorOffsets offsets);
    bool MatchHasPlayer(int32_t playerIndex) const;
    // The four anchors in table order: user, ally, enemy, enemy ally.
    std::array<Host::SceneObject*, 4> Anchors() const;

    std::array<ChatEntry, 4> mChatEntries;
    Host::Ref<Host::SceneObject> mChatUserObj;
    Host::Ref<Host::SceneObject> mChatAllyObj;
    Host::Ref<Host::SceneObject> mChatEnemyObj;
    Host::Ref<Host::SceneObject> mChatEnemyAllyObj;
    // The main HUD's player, read while Init binds the entries only: the layer may outlive the battle.
    BattlePlayer* mPlayer = nullptr;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mBanChat = false;
    bool mChatListOpened = false;
    bool mIsTrainingMode = false;
    // What Init read of the match: its player count (0: none bound), team play, each player's faction.
    int32_t mPlayerCount = 0;
    bool mTeamPlay = false;
    std::array<Faction, 4> mFactions{};
    std::array<Placement, 4> mPlacements;
    int32_t mRejectedEmoticons = 0;
};

}  // namespace Torka
