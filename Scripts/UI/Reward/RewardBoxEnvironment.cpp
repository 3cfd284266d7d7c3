#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/Torka.h"

namespace Torka {

bool RewardBoxEnvironment::mSkip = false;
bool RewardBoxEnvironment::mNextStep = false;
double RewardBoxEnvironment::mSkipReset = 0;

RewardBoxEnvironment::RewardBoxEnvironment() = default;
RewardBoxEnvironment::~RewardBoxEnvironment() = default;

void RewardBoxEnvironment::Init(std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult, bool)
{
    mRewardBoxTakeResult = std::move(rewardBoxTakeResult);
}
void RewardBoxEnvironment::Clear() {}
void RewardBoxEnvironment::ClearForReopen() {}
bool RewardBoxEnvironment::HavePendingRewardBox() const
{
    return false;
}
bool RewardBoxEnvironment::Skip()
{
    return mSkip;
}
void RewardBoxEnvironment::ResetSkip() {}
void RewardBoxEnvironment::OnSkipButton() {}
Host::Routine RewardBoxEnvironment::WaitNextStep(bool)
{
    co_return;
}
std::optional<Host::Wait> RewardBoxEnvironment::Wait(float sec)
{
    return Host::Wait::Seconds(sec);
}
Host::Routine RewardBoxEnvironment::AniLoop(Host::ClipPlayer*, std::string, std::function<void(float)>,
                                            std::function<void()>)
{
    co_return;
}
void RewardBoxEnvironment::PlayAni(Host::ClipPlayer*, const std::string&, float) {}
void RewardBoxEnvironment::SkipAni(Host::ClipPlayer*, const std::string&) {}
bool RewardBoxEnvironment::SkipFlag()
{
    return mSkip;
}
bool RewardBoxEnvironment::NextStepFlag()
{
    return mNextStep;
}
double RewardBoxEnvironment::SkipResetTime()
{
    return mSkipReset;
}
void RewardBoxEnvironment::PlayBoxShakeAni() {}
void RewardBoxEnvironment::OnClickPaperMotion() {}
Host::Routine RewardBoxEnvironment::ShowRewardDirection()
{
    co_return;
}
Host::Routine RewardBoxEnvironment::ShowBoxMotion()
{
    co_return;
}
bool RewardBoxEnvironment::GenerateBox()
{
    return false;
}
Host::Routine RewardBoxEnvironment::ShowBoxAniWithFx(std::string, std::string, std::function<void()>)
{
    co_return;
}
void RewardBoxEnvironment::ShakeDropCamera() {}
Host::Routine RewardBoxEnvironment::ShowCardMotion()
{
    co_return;
}
void RewardBoxEnvironment::ShowResult() {}
std::vector<Host::SceneObject*> RewardBoxEnvironment::FxObjects() const
{
    return {};
}
void RewardBoxEnvironment::SetSkinUI(RewardBox_SkinUI*) {}
OstrelLib::Engine::LUILayerManager* RewardBoxEnvironment::LayerManager()
{
    return UIManager();
}
void RewardBoxEnvironment::ShowFx(const std::string&) {}
void RewardBoxEnvironment::ReleaseFx() {}

}  // namespace Torka
