/*
 * Opens a popup layer for one commander skill and publishes the skill's values to a binding node
 * on that layer. Open adds the layer through the UI manager and hands straight over to Init, which
 * installs the node, binds the close action first and then fills in the skill. Without a UI
 * manager nothing opens and the caller gets null.
 */
#include "Scripts/UI/Deck/CmdrSkillPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

namespace Torka {

CmdrSkillPopupUI* CmdrSkillPopupUI::Open(Nimbra::NimbraDatayard* dataParent,
                                         const std::shared_ptr<CmdrSkillData>& skill)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    auto* popup = manager->AddLayer<CmdrSkillPopupUI>(TemplateName);
    popup->Init(dataParent, skill);
    return popup;
}

void CmdrSkillPopupUI::Init(Nimbra::NimbraDatayard* dataParent,
                            const std::shared_ptr<CmdrSkillData>& skillData)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Host::Ref<CmdrSkillPopupUI> self = this;
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 // A tap that arrives after the layer is gone, or while it is already closing,
                 // does nothing.
                 if (CmdrSkillPopupUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                     layer->OnBackButton();
             }));
    // Without a skill the popup still opens, with only its Close action bound.
    if (skillData == nullptr)
        return;
    node.Set("SkillId", skillData->id);
    node.Set("SkillIcon", skillData->icon);
    node.Set("SkillCP", skillData->cpCost);
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "SkillKeyPointAnchor");
    DetailInfoUI::ShowKeyPoint(node, anchor != nullptr ? &anchor->GetTransform() : nullptr,
                               skillData->keyPoint, true);
}

}  // namespace Torka
