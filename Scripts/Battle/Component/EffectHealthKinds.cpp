#include "Scripts/Battle/Component/EffectHealthKinds.h"

#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Torka {

using OstrelLib::fixfloat;

namespace {

// Attaches every id between the commas of the text to the effect's actor, with an all-zero param.
void AttachEach(EffectComp& comp, std::string_view ids)
{
    while (true) {
        const auto comma = ids.find(',');
        comp.AddEffect(std::string(ids.substr(0, comma)), EffectParam());
        if (comma == std::string_view::npos)
            return;
        ids.remove_prefix(comma + 1);
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

void Effect_coma::Init()
{
    const auto flags = OstrelLib::LUtil::ParseEnum<ComaFlag>(DataValue3());
    mCanHeal = (static_cast<int32_t>(flags) & static_cast<int32_t>(ComaFlag::canHeal)) != 0;
}

void Effect_coma::Activate()
{
    mRemainSec = fixfloat::FromFloat(DataValue());
    mActivated = true;
    // Pending spawns of the party and the actor's assault are cancelled by the party and movement code
    // once those exist.
    AttachEach(*mParent, DataValue2());
}

void Effect_determination::Activate()
{
    if (mActivated)
        return;
    mRemainSec = fixfloat::FromFloat(DataValue());
    mActivated = true;
    AttachEach(*mParent, DataValue2());
}

void Effect_immuneTarget::Init()
{
    mNoHeal = EqualsIgnoreCase(DataValue3(), "noHeal");
}

void Effect_immuneTarget::Tick()
{
    const bool enter = CheckCondition();
    if (enter == mImmuneState)
        return;
    mImmuneState = enter;
    mActor->SetNotTargetable(enter);
}

void Effect_immuneTarget::Close()
{
    if (mImmuneState)
        mActor->SetNotTargetable(false);
}

}  // namespace Torka
