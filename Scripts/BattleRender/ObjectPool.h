// The pool of objects shown often (units, effects, UI items), created at start-up. The presentation
// fills it; at start-up it only takes its locator slot.
#pragma once

namespace Torka {

class ObjectPool
{
};

}  // namespace Torka
