/*
 * Searches the scene hierarchy for a tag or datayard by exact name and returns the first match, or
 * nullptr.
 */
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include "Host/SceneObject.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Nimbra::NimbraTagFindExt {

Host::SceneObject* FindNimbraTag(Host::SceneObject& object, std::string_view tag, bool)
{
    for (NimbraTag* t : object.GetComponentsInChildren<NimbraTag>(true))
        if (t->Name == tag)
            return &t->Owner();
    // Datayards are searched only when no tag matched, so a tag deep in the hierarchy wins over a
    // datayard of the same name higher up.
    for (NimbraDatayard* d : object.GetComponentsInChildren<NimbraDatayard>(true))
        if (d->Name == tag)
            return &d->Owner();
    return nullptr;
}

Host::SceneObject* FindNimbraTag(const Host::Component& component, std::string_view tag, bool throwNotExist)
{
    return FindNimbraTag(component.Owner(), tag, throwNotExist);
}

NimbraDatayard* FindDatayard(const NimbraDatayard& parent, std::string_view name)
{
    for (NimbraDatayard* d : parent.Owner().GetComponentsInChildren<NimbraDatayard>(true))
        if (d->Name == name)
            return d;
    return nullptr;
}

}  // namespace Nimbra::NimbraTagFindExt
