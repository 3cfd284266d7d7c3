// The achievement screen: one item per achievement of the data sheets, each showing the step the player
// works on (the first one not rewarded), its progress and gauge, its gold and gem reward and whether a
// reward waits. Taking a reward sends "Achieve", flies the coins from the item's button and unlocks the
// step's game-service achievement. Opening the screen also brings the game service's achievements in
// line with the completed steps.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}  // namespace Nimbra

namespace Torka {

struct AchievementData;
struct S_Achieve;

class AchievementUI : public Host::Cloneable<AchievementUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AchievementUI)
    static constexpr const char* GridName = "AchievementGrid";
    static constexpr const char* RewardAnchorTag = "GetRewardBtnAnchor";
    static constexpr const char* ScreenName = "Achievement";

    AchievementUI();
    // A copy starts unbound: its node and items belong to the layer it is opened as.
    AchievementUI(const AchievementUI& other);
    ~AchievementUI() override;

    // Installs the node under dataParent (the binding root without one), publishes "Close", makes one item
    // per achievement whose first row is shown step 1, and starts the game-service synchronisation.
    void Init(Nimbra::NimbraDatayard* dataParent);
    // Publishes the item of achievement `id` from the current account; nothing without an item or shown
    // steps. A complete achievement publishes only "conditionType" and "IsAchievementCompelete".
    void RefreshGridItem(int32_t id);
    // Sends "Achieve" for the step; the reply flies its gold and gems and reports the step's store id.
    void OnTakeAchieveRewardButton(const std::shared_ptr<AchievementData>& achievementData);
    // Reports at 100 % every game-service achievement the service lists as locked whose step the account
    // has completed.
    static void SyncPlatformAchievement();

    // The shown steps of achievement `id` in sheet order.
    static std::vector<std::shared_ptr<AchievementData>> ShownSteps(int32_t id);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The item of achievement `id`; none when it has no item.
    Nimbra::NimbraDatayard* Item(int32_t id) const;
    // The achievement ids with items, in sheet order.
    std::vector<int32_t> ItemIds() const;

private:
    void OnAchieved(const AchievementData& row, const S_Achieve& reply);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    tsl::ordered_map<int32_t, Host::Ref<Nimbra::NimbraDatayard>> mAchieveDatayard;
};

}  // namespace Torka
