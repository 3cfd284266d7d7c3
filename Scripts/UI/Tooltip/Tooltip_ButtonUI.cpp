/*
 * Fills a button bubble and routes its buttons back to the caller's callbacks. Init finds the
 * tagged anchor, places layer and arrow, settles the title, then publishes title and actions on
 * the layer's own binding node. A function called through that node reaches RunAction, which calls
 * the stored callback. An Init that lacks a setting or a title closes the layer at once, before
 * anything is published or subscribed.
 */
#include "Scripts/UI/Tooltip/Tooltip_ButtonUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

namespace Torka {

void Tooltip_ButtonUI::Init(Nimbra::NimbraDatayard* parentDatayard, const std::string& popupType,
                            const std::string& prefix, const std::string& title,
                            std::function<void()> onAction1, std::function<void()> onAction2,
                            std::function<void()> onAction3, Host::Vector3 position,
                            std::optional<ArrowDir> overrideDir)
{
    mPopupType = popupType;
    const std::string tag = "Anchor_" + prefix + popupType;
    Host::SceneObject* anchor = parentDatayard != nullptr
                                    ? Nimbra::NimbraTagFindExt::FindNimbraTag(parentDatayard->Owner(), tag)
                                    : nullptr;
    const TooltipSetting* setting = anchor != nullptr ? anchor->GetComponent<TooltipSetting>() : nullptr;
    if (setting == nullptr) {
        OstrelLib::LDebug::Warn("Tooltip_ButtonUI: no \"{}\" with a TooltipSetting under the caller's node",
                                tag);
        Close(true);
        return;
    }
    PlaceUnder(*anchor, position);
    const ArrowDir dir = overrideDir.value_or(setting->ArrowDir);
    // Inversion reflects x about -0.3: an ArrowPos.x of 0.1 becomes -0.6 - 0.1 = -0.7. It follows
    // the side finally chosen, so an override to Left triggers it too.
    const float x =
        dir == ArrowDir::Left && setting->InvertLeft ? -0.6f - setting->ArrowPos.x : setting->ArrowPos.x;
    PlaceArrow(x, setting->ArrowPos.y, Tooltip::GetArrowDir(dir), dir == ArrowDir::Right);
    const std::string text = !title.empty() ? title : TextOrIdUnlessEmpty(setting->TooltipDesc);
    if (text.empty()) {
        OstrelLib::LDebug::Warn("Tooltip_ButtonUI: no title for \"{}\"", tag);
        Close(true);
        return;
    }
    mActions[0] = std::move(onAction1);
    mActions[1] = std::move(onAction2);
    mActions[2] = std::move(onAction3);
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parentDatayard);
    mDatayard = &node;
    node.Set("PopupType", popupType);
    node.Set("PopupTitle", text);
    // The published functions hold a Ref and test it on each call, so a call that finds no bubble
    // does nothing.
    Host::Ref<Tooltip_ButtonUI> self(this);
    for (int32_t i = 0; i < 3; ++i) {
        const std::string key = "OnAction" + std::to_string(i + 1);
        if (!mActions[i]) {
            // A missing action still writes its key, with an empty value, so all three keys are
            // set after a completed Init.
            node.Set(key, Nimbra::NimbraValue());
            continue;
        }
        node.Set(key, Nimbra::NimbraValue::Function([self, i] {
                     if (Tooltip_ButtonUI* bubble = self.Get())
                         bubble->RunAction(i + 1);
                 }));
    }
    SubscribeCloseOnPress();
}

// The index counts from 1 like the keys: "OnAction2" runs mActions[1]. The range test comes first
// because it guards the array access.
bool Tooltip_ButtonUI::RunAction(int32_t index) const
{
    if (index < 1 || index > 3 || !mActions[index - 1])
        return false;
    // A copy: the action may close and destroy this layer.
    const std::function<void()> action = mActions[index - 1];
    action();
    return true;
}

void Tooltip_ButtonUI::Close(bool immediate)
{
    // Unsubscribing first keeps presses during the fade from calling Close again.
    UnsubscribeCloseOnPress();
    TooltipBase::Close(immediate);
}

}  // namespace Torka
