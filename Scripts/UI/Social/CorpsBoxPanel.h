// The corps box: members collect corps medals in weekly seasons, and at the end of a season every member
// may take one crate whose grade rises with the corps total (the box level) and the member's own medals
// (the box step). CorpsBoxPanel, a part of the corps home tab, shows the level gauge, the season's time
// left and the crate waiting from the last season with its take button; CorpsMedalInfoPopupUI ranks the
// members' medals of this or the last season with both gauges; CorpsBoxInfoPopupUI lists the crates of
// every level and step.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Object.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

class CorpsInfoTab;
class RewardBoxUI;
struct CorpsData;
struct S_RequestCorpsSimpleInfo;
struct S_TakeCorpsBox;

// clang-format off
#define TORKA_E_SEASON_CORPS_BOX_INFO_LIST(X) X(ThisSeasonCorpsBoxInfo, 0) X(LastSeasonCorpsBoxInfo, 1)
OSTREL_ENUM(ESeasonCorpsBoxInfo, int32_t, TORKA_E_SEASON_CORPS_BOX_INFO_LIST)
// clang-format on

class CorpsBoxPanel
{
public:
    // Installs the node on the object tagged "CorpsBoxPanel" below `datayard` (required), binds
    // "ShowCorpsMedalPopup" and "ShowCorpsBoxRewardInfo", keeps the week and places the level marks.
    CorpsBoxPanel(CorpsInfoTab& infoTab, Nimbra::NimbraDatayard* datayard);
    CorpsBoxPanel(const CorpsBoxPanel&) = delete;
    CorpsBoxPanel& operator=(const CorpsBoxPanel&) = delete;
    ~CorpsBoxPanel();

    void OnEnterTab() {}
    // Empties the shown values; the medal counts stay until the next reply.
    void Reset();
    // Keeps the reply's four counts, redraws and refreshes the lobby's badge counters.
    void OnCorpsSimpleInfo(const S_RequestCorpsSimpleInfo& reply);
    // The waiting crate (from the last season's counts) and the gauge: the last season's while a crate
    // waits, else this season's.
    void UpdateCorpsBoxInfo();
    void UpdateLevelGauge(int32_t totalCorpsMedalCount);
    // A new week redraws at once; the season's time left.
    void OnHeartBeat();
    void RefreshCorpsBoxSeasonRemainTime();
    // "ShowCorpsMedalPopup": the medal popup of the current corps.
    void OnShowCorpsMedalPopupButton();
    // "ShowCorpsBoxRewardInfo": the tooltip of the crate this season's counts would give, or the notice of
    // the level or step still missing.
    void OnShowCorpsBoxRewardInfoButton();
    // "GetCorpsBoxReward": "TakeCorpsBox" (input blocked meanwhile); nothing for an empty grade.
    void OnGetCorpsBoxRewardButton(const std::string& rewardId);
    void OnTakeCorpsBoxSuccess(const S_TakeCorpsBox& reply);
    void OnTakeCorpsBoxError(int32_t error);

    // A negative last-season total marks the last season's crate as taken.
    int32_t PrevTotalCorpsMedalCount() const { return mPrevTotalCorpsMedalCount; }
    int32_t PrevMyCorpsMedalCount() const { return mPrevMyCorpsMedalCount; }
    int32_t TotalCorpsMedalCount() const { return mTotalCorpsMedalCount; }
    int32_t MyCorpsMedalCount() const { return mMyCorpsMedalCount; }
    int32_t SeasonNum() const { return mCorpsBoxSeasonNum; }
    // The grade of the crate waiting from the last season; none when none waits.
    std::optional<std::string> WaitingBoxGrade() const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    RewardBoxUI* BoxModel() const { return mRewardBoxUI.Get(); }

private:
    void SendPacket();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    CorpsInfoTab* mInfoTab;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
    int32_t mCorpsBoxSeasonNum = 0;
    int32_t mTotalCorpsMedalCount = 0;
    int32_t mPrevTotalCorpsMedalCount = 0;
    int32_t mMyCorpsMedalCount = 0;
    int32_t mPrevMyCorpsMedalCount = 0;
    // Lives as long as the panel: replies after it went find nothing.
    std::shared_ptr<CorpsBoxPanel*> mSelf;
};

