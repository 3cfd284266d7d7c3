// The daily quest pop-up: the current faction's quests of the day in two groups of three (normal and
// commander-pass), each with its text, progress, reward and state. A completed quest's reward is taken
// with one press, an unfinished one leads to the tab or battle where it is done, a locked commander-pass
// quest to the pass offer. Rewarded quests slide to the bottom of their group. A countdown to the daily
// reset runs, and the server is asked for the new day's quests when the date changes.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/GameDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Host {
class ParticleEmitter;
class SceneObject;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

struct DailyQuestData;
struct DailyQuestItem;
struct S_TakeDailyQuestReward;

class DailyQuestPopupUI : public Host::Cloneable<DailyQuestPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(DailyQuestPopupUI)
    static constexpr const char* NormalQuestGridName = "NormalQuestGrid";
    static constexpr const char* NormalAnchorGridName = "NormalAnchorGrid";
    static constexpr const char* CommanderPassQuestGridName = "CommanderPassQuestGrid";
    static constexpr const char* CommanderAnchorGridName = "CommanderAnchorGrid";
    static constexpr float MoveSec = 0.5f;
    static constexpr float DelayedMoveSec = 0.75f;
    // While the account's quest date stays behind today, the next "UpdateDailyQuest" waits this long.
    static constexpr int32_t UpdateRetrySec = 60;

    // What a quest item's two actions need.
    struct QuestInfo
    {
        std::string Id;
        std::string RewardId;
        RewardType Kind = RewardType::None;
        std::string Icon;
        int32_t Amount = 1;
        std::string BoxGrade;  // a crate's grade (the reward row's box before the first "*")
    };

    DailyQuestPopupUI();
    DailyQuestPopupUI(const DailyQuestPopupUI& other);
    ~DailyQuestPopupUI() override;

    bool FullScreenUI() const override { return true; }
    // Installs the node under parent (the binding root when null), draws today's quests or asks for them,
    // and starts the once-a-second refresh. onFinish is kept and never called.
    void Init(Nimbra::NimbraDatayard* parent, std::function<void()> onFinish = {});
    // Stops the refresh routine, then the layer's own close.
    void Close(bool immediate) override;

    // Fills both groups from the faction's quests; resetGrid recreates the items; the items move to their
    // anchors over MoveSec, at once or DelayedMoveSec later.
    void RefreshDailyQuests(bool resetGrid, bool delayedMoveToAnchor);
    // A quest pressed: the pass offer for a locked pass quest, the take of a completed one, else the way
    // to the quest; nothing once taken.
    void OnClickItem(const std::string& questId);
    // The reward icon pressed: the reward's information popup, the jackpot effects stopped while it is
    // open.
    void OnRewardInfo(const std::string& questId);
    // The commander-pass offer, the jackpot effects stopped while it is open.
    void OnInfoButton();
    // Each jackpot effect whose object exists set active to `on` and played or stopped (always when force).
    void SetJackpotFXPlay(bool on, bool force);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The item node of a quest in either group; none when it is not drawn.
    Nimbra::NimbraDatayard* QuestItem(const std::string& questId) const;
    // The quest ids of a group in their sorted places (the anchors' order).
    std::vector<std::string> PlaceOrder(bool commanderPass) const;
    // The anchor object of a quest's sorted place; none when it is not drawn.
    Host::SceneObject* Anchor(const std::string& questId) const;
    const std::vector<Host::Ref<Host::ParticleEmitter>>& JackpotFXs() const { return mJackpotFXs; }
    bool IsUpdating() const { return mIsUpdate; }

private:
    using ItemMap = tsl::ordered_map<std::string, Host::Ref<Nimbra::NimbraDatayard>>;
    using AnchorMap = tsl::ordered_map<std::string, Host::Ref<Host::SceneObject>>;

    static Host::Routine RefreshRoutine(Host::Ref<DailyQuestPopupUI> self);
    void RequestNewQuests();
    void FillGroup(const std::vector<const DailyQuestItem*>& quests);
    void SetQuestDatayard(const DailyQuestItem& questItem, const DailyQuestData& questData,
                          Nimbra::NimbraDatayard& datayard, bool isCommanderPassQuest, bool hasCommanderPass);
    void MoveItemsToAnchors();
    void TakeReward(const std::string& questId);
    void OnRewardTaken(const S_TakeDailyQuestReward& reply);
    void MoveTab(const DailyQuestData& questData);
    void PublishResetTime();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    ItemMap mNormalQuests;
    Host::Ref<Nimbra::NimbraGrid> mNormalQuestItemGrid;
    AnchorMap mNormalQuestAnchors;
    Host::Ref<Nimbra::NimbraGrid> mNormalQuestAnchorGrid;
    ItemMap mCommanderPassQuests;
    Host::Ref<Nimbra::NimbraGrid> mCommanderPassQuestItemGrid;
    AnchorMap mCommanderPassQuestAnchors;
    Host::Ref<Nimbra::NimbraGrid> mCommanderPassQuestAnchorGrid;
    std::vector<Host::Ref<Host::ParticleEmitter>> mJackpotFXs;
    OstrelLib::Engine::LRoutine mUpdateTimer;
    int32_t mNowDateNum = 0;
    bool mIsUpdate = false;
    // Game seconds before which no "UpdateDailyQuest" is sent: 0 when free; set when a reply left the
    // quest date behind, so that a server answering with a stale date is not asked every second.
    int64_t mUpdateRetryTime = 0;
    std::function<void()> mOnFinish;
    tsl::ordered_map<std::string, QuestInfo> mQuestInfos;
    OstrelLib::Engine::LRoutine mMoveRoutine;
};

}  // namespace Torka
