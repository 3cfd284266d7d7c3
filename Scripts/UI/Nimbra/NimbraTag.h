// Finding bound objects by name: the plain tag component, and searches of the scene hierarchy (not the
// linked tree) for tags and datayards.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/SceneObject.h"

#include <string>
#include <string_view>

namespace Nimbra {

class NimbraDatayard;

// A name to find an object by; it binds nothing.
class NimbraTag : public Host::Cloneable<NimbraTag>
{
public:
    std::string Name;
    OSTREL_RECORD(NimbraTag, (Name))
};

namespace NimbraTagFindExt {

// Among the tags at and below the object (hierarchy order, inactive included) the first named `tag`
// gives its object; else the first datayard of that name there; else nullptr. A miss returns nullptr
// whatever throwNotExist says.
Host::SceneObject* FindNimbraTag(Host::SceneObject& object, std::string_view tag, bool throwNotExist = false);
Host::SceneObject* FindNimbraTag(const Host::Component& component, std::string_view tag,
                                 bool throwNotExist = false);
// The T component of the object found so, or nullptr.
template <class T>
T* FindNimbraTag(Host::SceneObject& object, std::string_view tag, bool throwNotExist = false)
{
    Host::SceneObject* found = FindNimbraTag(object, tag, throwNotExist);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}
template <class T>
T* FindNimbraTag(const Host::Component& component, std::string_view tag, bool throwNotExist = false)
{
    return FindNimbraTag<T>(component.Owner(), tag, throwNotExist);
}
// The first datayard named `name` at or below the parent's object (hierarchy order, inactive included).
NimbraDatayard* FindDatayard(const NimbraDatayard& parent, std::string_view name);

}  // namespace NimbraTagFindExt

}  // namespace Nimbra
