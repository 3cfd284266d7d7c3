// Fades of a drawn object: its first drawable's alpha ("_AlphaMod" when its material has that property,
// else "_Alpha") follows a curve in its property block after a delay, and goes back to 1 once the fade
// and its finish action are done.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Curve.h"
#include "Host/HostMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace Host {
class Component;
class SceneObject;
}  // namespace Host

namespace Torka {
class UnitInstance;
}

namespace Torka::RenderUtil {

// A field position's place in the world (MapConvert::ToWorld) as a host vector.
Host::Vector3 FieldToWorld(OstrelLib::LVector2 field);
Host::Vector3 FieldToWorld(OstrelLib::DVector2 field);
// A colour written as text ("#rrggbbaa" and the other forms of LUtil::StrToColor) as a host colour.
Host::Color ColorFromText(const std::string& text);
// A colour channel of 0..1 as a byte of a mesh's vertex colour, rounded to the nearest (clamped).
inline uint8_t VertexChannel(float v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}
// A unit's overlay colour when no effect tints it.
inline constexpr Host::Color NoOverlay{0, 0, 0, 1};

// Runs on host: `delay` seconds without change, then `duration` seconds of alpha = alphaCurve(t) for t
// from 0 to 1, then onFinish (when given) and alpha 1. Nothing without a drawable in or below go.
void Fade(Host::SceneObject& go, Host::Component& host, float delay, float duration,
          const Host::Curve& alphaCurve, std::function<void()> onFinish);
// Fade on the straight line from 0 to 1 / from 1 to 0.
void FadeIn(Host::SceneObject& go, Host::Component& host, float delay, float fadein,
            std::function<void()> onFinish);
void Fadeout(Host::SceneObject& go, Host::Component& host, float delay, float fadeout,
             std::function<void()> onFinish);
// The two unit-mesh fades: a spawn-unit mesh that the unit let go, and a broken shield. Each takes the
// mesh over and destroys it at its end (at once until the fades are drawn).
void FadeSpawnUnitAsset(UnitInstance& inst, Host::SceneObject& mesh);
void DestroyShield(UnitInstance& inst, Host::SceneObject& mesh);

// A broken shield: moved under the battle container where it stands, its "Death" clip played, made
// transparent with the unit's material and faded out after the building's remain time over the
// death fade time, then destroyed. The unit's material forgets its renderers first.
void DestroyShield(UnitInstance& inst, Host::SceneObject& shieldObj);
// The spawn-unit mesh of a unit that has sent its unit out: the same without the clip, over 0.3 s at once.
void FadeSpawnUnitAsset(UnitInstance& inst, Host::SceneObject& spawnUnitObj);

// The UI sound of a UISoundData id: the row's clip, else clipPathHint (nothing when both are empty),
// through the installed player or else the sound groups.
void PlayUISound(const std::string& id, const std::string& clipPathHint = {});
// A player that takes every UI sound's clip in place of the sound groups (none: the sound groups).
void SetUISoundPlayer(std::function<void(const std::string&)> player);

}  // namespace Torka::RenderUtil
