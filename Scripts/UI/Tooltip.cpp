#include "Scripts/UI/Tooltip.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/Tooltip_TagUI.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"

namespace Torka {

namespace {

std::vector<Tooltip::Call>& Recorded()
{
    static std::vector<Tooltip::Call> calls;
    return calls;
}

}  // namespace

void Tooltip::ShowTagTooltip(Host::SceneObject* target, const std::string& text, bool isShowUnitName,
                             const std::string& unitName)
{
    if (target == nullptr)
        return;
    Recorded().push_back({"tag", target->Name(), text, isShowUnitName, unitName});
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->RootTm() == nullptr)
        return;
    const auto& gameData = GetGameData();
    const float closeAfter = gameData != nullptr && gameData->ShowUiData != nullptr
                                 ? gameData->ShowUiData->showEnemyInfoDuration
                                 : 0;
    try {
        if (Tooltip_TagUI* tag = manager->AddLayer<Tooltip_TagUI>())
            tag->Init(*target, text, isShowUnitName, unitName, closeAfter);
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Warn("Tooltip.ShowTagTooltip: {}", e.what());
    }
}

void Tooltip::ShowSkillToolTip(Host::SceneObject* target, const CmdrSkillData* skillData, bool isCopiedSkill)
{
    if (target == nullptr || skillData == nullptr)
        return;
    Recorded().push_back({"skill", target->Name(), skillData->id, isCopiedSkill, {}});
}

void Tooltip::ShowRewardBoxTooltip(Host::SceneObject* target, const RewardBoxData& box)
{
    if (target == nullptr)
        return;
    Recorded().push_back({"box",
                          target->Name(),
                          box.grade + " " + std::string(OstrelLib::LEnum<ArenaType>::ToString(box.arena)),
                          false,
                          {}});
}

void Tooltip::ShowUpgradeToolTipGuideUI(Host::SceneObject* target, const std::string& text)
{
    if (target == nullptr)
        return;
    Recorded().push_back({"upgrade", target->Name(), text, false, {}});
}

const std::vector<Tooltip::Call>& Tooltip::Calls()
{
    return Recorded();
}

void Tooltip::ClearCalls()
{
    Recorded().clear();
}

}  // namespace Torka
