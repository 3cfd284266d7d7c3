// The card upgrade show: the full-screen layer the unit detail opens when the player confirms an upgrade.
// It sends the "Upgrade" request itself, plays its animation while the answer travels, drains the
// card-count gauge, reveals the new level's stat gains row by row and counts them up; on the way out it
// hands the gained experience (or, for a shared-faction card, the gained gems) to the lobby's reward
// motions and queues the faction level-up show when the upgrade raised the faction level.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/UI/Deck/CardItemObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class ClipPlayer;
class SceneObject;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class StatView;
class UnitPanel;
struct S_UpgradeCard;
struct UnitData;

class UpgradeUI : public Host::Cloneable<UpgradeUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(UpgradeUI)
    using OnResult = std::function<void(bool success)>;

    // The steps of the animation loop.
    static constexpr float AniStepSec = 0.1f;
    // The frame-event times after which the gauge drains and the stats show.
    static constexpr float GaugeEventSec = 0.62f;
    static constexpr float ShowStatEventSec = 1.12f;
    static constexpr float GaugeDrainSec = 0.5f;
    static constexpr float StatUpFadeSec = 0.3f;
    static constexpr float BlockMessageDelaySec = 3.0f;

    UpgradeUI();
    // A copy starts unbound: its node, card and rows belong to the layer it is opened as.
    UpgradeUI(const UpgradeUI& other);
    ~UpgradeUI() override;

    bool FullScreenUI() const override { return true; }

    // Sets the show up under parent (the unit detail's node) and sends the request; the opener adds the
    // layer first.
    void Init(Nimbra::NimbraDatayard* parent, CardItemObj& cardItem, bool useGem, OnResult onPacketResult);
    // Ignored until an answer has arrived; then the reward motion and the queued faction level-up.
    void OnBackButton() override;
    // Also stops the count-up and its sound.
    void Close(bool immediate) override;
    void OnSkipButton();
    void OnSelectTabButton(const std::string& index);

    // The loop both shows run over their clip: frameEvent(t) at t = 0, 0.1, ... below the clip's length,
    // a wait of 0.1 s after each; once *skipped is set the loop ends at once. At the end the clip shows
    // its last frame and onFinished runs. Without the named clip only onFinished runs.
    static Host::Routine AniLoop(Host::Ref<Host::ClipPlayer> animation, std::string name,
                                 std::function<void(float)> frameEvent, std::function<void()> onFinished,
                                 std::shared_ptr<const bool> skipped);
    // The count-up both shows run: plays "upgradeStatUp", counts every row up, waits until all are
    // complete, stops the sound and runs onDone.
    static Host::Routine CalcStatRoutine(std::vector<Host::Ref<StatView>> views,
                                         std::function<void()> onDone);
    // Scales every particle emitter below root (inactive ones included) for the screen.
    static void ScaleParticlesForScreen(Host::SceneObject& root);

    // State for tests and screens.
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    std::vector<StatView*> StatViews() const;
    bool PacketReceived() const { return mPacketReceived; }
    bool FactionLevelUp() const { return mFactionLevelUp; }
    bool Skiped() const { return *mSkiped; }
    bool GaugeRun() const { return mEnableCardCountGauge; }
    bool StatShown() const { return mEnableShowStat; }
    // True once the count-up has finished (every row complete).
    bool CalcDone() const { return mCalcDone; }
    // The glow effects under the "CardEffect" anchor.
    int32_t CardEffectCount() const;

protected:
    void OnDestroy() override;

private:
    void SendUpgradePkt(bool useGem);
    void StartAnimation();
    void OnFrameEvent(float t);
    void EnableCardCountGauge();
    Host::Routine GaugeDrain();
    void RefreshCardCountGauge(float fraction);
    void CreateCardEffect();
    void ReleaseCardEffects();
    void EnableShowStat();
    void PlayCalcStat();
    void OnUpgradeSuccess(const S_UpgradeCard& answer);
    void OnUpgradeError(int32_t code);
    void ShowUpgradeStat();
    void PlayRewardMotion();
    // Appends the views not held yet (a reused widget keeps its view).
    void CollectViews(const std::vector<StatView*>& views);

    OstrelLib::Engine::LRoutine mRtShowNotify;
    // The card as the unit detail's widget held it (its level before the upgrade), copied at opening:
    // the detail closes with its widget once the answer arrives.
    std::optional<CardItemData> mCardData;
    bool mSharedCard = false;
    std::shared_ptr<UnitData> mUnitData;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    OstrelLib::Engine::LRoutine mAniRoutine;
    OstrelLib::Engine::LRoutine mStatCalcRoutine;
    std::vector<Host::Ref<StatView>> mStatView;
    std::shared_ptr<bool> mSkiped = std::make_shared<bool>(false);
    bool mEnableCardCountGauge = false;
    bool mEnableShowStat = false;
    bool mCalcDone = false;
    bool mAniFinished = false;
    std::unique_ptr<UnitPanel> mUnitPanel;
    OnResult mPacketResult;
    bool mPacketReceived = false;
    bool mFactionLevelUp = false;
    int32_t mOldLevel = 0;
};

}  // namespace Torka
