/*
 * Fills the asset store's table of component names, pairing each string with the class to create
 * for it, so that object templates can name the binding widgets and two helpers of the engine
 * library.
 */
#include "Scripts/UI/Nimbra/NimbraComponents.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Host/AssetStore.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"
#include "Scripts/UI/Nimbra/NimbraRadio.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

namespace Nimbra {

// Has to run before a template that names one of these components is instantiated. The strings are
// what templates refer to and are independent of the C++ names: renaming a class leaves templates
// working, while changing a string breaks those that use it. A new component needs its own line
// here before templates can use it.
void RegisterTemplateComponents()
{
    Host::AssetStore::RegisterComponent<NimbraDatayard>("NimbraDatayard");
    Host::AssetStore::RegisterComponent<NimbraEventHandler>("NimbraEventHandler");
    Host::AssetStore::RegisterComponent<NimbraVisible>("NimbraVisible");
    Host::AssetStore::RegisterComponent<NimbraPosition>("NimbraPosition");
    Host::AssetStore::RegisterComponent<NimbraScale>("NimbraScale");
    Host::AssetStore::RegisterComponent<NimbraRotation>("NimbraRotation");
    Host::AssetStore::RegisterComponent<NimbraValueChanged>("NimbraValueChanged");
    Host::AssetStore::RegisterComponent<NimbraRadio>("NimbraRadio");
    Host::AssetStore::RegisterComponent<NimbraTag>("NimbraTag");
    Host::AssetStore::RegisterComponent<NimbraButton>("NimbraButton");
    Host::AssetStore::RegisterComponent<NimbraLabel>("NimbraLabel");
    Host::AssetStore::RegisterComponent<NimbraSprite>("NimbraSprite");
    Host::AssetStore::RegisterComponent<NimbraTexture>("NimbraTexture");
    Host::AssetStore::RegisterComponent<NimbraFillAmount>("NimbraFillAmount");
    Host::AssetStore::RegisterComponent<NimbraSize>("NimbraSize");
    Host::AssetStore::RegisterComponent<NimbraTween>("NimbraTween");
    Host::AssetStore::RegisterComponent<NimbraSwiper>("NimbraSwiper");
    // Lives outside the Nimbra namespace, yet is registered under its bare name like the others,
    // so a name must be unique across both libraries.
    Host::AssetStore::RegisterComponent<OstrelLib::Engine::LSwipeFrame>("LSwipeFrame");
    Host::AssetStore::RegisterComponent<NimbraFlowLayout>("NimbraFlowLayout");
    Host::AssetStore::RegisterComponent<NimbraGrid>("NimbraGrid");
    // The pulse of a widget that a HUD ticks (the tank-ace shop's slots).
    Host::AssetStore::RegisterComponent<OstrelLib::Engine::LTickScaler>("LTickScaler");
}

}  // namespace Nimbra