// The medal ranking of a corps' members for this or the last season (template "CorpsMedalInfoPopup").
class CorpsMedalInfoPopupUI : public Host::Cloneable<CorpsMedalInfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsMedalInfoPopupUI)

    // One member as the ranking shows it.
    struct Member
    {
        std::string AccountId;
        std::string UserName;
        CorpsMemberRole Role = CorpsMemberRole::member;
        int32_t Medal = 0;
        int32_t PrevMedal = 0;
        // Joined in the current season (then absent from the last season's ranking).
        bool IsRegistThisSeason = false;
        int32_t TorkaPassEndSec = 0;
    };
    // One ranking row.
    struct Row
    {
        std::string AccountId;  // empty for the row of members who left
        std::string Name;
        int32_t Ranking = 0;
        int32_t Medal = 0;
        Host::Ref<Nimbra::NimbraDatayard> Datayard;
    };

    CorpsMedalInfoPopupUI();
    CorpsMedalInfoPopupUI(const CorpsMedalInfoPopupUI& other);
    ~CorpsMedalInfoPopupUI() override;

    // Opens the popup over `parent` (the root without one) and initialises it.
    static CorpsMedalInfoPopupUI* Show(Nimbra::NimbraDatayard* parent, const std::string& corpsId);
    // This season shown; binds "Close", "ShowCorpsBoxInfoPopup", "ChangeSeason"; asks for the corps'
    // document (input blocked meanwhile); the one-time corps box guide done.
    void Init(Nimbra::NimbraDatayard* datayard, const std::string& corpsId);
    // The reply's document placed (its marks first), or the current view again for null.
    void OnCorpsData(const std::shared_ptr<CorpsData>& corpsData);
    // The view of a document redrawn (null keeps the current view).
    void UpdateCorpsData(const std::shared_ptr<CorpsData>& corpsData);
    // The level and step parts of the shown season, without the ranking.
    void UpdateCorpsBoxInfo();
    // "ChangeSeason": this -> last -> this.
    void OnChangeSeason();
    // A member kicked from a profile leaves the view and the ranking.
    void OnKickMember(const std::string& accountId);
    // "ShowMemberProfile": the member's profile.
    void OnShowMemberProfileButton(const std::string& accountId, const std::string& userName);
    // "ShowCorpsBoxInfoPopup": the crate list for the view's current total and the player's shown medals.
    void OnShowCorpsBoxInfoPopupButton();

    ESeasonCorpsBoxInfo SelectedSeason() const { return mSelectedSeason; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<Row>& Rows() const { return mRows; }
    const std::vector<Member>& Members() const { return mMembers; }
    int32_t ShownMyCorpsMedalCount() const { return mMyCorpsMedalCount; }
    const std::vector<Host::Ref<Nimbra::NimbraDatayard>>& StepDatayards() const { return mStepDatayards; }

private:
    bool Prev() const { return mSelectedSeason == ESeasonCorpsBoxInfo::LastSeasonCorpsBoxInfo; }
    void UpdateLevel();
    void UpdateStep();
    void UpdateRanking();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Nimbra::NimbraGrid> mGrid;
    std::vector<Host::Ref<Nimbra::NimbraDatayard>> mStepDatayards;
    std::shared_ptr<CorpsData> mCorpsData;
    std::vector<Member> mMembers;
    std::vector<Row> mRows;
    std::string mCorpsId;
    int32_t mMyCorpsMedalCount = 0;
    ESeasonCorpsBoxInfo mSelectedSeason = ESeasonCorpsBoxInfo::ThisSeasonCorpsBoxInfo;
};

// The crates of every box level and step (template "CorpsBoxInfoPopup").
class CorpsBoxInfoPopupUI : public Host::Cloneable<CorpsBoxInfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsBoxInfoPopupUI)

    CorpsBoxInfoPopupUI();
    CorpsBoxInfoPopupUI(const CorpsBoxInfoPopupUI& other);
    ~CorpsBoxInfoPopupUI() override;

    static CorpsBoxInfoPopupUI* Show(Nimbra::NimbraDatayard* parent, int32_t totalCorpsMedalCount,
                                     int32_t myCorpsMedalCount);
    // The arena's name, the box level of the total, one row per level 4..1 with each step's threshold,
    // gold and card count, the row of level 0, scrolled to the player's level. A row of the table with
    // fewer than four levels, or a grade without a crate in the arena, leaves those keys unset.
    void Init(Nimbra::NimbraDatayard* datayard, int32_t totalCorpsMedalCount, int32_t myCorpsMedalCount);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The level rows in order (levels 4, 3, 2, 1, 0).
    const std::vector<Host::Ref<Nimbra::NimbraDatayard>>& LevelRows() const { return mRows; }
    float ScrollOffset() const { return mScrollOffset; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::vector<Host::Ref<Nimbra::NimbraDatayard>> mRows;
    float mScrollOffset = 0;
};

}  // namespace Torka
