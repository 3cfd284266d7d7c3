// A small read-only popup of one commander skill: its icon, id, CP cost and key-point text (template
// "CmdrSkill_Popup").
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <memory>
#include <string_view>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CmdrSkillData;

class CmdrSkillPopupUI : public Host::Cloneable<CmdrSkillPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CmdrSkillPopupUI)
    static constexpr std::string_view TemplateName = "CmdrSkill_Popup";

    CmdrSkillPopupUI() = default;
    // A copy starts unbound: its node belongs to the layer it is opened as.
    CmdrSkillPopupUI(const CmdrSkillPopupUI& other) : Cloneable(other) {}

    // Opens the layer on the normal stack with the template "CmdrSkill_Popup" and initialises it.
    static CmdrSkillPopupUI* Open(Nimbra::NimbraDatayard* dataParent,
                                  const std::shared_ptr<CmdrSkillData>& skill);
    void Init(Nimbra::NimbraDatayard* dataParent, const std::shared_ptr<CmdrSkillData>& skillData);
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
