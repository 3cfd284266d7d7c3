// The root of the program's binding tree and the game's binding actions. The root's chain of sources
// is its own values, then the data-sheet references ("$Sheet.id.field", RefDataSheetParam), then the
// string table of the active language.
#pragma once

#include <string>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RefDataSheetParam;

class TorkaNimbra
{
public:
    // A new context, the string-table source over the locator's active table, the data-sheet references
    // over that, a datayard on the UI root object made the root over them, and the game's actions on it.
    static Nimbra::NimbraDatayard& CreateNimbraRoot(Host::SceneObject& uiRoot);
    // The data-sheet references of a root made by CreateNimbraRoot (null for any other node): its value
    // index selects the element that level-indexed fields give.
    static RefDataSheetParam* DataSheetParam(const Nimbra::NimbraDatayard& root);
    // Publishes "PlayAnim" on the datayard.
    static void AddNimbraActions(Nimbra::NimbraDatayard& datayard);
    // Plays the clip on the widget whose binding called the action, after `delay` seconds (at once when
    // not positive), from its start; a speed other than 0 replaces the clip's own. Nothing when that
    // widget's object is inactive, has no clip player, or the player has no such clip.
    static void PlayAnim(const std::string& clip, float speed, float delay);
};

}  // namespace Torka
