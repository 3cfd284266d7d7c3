// The short tag tooltip over a unit: the effect text in a bubble with an arrow, or the unit's name in its
// own form, which closes itself after the enemy-info duration. Every close of this layer is immediate.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"

#include <string>

namespace Torka {

class Tooltip_TagUI : public Host::Cloneable<Tooltip_TagUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(Tooltip_TagUI)

    // Moves the layer under obj's "Anchor_TooltipTag" (scale 1, position zero) and fills its labels;
    // the unit-name form closes itself after closeAfter seconds when that is positive.
    void Init(Host::SceneObject& obj, const std::string& text, bool isShowUnitName, const std::string& unitName,
              float closeAfter);
    // Stops the pending self-close, then closes at once whatever immediately says.
    void Close(bool immediately) override;
    bool IsShowUnitName() const { return mIsShowUnitName; }

private:
    OstrelLib::Engine::LRoutine CloseRoutine;
    bool mIsShowUnitName = false;
};

}  // namespace Torka
