// On a card tile inside a scrolled list: dragging the tile drags the list's scroll area.
#pragma once

#include "Host/Object.h"
#include "Host/UIWidgets.h"

namespace Torka {

class DragScroll : public Host::Cloneable<DragScroll>, public Host::TouchReceiver
{
public:
    Host::Ref<Host::ScrollArea> area;

    void OnDragStart() override
    {
        if (Host::ScrollArea* a = area.Get())
            a->OnDragStart();
    }
    void OnDrag(Host::Vector3 delta) override
    {
        if (Host::ScrollArea* a = area.Get())
            a->OnDrag(delta);
    }
    void OnDragEnd() override
    {
        if (Host::ScrollArea* a = area.Get())
            a->OnDragEnd();
    }
};

}  // namespace Torka
