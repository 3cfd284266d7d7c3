#include "Scripts/UI/AcePopupUI.h"

namespace Torka {

void AcePopupUI::SendAceRefreshPacket(Action /*onSuccess*/, Action /*onError*/, Action onFinish)
{
    if (onFinish)
        onFinish();
}

bool AcePopupUI::CheckAceRefresh(Action /*onSuccess*/, Action /*onError*/, Action onFinish)
{
    if (onFinish)
        onFinish();
    return false;
}

}  // namespace Torka
