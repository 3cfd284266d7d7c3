#include "Scripts/UI/DetailInfo/DetailInfoUI.h"

namespace Torka {

int32_t DetailInfoUI::mStatAnchorIndex = 1;

void DetailInfoUI::RestartAnchorIndex()
{
    mStatAnchorIndex = 1;
}

int32_t DetailInfoUI::StatAnchorIndex()
{
    return mStatAnchorIndex;
}

Host::Transform* DetailInfoUI::GetAnchor(Nimbra::NimbraDatayard& /*datayard*/, bool /*isWeapon*/)
{
    return nullptr;
}

Nimbra::NimbraDatayard* DetailInfoUI::CreateStatObj(Nimbra::NimbraDatayard& /*datayard*/,
                                                    Host::Transform& /*anchor*/, bool /*isPopup*/)
{
    return nullptr;
}

Nimbra::NimbraDatayard* DetailInfoUI::InitStat(Nimbra::NimbraDatayard& /*datayard*/, bool /*isWeapon*/,
                                               std::function<void()> /*onShowPopupData*/)
{
    return nullptr;
}

void DetailInfoUI::RefreshOneStat(Nimbra::NimbraDatayard& /*datayard*/, BaseStat& /*stat*/,
                                  const Weapon* /*weapon*/, bool /*enableLevelUp*/,
                                  std::vector<StatView*>* /*views*/,
                                  const OnShowPopupData& /*onShowPopupData*/, bool /*isPlayCalc*/)
{
}

Nimbra::NimbraDatayard* DetailInfoUI::CreateAtkInfoObj(Nimbra::NimbraDatayard& /*datayard*/,
                                                       Host::Transform& /*anchor*/)
{
    return nullptr;
}

void DetailInfoUI::InitWeaponStat(Host::Transform* /*parent*/) {}

void DetailInfoUI::InitAtkPerSec(Nimbra::NimbraDatayard& /*datayard*/, const Weapon& /*weapon*/) {}

void DetailInfoUI::OnShowAtkValue(bool /*active*/, Nimbra::NimbraDatayard& /*datayard*/,
                                  std::span<const int32_t> /*values*/, float /*atkSpeed*/,
                                  float /*amplifyValue*/)
{
}

int32_t DetailInfoUI::DamagePerSecond(int32_t /*damage*/, int32_t /*projectileCount*/, float /*atkSpeed*/)
{
    return 0;
}

void DetailInfoUI::ShowKeyPoint(Nimbra::NimbraDatayard& /*parent*/, Host::Transform* /*anchor*/,
                                const std::string& /*keyPoint*/, bool /*instantiate*/)
{
}

}  // namespace Torka
