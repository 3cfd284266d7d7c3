// The rankings: a popup layer with the season ranking of players and the ranking of corps, for all
// factions or the one a cycling filter chooses. Opening it clears the lobby's my-rank badge once a day
// the rank has changed.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/UI/Ranking/RankingTab.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RankingUI : public Host::Cloneable<RankingUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RankingUI)

    static constexpr int32_t TotalTabCount = 2;
    static constexpr const char* TemplateName = "Ranking";

    RankingUI();
    // A copy starts unbound: its node and tabs belong to the layer it is opened as.
    RankingUI(const RankingUI& other);
    ~RankingUI() override;

    // Opens the "Ranking" layer and calls Init; none without a layer manager.
    static RankingUI* Show(Nimbra::NimbraDatayard* dataParent);
    // The open rankings layer, none when there is none (or it is closing).
    static RankingUI* Find();

    void Init(Nimbra::NimbraDatayard* dataParent);
    void Close(bool immediate) override;
    void LocalizeDynamic() override;

    Faction SelectedFaction() const { return mSelectedFaction; }
    void ChangeTab(int32_t index);
    void OnSelectTabButton(int32_t index);
    // Advances the filter none → US → GE → SU → GO → none and refreshes the shown tab.
    void OnRankingVisible();

    template <class T> T& GetOrCreateTab()
    {
        for (const auto& tab : mAllTabs)
            if (auto* found = dynamic_cast<T*>(tab.get()))
                return *found;
        auto created = std::make_unique<T>();
        T& tab = *created;
        tab.Init(*this, mDatayard.Get());
        mAllTabs.push_back(std::move(created));
        return tab;
    }

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    RankingTab* ActiveTab() const { return mActiveTab; }
    const std::vector<std::unique_ptr<RankingTab>>& AllTabs() const { return mAllTabs; }

    // The filter's next value and the "VisibleFaction" text of a filter (also the previous-season popup's).
    static Faction NextFilter(Faction faction);
    static std::string FilterText(Faction faction);

private:
    void CheckMyRankHighlight();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    RankingTab* mActiveTab = nullptr;
    std::vector<std::unique_ptr<RankingTab>> mAllTabs;
    Faction mSelectedFaction = Faction::none;
};

}  // namespace Torka
