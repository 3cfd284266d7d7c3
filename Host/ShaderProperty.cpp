/*
 * Numbers names through one mutex-guarded map.
 */
#include "Host/ShaderProperty.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace Host::ShaderProperty {

int32_t PropertyToID(std::string_view name)
{
    static std::mutex lock;
    static std::unordered_map<std::string, int32_t> ids;
    const std::lock_guard guard(lock);
    // A known name leaves the map unchanged; a third distinct name finds two entries and gets 3.
    const auto [it, added] = ids.emplace(std::string(name), static_cast<int32_t>(ids.size()) + 1);
    return it->second;
}

}  // namespace Host::ShaderProperty
