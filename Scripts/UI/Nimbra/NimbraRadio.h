// A switch that activates one of several objects: its value chooses an index, the item at that index
// is on and the others off, and each off-item is on exactly when its item is off.
#pragma once

#include "Host/Object.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <string>
#include <string_view>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Nimbra {

class NimbraRadio : public Host::Cloneable<NimbraRadio, NimbraWidget>
{
public:
    std::vector<Host::Ref<Host::SceneObject>> Items;
    std::vector<Host::Ref<Host::SceneObject>> OffItems;
    std::string SelectExpr;
    // In templates the items are named by slash path below the radio's object (a template's copy keeps
    // no references to objects); Init fills Items and OffItems from them when given.
    std::vector<std::string> ItemPaths;
    std::vector<std::string> OffItemPaths;
    OSTREL_RECORD(NimbraRadio, (SelectExpr)(ItemPaths)(OffItemPaths))

    NimbraRadio() = default;
    // A copy named by paths finds its own items at Init.
    NimbraRadio(const NimbraRadio& other);

    void Refresh() override;
    // The index a value chooses: an integer itself, a float rounded (halves to even), a text or an
    // enumeration value's name by FindIndex, a truth value 1 or 0; anything else, none included, -1.
    int32_t IndexOf(const NimbraValue& value) const;
    // The first item whose object's name equals the text ignoring case, else the text as a whole
    // number, else -1.
    int32_t FindIndex(std::string_view text) const;
    // Item i on exactly when i is the index; off-item i on exactly when item i is off.
    void Select(int32_t index);

protected:
    void Init() override;

private:
    NimbraExpr mSelectExpr;
};

}  // namespace Nimbra
