// The guide tooltip: a text bubble beside the touched widget, under its "Anchor_TooltipGuide".
#pragma once

#include "Scripts/UI/Tooltip/TooltipBase.h"

#include <optional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class Tooltip_GuideUI : public Host::Cloneable<Tooltip_GuideUI, TooltipBase>
{
public:
    L_UI_LAYER(Tooltip_GuideUI)

    // Under parentObj's "Anchor_TooltipGuide" (which needs a TooltipSetting) at the position's height,
    // the arrow from the setting, the text desc or else the setting's localised TooltipDesc: published as
    // "Desc" on parentObj's binding node when it has one, else in "Description_Label".
    void Init(Host::SceneObject& parentObj, Host::Vector3 position, const std::optional<std::string>& desc);
    // The template carries its own text: the layer's binding node goes under the root node; no setting,
    // arrow or text is needed.
    void Init(Host::SceneObject& parentObj, Host::Vector3 position);
    void Close(bool immediate) override;
    Host::SceneObject* ParentObj() const { return mParentObj.Get(); }
    // The text shown, empty before Init or when it closed for want of one.
    const std::string& Text() const { return mText; }

    Tooltip_GuideUI() = default;
    Tooltip_GuideUI(const Tooltip_GuideUI& other) : Cloneable(other) {}
    Tooltip_GuideUI& operator=(const Tooltip_GuideUI&) = delete;

protected:
    void OnDisable() override;

private:
    Host::Ref<Host::SceneObject> mParentObj;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mText;
};

}  // namespace Torka
