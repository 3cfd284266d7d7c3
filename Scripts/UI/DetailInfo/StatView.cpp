#include "Scripts/UI/DetailInfo/StatView.h"

#include <algorithm>

namespace Torka {

void StatView::Init(CommonStat& /*commonStat*/, const Weapon* /*weapon*/, bool /*enableLevelUp*/) {}

void StatView::Init(PopupStat& /*popupStat*/, bool /*enableLevelUp*/, bool /*isPlayCalc*/) {}

void StatView::RefreshPerDmg(const std::string& /*perDmg*/, float /*weaponAtkSpeed*/) {}

void StatView::PlayCalcStat() {}

void StatView::CalcComplete() {}

float StatView::CalcDuration(int32_t gain)
{
    return std::clamp(static_cast<float>(gain) * 0.005f, 0.3f, 1.0f);
}

Host::Routine StatView::CalcStat()
{
    co_return;
}

Nimbra::NimbraDatayard* StatView::Datayard() const
{
    return nullptr;
}

bool StatView::UpgradeContext(bool /*enableLevelUp*/)
{
    return false;
}

void StatView::SetLabelColor(bool /*tween*/) {}

void StatView::WriteValue(const std::string& /*text*/) {}

}  // namespace Torka
