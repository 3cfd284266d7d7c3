/*
 * Opens a text bubble under the touched widget in one of two ways. One Init needs the anchor's
 * setting, places the arrow and hands the text to the parent's node or a label; the other needs
 * just the anchor and leaves the text to the template. Both subscribe to presses last, so an Init
 * that fails closes without having subscribed.
 */
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/TooltipSetting.h"

namespace Torka {

void Tooltip_GuideUI::Init(Host::SceneObject& parentObj, Host::Vector3 position,
                           const std::optional<std::string>& desc)
{
    mParentObj = &parentObj;
    Host::SceneObject* anchor = parentObj.Find("Anchor_TooltipGuide");
    const TooltipSetting* setting = anchor != nullptr ? anchor->GetComponent<TooltipSetting>() : nullptr;
    if (setting == nullptr) {
        OstrelLib::LDebug::Warn(
            "Tooltip_GuideUI: \"{}\" has no \"Anchor_TooltipGuide\" with a TooltipSetting", parentObj.Name());
        Close(true);
        return;
    }
    PlaceUnder(*anchor, position);
    PlaceArrow(setting->ArrowPos.x, setting->ArrowPos.y, Tooltip::GetArrowDir(setting->ArrowDir), false);
    // A given desc wins even when it is empty, so an empty one closes the layer instead of falling
    // back to the setting's text.
    mText = desc.has_value() ? *desc : TextOrIdUnlessEmpty(setting->TooltipDesc);
    if (mText.empty()) {
        OstrelLib::LDebug::Warn("Tooltip_GuideUI: no text for \"{}\"", parentObj.Name());
        Close(true);
        return;
    }
    if (auto* node = parentObj.GetComponent<Nimbra::NimbraDatayard>()) {
        Nimbra::NimbraDatayard::Link(Owner(), node);
        node->Set("Desc", mText);
    } else {
        SetLabel(&Owner(), "Description_Label", mText);
    }
    SubscribeCloseOnPress();
}

void Tooltip_GuideUI::Init(Host::SceneObject& parentObj, Host::Vector3 position)
{
    mParentObj = &parentObj;
    // The node is installed before the anchor check; without a root node the layer still opens,
    // just without a node of its own.
    if (Nimbra::NimbraDatayard* root = NimbraRoot())
        mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), root);
    Host::SceneObject* anchor = parentObj.Find("Anchor_TooltipGuide");
    if (anchor == nullptr) {
        OstrelLib::LDebug::Warn("Tooltip_GuideUI: \"{}\" has no \"Anchor_TooltipGuide\"", parentObj.Name());
        Close(true);
        return;
    }
    PlaceUnder(*anchor, position);
    SubscribeCloseOnPress();
}

void Tooltip_GuideUI::OnDisable()
{
    // Going through Close also drops the press listener of a layer that is disabled from outside.
    Close(true);
}

void Tooltip_GuideUI::Close(bool immediate)
{
    UnsubscribeCloseOnPress();
    TooltipBase::Close(immediate);
}

}  // namespace Torka
