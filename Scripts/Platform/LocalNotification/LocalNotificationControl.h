// The local-notification control.
#pragma once

#include "Host/Component.h"

namespace Torka {

// The local-notification control: a component added to the root object at start-up.
class LocalNotificationControl : public Host::Cloneable<class LocalNotificationControl>
{
protected:
    void OnCreate() override;
};

}  // namespace Torka
