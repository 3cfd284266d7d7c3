/*
 * Shows one tutorial dialog at a time over a hidden HUD, reusing a pooled widget. Show creates the
 * widget through Init on first use, fills its bindings and activates it. The bound "Hide" action
 * then leads to Hide, which deactivates it. The widget's active state is the only record of
 * progress, and IsFinished reads it. Destroy must run before this object goes away, because the
 * bound action holds a plain pointer to it.
 */
#include "Scripts/UI/Tutorial/TutorialShowDialog.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Tutorial/TutorialHandGuide.h"

namespace Torka {

void TutorialShowDialog::Init()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Host::SceneObject* obj =
        TutorialWidgets::Acquire("Dialog", manager != nullptr ? manager->RootTm() : nullptr);
    // With no widget both refs stay unset, so the next Show tries Init again.
    if (obj == nullptr)
        return;
    mDialogObj = obj;
    if (Nimbra::NimbraDatayard* root = NimbraRoot())
        mDatayard = &Nimbra::NimbraDatayard::Install(*obj, root);
    else
        OstrelLib::LDebug::Warn("TutorialShowDialog: no binding root for \"Dialog\"");
    obj->SetActive(false);
}

void TutorialShowDialog::Destroy()
{
    // A pooled dialog must not keep an action on this object.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->ClearData();
    // Release needs the object, so it comes before the refs are cleared.
    TutorialWidgets::Release(mDialogObj.Get());
    mDialogObj = nullptr;
    mDatayard = nullptr;
}

void TutorialShowDialog::Show(const std::string& image, const std::string& strId, bool isNextStepDialog)
{
    if (!mDialogObj)
        Init();
    SetVisibleHud(false);
    // Read again after Init, which can return without a dialog.
    Host::SceneObject* obj = mDialogObj.Get();
    if (obj == nullptr)
        return;
    obj->SetActive(true);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    TorkaString* strings = String();
    node->Set("Image", Nimbra::NimbraValue("Faction/" + image));
    // Without a string table the raw id is displayed in place of the text.
    node->Set("Desc", Nimbra::NimbraValue(strings != nullptr ? strings->GetForFaction(strId) : strId));
    // The flag is captured by value, so a tap uses the value given to this Show call.
    node->Set("Hide", Nimbra::NimbraValue::Function([this, isNextStepDialog] { Hide(isNextStepDialog); }));
    node->PropagateChanges(false);
}

void TutorialShowDialog::Hide(bool isNextStepDialog)
{
    if (!isNextStepDialog)
        SetVisibleHud(true);
    if (Host::SceneObject* obj = mDialogObj.Get())
        obj->SetActive(false);
}

// Also true before the first Show and after Destroy, since a missing dialog counts as finished.
bool TutorialShowDialog::IsFinished() const
{
    const Host::SceneObject* obj = mDialogObj.Get();
    return obj == nullptr || !obj->ActiveSelf();
}

void TutorialShowDialog::SetVisibleHud(bool isVisible)
{
    if (HudUI* hud = TutorialWidgets::MainHud())
        hud->SetVisible(isVisible, 0, {});
}

}  // namespace Torka
