#include "Scripts/UI/Social/CorpsUtil.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>

namespace Torka {

namespace {

using StepTable = tsl::ordered_map<int32_t, std::shared_ptr<CorpsRewardBoxData>>;

const StepTable* Steps()
{
    const auto& data = GetGameData();
    return data != nullptr ? &data->CorpsRewardBoxData : nullptr;
}

}  // namespace

int32_t CorpsUtil::GetCorpsRewardBoxStepInfo(int32_t userCorpsMedalCount)
{
    const StepTable* steps = Steps();
    if (steps == nullptr)
        return 0;
    int32_t step = 0;
    for (const auto& [threshold, row] : *steps) {
        if (threshold > userCorpsMedalCount)
            break;
        ++step;
    }
    return step;
}

int32_t CorpsUtil::GetMedalByStep(int32_t step)
{
    const StepTable* steps = Steps();
    if (steps == nullptr || step <= 0 || static_cast<std::size_t>(step) > steps->size())
        return 0;
    return (steps->begin() + (step - 1))->first;
}

int32_t CorpsUtil::StepCount()
{
    const StepTable* steps = Steps();
    return steps != nullptr ? static_cast<int32_t>(steps->size()) : 0;
}

std::optional<std::vector<Nimbra::NimbraDatayard*>>
CorpsUtil::InitStepLineTemplates(Nimbra::NimbraDatayard& datayard, int32_t /*totalCorpsMedalCount*/)
{
    Host::SceneObject* mark = Nimbra::NimbraTagFindExt::FindNimbraTag(datayard.Owner(), "Step");
    if (mark == nullptr)
        return std::nullopt;
    mark->SetActive(false);
    const auto* gauge = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Sprite>(datayard.Owner(), "StepGauge");
    const float width = gauge != nullptr ? gauge->Width : 0.0f;
    std::vector<Nimbra::NimbraDatayard*> marks;
    const StepTable* steps = Steps();
    if (steps == nullptr || steps->empty())
        return marks;
    const int32_t last = std::prev(steps->end())->first;
    int32_t step = 0;
    for (const auto& [threshold, row] : *steps) {
        ++step;
        Host::SceneObject* clone = OstrelLib::LUtil::Instantiate(*mark);
        if (clone == nullptr)
            continue;
        clone->SetParent(mark->Parent(), false);
        clone->SetActive(true);
        // A last threshold of 0 or below (a step that needs nothing) puts every mark at the full end.
        const float ratio =
            last > 0 ? std::clamp(static_cast<float>(threshold) / static_cast<float>(last), 0.0f, 1.0f)
                     : 1.0f;
        Host::Transform& tm = clone->GetTransform();
        Host::Vector3 p = tm.LocalPosition();
        p.x = ratio * width - width / 2;
        tm.SetLocalPosition(p);
        Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*clone, &datayard);
        node.Set("Step", Nimbra::NimbraValue(step));
        node.Set("TargetMedalCount", Nimbra::NimbraValue(threshold));
        marks.push_back(&node);
    }
    return marks;
}

}  // namespace Torka
