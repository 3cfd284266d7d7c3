// The decks of a replay's players in detail: the commander skills and the eight cards of each deck, with
// taps that open the unit and skill details, and the copy of a shown deck into the own presets.
// DetailBattleHistoryPopupUI serves 1v1 battles: the history form shows the relevant player as "Player"
// and the others as "Enemy"; the featured form shows the winner as "Player" and offers both decks.
// DetailBattleHistoryPopupUI_2v2 shows the four players of a 2v2 in display order and offers no copy.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ReplayData;
struct CmdrSkillData;
struct DeckData;

// The deck and skill keys both popups publish, shared with their tests.
namespace ReplayDeckKeys {
constexpr int32_t MaxCards = 8;
constexpr int32_t ActiveSlots = 2;
constexpr int32_t PassiveSlots = 4;
}  // namespace ReplayDeckKeys

class DetailBattleHistoryPopupUI
    : public Host::Cloneable<DetailBattleHistoryPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(DetailBattleHistoryPopupUI)
    static constexpr const char* TemplateName = "BattleHistory_Popup";

    DetailBattleHistoryPopupUI();
    DetailBattleHistoryPopupUI(const DetailBattleHistoryPopupUI& other);
    ~DetailBattleHistoryPopupUI() override;

    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<const ReplayData> replayData,
              bool isShowDeckCopy, int32_t relavantPlayerIndex);
    void InitFeaturedReplay(Nimbra::NimbraDatayard* parent, std::shared_ptr<const ReplayData> replayData,
                            int32_t winnerIndex);
    void Close(bool immediate) override;

    void OnDeckCopyButton(bool isMine);
    void OnShowDetailUnitInfo(const RunningDeckData& deck, const std::string& cardId, int32_t cardLevel);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<DeckData>& MyDeck() const { return mDeckData; }
    const std::shared_ptr<DeckData>& EnemyDeck() const { return mEnemyDeckData; }

private:
    void Install(Nimbra::NimbraDatayard* parent);
    void SkillInfo(const MatchInfoData::Player& playerInfo, const std::string& prefix);
    void CardInfo(const MatchInfoData::Player& playerInfo, const std::string& prefix);
    void CheckDeckCopy(const MatchInfoData::Player& player, bool isMine);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<DeckData> mDeckData;
    std::shared_ptr<DeckData> mEnemyDeckData;
};

class DetailBattleHistoryPopupUI_2v2
    : public Host::Cloneable<DetailBattleHistoryPopupUI_2v2, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(DetailBattleHistoryPopupUI_2v2)
    static constexpr const char* TemplateName = "BattleHistory_Popup_2v2";

    DetailBattleHistoryPopupUI_2v2();
    DetailBattleHistoryPopupUI_2v2(const DetailBattleHistoryPopupUI_2v2& other);
    ~DetailBattleHistoryPopupUI_2v2() override;

    // The replay is not read: the players come in display order.
    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<const ReplayData> replayData,
              bool isShowDeckCopy, std::vector<MatchInfoData::Player> relavantPlayers);
    void Close(bool immediate) override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    void SetPlayerInfo(int32_t index, const MatchInfoData::Player& playerMatchInfo);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::vector<MatchInfoData::Player> mRelavantPlayers;
};

// The active skill detail of both popups: nothing for a missing skill.
void ShowReplaySkillDetail(const std::vector<std::shared_ptr<CmdrSkillData>>& skills,
                           const std::shared_ptr<CmdrSkillData>& skillData, int32_t factionLevel);

}  // namespace Torka
