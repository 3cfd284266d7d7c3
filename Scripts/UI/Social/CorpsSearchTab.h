// The corps search tab: the server's recommendations while the player has no corps, or the corps found
// by name and filters (region, member count range, minimum score, joinable only). A row opens the corps
// detail popup, whose join button leads to CorpsJoinPopupUI. Other corps' names show as written: their
// label markup is escaped.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/UI/Social/SocialTab.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class InputField;
class ScrollArea;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

class CorpsSearchTab : public SocialTab
{
public:
    static constexpr float WaitLabelDelay = 3.0f;
    // Opens the corps detail popup of a corps under a node.
    static void OpenDetailInfoPopup(Nimbra::NimbraDatayard* datayard, const std::string& corpsId);

    CorpsSearchTab();
    ~CorpsSearchTab() override;

    SocialTabType Type() const override { return SocialTabType::searchCorps; }
    // The object tagged "CorpsSearchTab" (required) with its node, actions and the input tagged
    // "CorpsSearchInputBox"; then Reset.
    void Init(SocialUI& socialUI, Nimbra::NimbraDatayard* datayard) override;
    // A default query, an empty list, no recommendations held.
    void Reset() override;
    void LocalizeDynamic() override { UpdateSearchBox(); }
    // Asks for recommendations when the player has no corps and none are held.
    void OnEnterTab() override;
    // Joining a corps drops the list and the recommendations.
    void OnAccountUpdated() override;

    // Text empty, Region "All", JoinableOnly false, members 1 to corpsMemberMaxCount, score 0 (the faction
    // is not compared).
    C_SearchCorps DefaultQuery() const;
    bool IsDefaultQuery() const;
    void ClearSearchBox();
    void UpdateSearchBox();
    // The typed text cleaned (ValidateName, 15); a line feed searches and hides the keyboard.
    void OnInputChanged();
    // "Search": a query that is not the default one is sent; the default one asks for recommendations
    // without a corps and does nothing with one.
    void OnSearchButton();
    void OnShowDetailSearchButton(bool isShow);
    void OnClearSearchButton();
    void OnShowSearchCountryPopupButton();
    // From within [1, To - 1], To within [From + 1, corpsMemberMaxCount], the score within
    // [0, limitMaxRankPoint] in steps of changeRankPointTerm.
    void OnNextSearchMinMemberCountButton(bool reverse);
    void OnNextSearchMaxMemberCountButton(bool reverse);
    void OnNextSearchRankPointButton(bool reverse);
    void OnSearchJoinableOnlyButton();
    void OnShowDetailInfoPopupButton(const CorpsBasicInfo& corps);
    // "RecommendCorps", one at a time, without blocking input.
    void RequestRecommendCorps();
    void SendSearchQuery();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const C_SearchCorps& SearchQuery() const { return mSearchQuery; }
    Host::InputField* Input() const { return mInputSearch.Get(); }
    const std::optional<std::vector<CorpsBasicInfo>>& RecommendCorps() const { return mRecommendCorps; }
    bool Recommending() const { return mRecommending; }
    // The rows shown: each corps with its row's node.
    const std::vector<std::pair<CorpsBasicInfo, Host::Ref<Nimbra::NimbraDatayard>>>& Rows() const
    {
        return mRows;
    }

private:
    bool HaveCorps() const;
    void HideDetailBox();
    void ShowList(const std::vector<CorpsBasicInfo>* list, bool guide);
    void PublishDisableSearch();

    Host::Ref<SocialUI> mSocialUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    C_SearchCorps mSearchQuery;
    Host::Ref<Host::InputField> mInputSearch;
    Host::Ref<Nimbra::NimbraGrid> mGrid;
    Host::Ref<Host::ScrollArea> mScrollView;
    std::optional<std::vector<CorpsBasicInfo>> mRecommendCorps;
    bool mRecommending = false;
    int32_t mMaxCorpsMember = 0;
    std::vector<std::pair<CorpsBasicInfo, Host::Ref<Nimbra::NimbraDatayard>>> mRows;
};

}  // namespace Torka
