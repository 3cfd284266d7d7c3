// The button bubble: a title and up to three action buttons (open a profile, copy a deck into a preset)
// under an anchor the caller's screen tags.
#pragma once

#include "Scripts/UI/Tooltip/TooltipBase.h"
#include "Scripts/UI/Tooltip/TooltipSetting.h"

#include <functional>
#include <optional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class Tooltip_ButtonUI : public Host::Cloneable<Tooltip_ButtonUI, TooltipBase>
{
public:
    L_UI_LAYER(Tooltip_ButtonUI)

    // Under the binding tag "Anchor_" + prefix + popupType below parentDatayard's object (with a
    // TooltipSetting), at the position's height; the arrow's side is overrideDir or the setting's. The
    // title is the given one or the setting's localised TooltipDesc. Publishes "PopupType", "PopupTitle"
    // and "OnAction1" to "OnAction3" on the layer's own node under parentDatayard.
    void Init(Nimbra::NimbraDatayard* parentDatayard, const std::string& popupType, const std::string& prefix,
              const std::string& title, std::function<void()> onAction1, std::function<void()> onAction2,
              std::function<void()> onAction3, Host::Vector3 position, std::optional<ArrowDir> overrideDir);
    void Close(bool immediate) override;
    const std::string& PopupType() const { return mPopupType; }
    // Runs action 1 to 3 when the bubble has it; false otherwise.
    bool RunAction(int32_t index) const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

    Tooltip_ButtonUI() = default;
    Tooltip_ButtonUI(const Tooltip_ButtonUI& other) : Cloneable(other) {}
    Tooltip_ButtonUI& operator=(const Tooltip_ButtonUI&) = delete;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mPopupType;
    std::function<void()> mActions[3];
};

}  // namespace Torka
