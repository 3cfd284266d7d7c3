#include "Scripts/UI/Nimbra/NimbraComponents.h"

#include "Host/AssetStore.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"
#include "Scripts/UI/Nimbra/NimbraRadio.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

namespace Nimbra {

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
}

}  // namespace Nimbra
