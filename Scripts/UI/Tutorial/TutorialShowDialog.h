// The battle tutorial's portrait dialog ("Dialog" of the UI pool, under the UI root): a commander
// portrait and a line of text over the hidden HUD, closed by a tap. A dialog followed at once by another
// keeps the HUD hidden between them.
#pragma once

#include "Host/Object.h"

#include <string>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class TutorialShowDialog
{
public:
    // Creates the dialog under the UI manager's root, inactive, with its binding node under the root node.
    void Init();
    // Gives the dialog back to the UI pool.
    void Destroy();
    // Hides the HUD at once and shows the dialog: "Image" = "Faction/" + image, "Desc" = the faction's
    // variant of strId, "Hide" = Hide(isNextStepDialog).
    void Show(const std::string& image, const std::string& strId, bool isNextStepDialog);
    // Shows the HUD again unless another dialog follows, then deactivates the dialog.
    void Hide(bool isNextStepDialog);
    // True while the dialog is not shown.
    bool IsFinished() const;
    // The HUD layer's alpha to shown or hidden, without a fade.
    static void SetVisibleHud(bool isVisible);

    Host::SceneObject* DialogObj() const { return mDialogObj.Get(); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Host::SceneObject> mDialogObj;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
