// The short tag tooltip over a unit: the effect text in a bubble with an arrow, or the unit's name in its
// own form, which closes itself after the enemy-info duration. A press or drag start anywhere closes the
// bubble form; only a press (not a release) closes the name form. Every close of this layer is immediate.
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
    // the unit-name form closes itself after closeAfter seconds when that is positive. It listens to the
    // UI camera's press and drag-start events until it closes.
    void Init(Host::SceneObject& obj, const std::string& text, bool isShowUnitName,
              const std::string& unitName, float closeAfter);
    // Stops the pending self-close, then closes at once whatever immediately says.
    void Close(bool immediately) override;
    bool IsShowUnitName() const { return mIsShowUnitName; }
    ~Tooltip_TagUI() override { Unsubscribe(); }
    Tooltip_TagUI() = default;
    Tooltip_TagUI(const Tooltip_TagUI& other) : Cloneable(other), mIsShowUnitName(other.mIsShowUnitName) {}
    Tooltip_TagUI& operator=(const Tooltip_TagUI&) = delete;

private:
    void Unsubscribe();

    OstrelLib::Engine::LRoutine CloseRoutine;
    bool mIsShowUnitName = false;
    int32_t mPressListener = 0;
    int32_t mDragListener = 0;
};

}  // namespace Torka
