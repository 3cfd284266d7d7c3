/*
 * Looks up the sprite when enabled and fills it at once, without waiting for the late update.
 */
#include "Scripts/Render/AnimatedFillAmount.h"

#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

namespace Torka {

void AnimatedFillAmount::OnEnable()
{
    mSprite = Owner().GetComponent<Host::Sprite>();
    Apply();
}

void AnimatedFillAmount::Apply()
{
    if (mSprite != nullptr)
        mSprite->FillAmount = fillAmount;
}

}  // namespace Torka
