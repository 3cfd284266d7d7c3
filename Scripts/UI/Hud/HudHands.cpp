#include "Scripts/UI/Hud/HudHands.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

namespace Torka {

namespace {

OstrelLib::Engine::LTickScaler* GaugeScaler(Host::SceneObject* hudObj, const char* tag)
{
    if (hudObj == nullptr)
        return nullptr;
    Host::SceneObject* gauge = Nimbra::NimbraTagFindExt::FindNimbraTag(*hudObj, tag);
    return gauge != nullptr
               ? &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(
                     *gauge)
               : nullptr;
}

}  // namespace

void HudCard::Init()
{
    mMPTickScaler = GaugeScaler(mHudObj, "MP_Gauge");
}

void HudCard::OnUseResult(const std::string& /*cardId*/, int32_t /*deckIndex*/, bool /*succeeded*/) {}

void HudCard::OnRotated() {}

void HudCard::OnUseCardNetworkFail(int32_t /*deckIndex*/) {}

void HudCard::SetCardMaskMode(CardMaskMode /*mode*/, const std::string& /*idOrRarity*/) {}

void HudSkill::Init()
{
    mCPTickScaler = GaugeScaler(mHudObj, "CP_Gauge");
}

void HudSkill::OnUseResult(const std::string& /*skillId*/, bool /*succeeded*/) {}

void HudSkill::OnUseSkillNetworkFail(int32_t /*deckIndex*/) {}

void HudSkill::ShowSkillName(const CmdrSkillData* /*skillData*/) {}

void HudSkill::SetCardMaskMode(CardMaskMode /*mode*/, const std::string& /*idOrRarity*/) {}

}  // namespace Torka
