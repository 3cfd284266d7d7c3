// The faction level-up show: the full-screen layer the lobby action queue opens after an upgrade (or a
// donation) raised the faction level. It names the new level, lists what the level unlocks (at most two
// lines: a commander, a skill slot, a skill line with its active skills, a passive depth), shows how the
// main base and the side buildings improve from the previous level and reports its close to the queue.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class StatView;
class UnitInfoDocument;
class UnitPanel;

class Upgrade_FactionUI : public Host::Cloneable<Upgrade_FactionUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(Upgrade_FactionUI)

    // Unlock lines shown at most.
    static constexpr int32_t MaxOpenData = 2;

    Upgrade_FactionUI();
    Upgrade_FactionUI(const Upgrade_FactionUI& other);
    ~Upgrade_FactionUI() override;

    bool FullScreenUI() const override { return true; }

    // Fills and starts the show under parent (the lobby's node); onClose runs after each close.
    void Init(Nimbra::NimbraDatayard* parent, std::function<void()> onClose);
    // At any time: stops the count-up and its sound, tells the lobby the level-up was shown, then closes.
    void OnBackButton() override;
    // Closes the layer, then onClose.
    void Close(bool immediate) override;
    void OnSkipButton();
    void AdjustResolutionAnchor();

    // State for tests and screens.
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The building's own node ("Base" or "Side"), none when its tagged object is missing.
    Nimbra::NimbraDatayard* BuildingDatayard(const std::string& building) const;
    std::vector<StatView*> StatViews() const;
    Faction ShownFaction() const { return mFaction; }
    int32_t FactionLevel() const { return mFactionLevel; }
    bool CalcDone() const { return mCalcDone; }

protected:
    void OnDestroy() override;

private:
    void ShowSkillInfo();
    // Publishes the active skills of the faction's commanders on the line the condition ends with.
    void ShowLineSkills(const std::string& condition);
    void ShowUpgradeStat(const UnitInfoDocument& document, const std::string& building);
    void StartAnimation();
    void PlayCalcStat();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mBaseDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mSideDatayard;
    OstrelLib::Engine::LRoutine mAniRoutine;
    OstrelLib::Engine::LRoutine mStatCalcRoutine;
    std::vector<Host::Ref<StatView>> mStatView;
    std::vector<std::unique_ptr<UnitPanel>> mPanels;
    std::shared_ptr<bool> mSkiped = std::make_shared<bool>(false);
    Faction mFaction = Faction::none;
    int32_t mFactionLevel = 0;
    std::function<void()> mOnClose;
    bool mCalcDone = false;
};

}  // namespace Torka
