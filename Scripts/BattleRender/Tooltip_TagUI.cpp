/*
 * Places a tooltip layer on a unit's anchor and ties its lifetime to a timer and two global touch
 * listeners. Init may run again on an open layer: it stops the old timer and drops the old
 * listeners before setting new ones. Close undoes both before the base class closes the layer.
 */
#include "Scripts/BattleRender/Tooltip_TagUI.h"

#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"

namespace Torka {

void Tooltip_TagUI::Init(Host::SceneObject& obj, const std::string& text, bool isShowUnitName,
                         const std::string& unitName, float closeAfter)
{
    mIsShowUnitName = isShowUnitName;
    Host::SceneObject& self = Owner();
    if (Host::SceneObject* anchor = obj.Find("Anchor_TooltipTag")) {
        self.SetParent(anchor, false);
        self.GetTransform().SetLocalScale(Host::Vector3(1, 1, 1));
        self.GetTransform().SetLocalPosition(Host::Vector3());
    }
    SetLabel(&self, "Anchor_Effective/Effective/Effective_Label", text);
    SetLabel(&self, "Label_UnitName", isShowUnitName ? unitName : std::string());
    for (const char* path : {"Background", "Icon_Arrow"})
        if (Host::SceneObject* child = self.Find(path))
            child->SetActive(!isShowUnitName);
    if (Host::SceneObject* name = self.Find("Label_UnitName"))
        name->SetActive(isShowUnitName);
    CloseRoutine.Stop();
    if (isShowUnitName && closeAfter > 0)
        CloseRoutine.DelayedCall(this, closeAfter, [this] { Close(true); });
    Unsubscribe();
    // The listeners capture this, so they must be removed before the object goes away; Close and
    // the destructor both do that through Unsubscribe.
    mPressListener = Host::TouchInput::AddPressListener([this](Host::SceneObject*, bool down) {
        if (down || !mIsShowUnitName)
            Close(true);
    });
    mDragListener = Host::TouchInput::AddDragStartListener([this](Host::SceneObject*) {
        if (!mIsShowUnitName)
            Close(true);
    });
}

void Tooltip_TagUI::Unsubscribe()
{
    if (mPressListener != 0)
        Host::TouchInput::RemoveListener(mPressListener);
    if (mDragListener != 0)
        Host::TouchInput::RemoveListener(mDragListener);
    // Zero marks an empty slot, which makes a second Unsubscribe, such as the destructor's after
    // Close, do nothing.
    mPressListener = mDragListener = 0;
}

void Tooltip_TagUI::Close(bool /*immediately*/)
{
    CloseRoutine.Stop();
    Unsubscribe();
    LUILayerBase::Close(true);
}

}  // namespace Torka
