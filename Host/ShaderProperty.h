// Shader property names to ids: each distinct name gets the next id (from 1) on its first request, for
// the whole process; a name always gives the same id. Safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace Host::ShaderProperty {

// The host's built-in light-map texture property.
inline constexpr std::string_view LightMap = "_HostLightMap";

int32_t PropertyToID(std::string_view name);

}  // namespace Host::ShaderProperty
