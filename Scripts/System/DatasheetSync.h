// The data-sheet delta sync of the login and of a refresh: load the cached bag and send its hashes; merge
// what the reply changed; apply the bag to a new game-data object, process it, and only then cache the bag
// and make the object current. A failure leaves the current tables and data3.dat as they were.
#pragma once

#include "Scripts/Share/PropertyBag.h"

#include <optional>
#include <string>

namespace Torka::DatasheetSync {

// Step 1: the bag whose hashes go out (data3.dat, else the cooked asset, else empty).
PropertyBag LoadBag();

// Steps 2 and 3 for the reply's `changed` entries (null or empty: no change). The bag is applied when
// something changed, or always with `applyAlways` (the login). On success `bag` holds the merged bag, which
// was saved when something changed, and the new game data is current; none is returned. On failure the
// message is returned and nothing changed. A table that cannot be applied keeps its previous value (a
// warning names it) and the others apply.
std::optional<std::string> ApplyReply(PropertyBag& bag, const PropertyBag* changed, bool applyAlways);

}  // namespace Torka::DatasheetSync
