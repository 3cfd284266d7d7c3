// The challenge tab (lobby tab 4): the entry panel of the faction's current (or, while the rotation is
// closed, next) challenge with the medal count and the time left, and on top of it at most one progress
// panel of the challenge the player entered or finished. On every lobby beat it keeps the weekly rotation
// in step with the server ("RotationChallenge" while the challenge tab shows, "CloseChallenge" on any tab).
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Host/Object.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/LobbyUI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}
namespace Host {
class SceneObject;
}

namespace Torka {

class ChallengeEnterUI;
class IChallengeMode;

class ChallengeLobbyUI : public Host::Cloneable<ChallengeLobbyUI, LobbyTabPage>
{
public:
    L_UI_LAYER(ChallengeLobbyUI)

    // A timer's value while its request is outstanding (2^31 s).
    static constexpr int64_t WaitingForReply = int64_t{1} << 31;
    // The wait after an error reply before the check may send again.
    static constexpr int64_t RetryDelaySec = 60;
    // The zone of the rewarded ads the challenge screens offer.
    static constexpr const char* AdZone = "torkaads_challenge_mode";

    // Makes the progress panel of a mode (none for a mode without one).
    using ModeFactory = std::function<std::unique_ptr<IChallengeMode>(ChallengeMode mode)>;
    // The maker every tab uses: IChallengeMode::Create, or the one given (tests show recording panels);
    // an empty one restores IChallengeMode::Create.
    static void SetModeFactory(ModeFactory factory);

    ChallengeLobbyUI();
    // A copy starts without a lobby, panel or entry panel: Init hooks it up.
    ChallengeLobbyUI(const ChallengeLobbyUI& other);
    ~ChallengeLobbyUI() override;

    // LobbyTabPage
    void Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent) override;
    void OnTabEnter() override;
    void OnTabLeave() override {}
    void OnTabReenter() override {}
    // LUILayerBase
    void OnAccountUpdated() override;
    void LocalizeDynamic() override;

    // Leaves the progress panel (after its outro when isShowMotion) and forgets the faction's last entered
    // challenge.
    void ReturnToLobby(bool isShowMotion);
    // After a challenge battle: the shown panel plays its progress once and the entry panel re-checks.
    void OnBattleFinish();
    // Shows the row's progress panel; nothing for a missing row, a mode without a panel or while a panel is
    // shown.
    void ShowModeProcessUI(const std::shared_ptr<const ChallengeData>& challengeData);
    void OnEnterMode(const std::shared_ptr<const ChallengeData>& challengeData);
    void OnShowChallengeInfo(const std::shared_ptr<const ChallengeData>& challengeData);
    void AutoEnter();
    void RefreshChallengeEnterUI();
    // The beat's three steps.
    void CheckRemainTime();
    void CheckRotation();
    void CheckClose();

    IChallengeMode* ActiveMode() const { return mActiveMode.get(); }
    ChallengeEnterUI* GetChallengeEnterUI() const;
    // True while the current faction does not meet the challenge content's open rule.
    bool IsChallengeNotOpened() const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    LobbyUI* Lobby() const { return mLobby.Get(); }
    // The anchor tagged "iosX_Top" under which the progress panels are placed.
    Host::SceneObject* TopAnchor() const { return mTopAnchor.Get(); }
    // The depth a progress panel takes (above every panel of the tab).
    int32_t PanelDepth() const { return MaxDepth() + 1; }
    // The retry timers, in whole game seconds (0 free, WaitingForReply while a request is outstanding).
    int64_t NextRefreshTime() const { return mNextRefreshTime; }
    int64_t NextCloseTime() const { return mNextCloseTime; }

protected:
    void OnDestroy() override;

private:
    // After a rotation or close reply: the rotation check is free again and the panel and badges follow.
    void OnRotationAnswered();
    void PublishStaticKeys();
    // The row of the challenge id, or none.
    static std::shared_ptr<const ChallengeData> FindRow(const std::string& challengeId);

    Host::Ref<LobbyUI> mLobby;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::unique_ptr<IChallengeMode> mActiveMode;
    // Counts the panels shown, so that a delayed leave clears only the panel it was meant for.
    uint32_t mActiveModeSerial = 0;
    // Whole seconds: a 32-bit float holds the game time of these years only to 64 s.
    int64_t mNextRefreshTime = 0;
    int64_t mNextCloseTime = 0;
    Host::Ref<ChallengeEnterUI> mChallengeEnterUI;
    Host::Ref<Host::SceneObject> mTopAnchor;
    OstrelLib::LEvent<int32_t>::Token mHeartBeatToken = 0;
};

}  // namespace Torka
