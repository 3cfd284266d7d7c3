#include "Scripts/UI/Challenge/AnimatedFill.h"

#include "Host/AssetStore.h"
#include "Host/UIWidgets.h"

namespace Torka {

void RegisterAnimatedFill()
{
    static const bool registered = [] {
        Host::AssetStore::RegisterComponent<AnimatedFill>("AnimatedFill");
        return true;
    }();
    (void)registered;
}

void AnimatedFill::OnCreate()
{
    mWidget = GetComponent<Host::Sprite>();
}

void AnimatedFill::OnUpdate()
{
    if (Host::Sprite* sprite = mWidget.Get())
        sprite->FillAmount = fillAmount;
}

}  // namespace Torka
