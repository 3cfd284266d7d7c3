#include "Scripts/UI/Nimbra/NimbraComponents.h"

#include "Host/AssetStore.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

namespace Nimbra {

void RegisterTemplateComponents()
{
    Host::AssetStore::RegisterComponent<NimbraDatayard>("NimbraDatayard");
    Host::AssetStore::RegisterComponent<NimbraEventHandler>("NimbraEventHandler");
    Host::AssetStore::RegisterComponent<NimbraVisible>("NimbraVisible");
}

}  // namespace Nimbra
