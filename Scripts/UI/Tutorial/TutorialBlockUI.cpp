/*
 * Keeps one overlay object for repeated use: the timer merely deactivates it, and Close destroys
 * it. Start runs its timer even if the overlay could not be made, so the callback does not depend
 * on the display.
 */
#include "Scripts/UI/Tutorial/TutorialBlockUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/System/Torka.h"

#include <utility>

namespace Torka {

TutorialBlockUI::~TutorialBlockUI()
{
    mRoutine.Stop();
}

void TutorialBlockUI::Start(float duration, std::function<void()> callback)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (!mBlockObj)
        mBlockObj = OstrelLib::LUtil::Instantiate("Widgets/TutorialBlockUI",
                                                  manager != nullptr ? manager->NormalTm() : nullptr);
    if (Host::SceneObject* obj = mBlockObj.Get()) {
        obj->SetActive(true);
        const OstrelLib::Engine::LUILayerBase* top =
            manager != nullptr ? manager->TopLayerInNormal() : nullptr;
        // Worked out anew on each start because the top layer may have changed: a highest depth of
        // 40 gives 50, no layer gives 10.
        if (Host::Panel* panel = obj->GetComponent<Host::Panel>())
            panel->Depth = (top != nullptr ? top->MaxDepth() : 0) + 10;
    }
    mRoutine.DelayedCall(mRoutineHost, duration, [this, callback = std::move(callback)] {
        // Hidden before the callback runs, so an overlay the callback shows again is not switched
        // off afterwards.
        if (Host::SceneObject* obj = mBlockObj.Get())
            obj->SetActive(false);
        if (callback)
            callback();
    });
}

void TutorialBlockUI::Close()
{
    // A pending callback is dropped, not run early.
    mRoutine.Stop();
    if (Host::SceneObject* obj = mBlockObj.Get())
        OstrelLib::Engine::LExtenstionScene::Destroy(*obj);
    mBlockObj = nullptr;
}

}  // namespace Torka
