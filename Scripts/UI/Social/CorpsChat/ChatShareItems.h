// The items of the corps chat's shares: a deck, a replay, a featured replay, and the notice that a
// replay was selected as featured. Each is made from its line's record, whose deck or replay is already
// decoded (a replay that did not decode leaves the item with its name and description only). The codes
// come from other members: what they name is looked up in the game data and never trusted further.
#pragma once

#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/UI/Social/CorpsChat/ChatItem.h"
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

struct ChallengeData;
struct CmdrSkillData;

// The share items: DeckShare, ReplayShare, FeaturedReplayShare, FeaturedReplaySelectBoost; null for
// any other kind (and for a deck share without its deck).
std::shared_ptr<ChatItem> MakeShareChatItem(ChatItemView& parent, const ChatLine& line);

// DeckShare: the deck's commander, cards, skills and average MP, and its copy into a preset.
class ChatDeckShare : public ChatItem
{
public:
    static constexpr const char* Template = "CorpsShareUnit";
    ChatDeckShare(ChatItemView& parent, const ChatLine& line);
    void Refresh() override { UpdateContent(); }
    void UpdateContent();

    // The deck copies into the current faction's preset 0 as it is.
    bool EnableDeckCopy() const;
    // The deck's last card (its lend-lease slot) is the viewer's in the current faction, or the allied
    // faction's with lend-lease open for both.
    bool EnableLendCopy() const;
    void OnDeckCopyButton();
    void OnShowDetailUnitInfo(const std::string& cardId);
    void OnShowDetailActiveSkillInfo(const std::shared_ptr<CmdrSkillData>& skill, bool opened);
    const std::shared_ptr<DeckData>& Deck() const { return mDeckData; }

private:
    void SetCards();
    void SetActiveSkill();
    void SetPassiveSkill();

    std::shared_ptr<DeckData> mDeckData;
    std::vector<SharedCardUnitFaction> mSharedCardUnitFactions;
    std::vector<SharedCardUnitFaction> mAllySharedCardUnitFactions;
    // Held by the item: an account reloaded meanwhile leaves it valid.
    std::shared_ptr<AccountFaction> mAllyFactData;
};

// What the three replay items share: the replay from its relevant player's side, the one-second guard of
// the view button, the players' profiles.
class ChatReplayItem : public ChatItem
{
public:
    const std::shared_ptr<ReplayData>& Replay() const { return mReplayData; }
    int32_t RelavantPlayerIndex() const { return mRelavantPlayerIndex; }
    const std::vector<MatchInfoData::Player>& RelavantPlayers() const { return mRelavantPlayers; }
    // A replay start of this item is under way (for a second after it).
    bool Playing() const;
    void OnShowProfileButton(const std::string& position);

protected:
    explicit ChatReplayItem(const ChatLine& line);
    // The relevant player, its team's scores and the display order.
    void SetupRelavant(int32_t relavantIndex);
    // The scores, "Result" and "ChangeScore" (a defense challenge is won by its mode value).
    void PublishScores(bool defenseRule);
    // "Arena N" or the league's title; a challenge's mode title when asked.
    std::string LobbyBgTitle(bool withChallenge) const;
    // Starts the replay and shows its map behind the lobby; false when it did not start.
    bool StartReplay(std::function<void()> onLoadComplete, bool withChallengeTitle);
    bool IsPlayable() const;

    std::string mMessage;
    std::shared_ptr<ReplayData> mReplayData;
    std::shared_ptr<BattleRoomSetting> mBattleRoomSetting;
    std::shared_ptr<const ChallengeData> mChallengeData;
    int32_t mRelavantPlayerIndex = 0;
    std::vector<MatchInfoData::Player> mRelavantPlayers;
    bool mRelavantRedTeam = false;
    int32_t mRelavantMyScore = 0;
    int32_t mRelavantYourScore = 0;
    double mPlayingUntil = 0;  // LDateTime::PreciseNow seconds
};

// ReplayShare: a member's battle with its players, scores and result, and its view count.
class ChatReplayShare : public ChatReplayItem
{
public:
    static constexpr const char* Template = "CorpsBattleHistoryUnit";
    static constexpr const char* Template2v2 = "CorpsBattleHistoryUnit_2v2";
    ChatReplayShare(ChatItemView& parent, const ChatLine& line);
    void Refresh() override { UpdateContent(); }
    void UpdateContent();
    // The count the server pushed.
    void UpdateViewCount(int32_t count);
    int32_t ViewCount() const { return mViewCount; }
    void OnViewButton();
    void OnShowDetailInfoPopup();

private:
    bool IsDefense() const;
    int32_t mViewCount = 0;
};

// FeaturedReplayShare: a featured replay from its winner's side.
class ChatFeaturedReplayShare : public ChatReplayItem
{
public:
    static constexpr const char* Template = "CorpsFeaturedReplayUnit";
    ChatFeaturedReplayShare(ChatItemView& parent, const ChatLine& line);
    void Refresh() override { UpdateContent(); }
    virtual void UpdateContent();
    // An unplayable replay shows "Replay.Play.CantShow" and sends nothing.
    void OnViewButton();
    void OnShowDetailInfoPopup();

protected:
    ChatFeaturedReplayShare(ChatItemView& parent, const ChatLine& line, const char* templateName);
    void PublishActions();
    int32_t mWinnerIndex = 0;
};

// FeaturedReplaySelectBoost: the notice that a replay was selected as featured.
class ChatFeaturedReplaySelectBoost : public ChatFeaturedReplayShare
{
public:
    static constexpr const char* Template = "Replay_Notice";
    ChatFeaturedReplaySelectBoost(ChatItemView& parent, const ChatLine& line);
    void UpdateContent() override;
};

}  // namespace Torka
