#include "Scripts/BattleRender/ProgressGauges.h"

#include "Scripts/BattleRender/UnitInstance.h"

namespace Torka {

ProgressBarGauge* ProgressBarGauge::Show(UnitInstance* inst, Type type, float duration,
                                         OstrelLib::LVector2 /*position*/)
{
    if (inst == nullptr)
        return nullptr;
    auto gauge = std::make_unique<ProgressBarGauge>();
    gauge->mType = type;
    gauge->mDuration = duration;
    gauge->mTotal = duration;
    return inst->AddProgressBarGague(std::move(gauge));
}

std::shared_ptr<ActivateTimer> ActivateTimer::Show(ClientBattleRenderer* /*renderer*/, ActorComp* /*actor*/,
                                                   BattleTeam /*team*/, OstrelLib::LVector2 position,
                                                   OstrelLib::fixangle /*dir*/, float time)
{
    auto timer = std::make_shared<ActivateTimer>();
    timer->mTime = time;
    timer->mPosition = position;
    return timer;
}

}  // namespace Torka
