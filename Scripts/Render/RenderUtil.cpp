/*
 * Helpers for drawing: conversions from game data to host vectors and colours, timed alpha fades,
 * and UI sounds. FadeIn and Fadeout only choose a curve for Fade, which does the timing, and
 * FadeAndDestroy builds on Fadeout to take a mesh away from its unit and destroy it at the end. UI
 * sounds go through one replaceable player held in a function-local static.
 */
#include "Scripts/Render/RenderUtil.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka::RenderUtil {

Host::Vector3 FieldToWorld(OstrelLib::LVector2 field)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(field);
    return {w.X, w.Y, w.Z};
}

Host::Vector3 FieldToWorld(OstrelLib::DVector2 field)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(field);
    return {w.X, w.Y, w.Z};
}

Host::Color ColorFromText(const std::string& text)
{
    // Bytes are scaled to 0..1, so 255 becomes 1 and 51 becomes 0.2.
    const OstrelLib::LColor32 c = OstrelLib::LUtil::StrToColor(text);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Only the first drawable found is faded. Without one the function returns before any routine
// starts, so onFinish is never called.
void Fade(Host::SceneObject& go, Host::Component& host, float delay, float duration,
          const Host::Curve& alphaCurve, std::function<void()> onFinish)
{
    const auto drawables = go.GetComponentsInChildren<Host::Drawable>(true);
    if (drawables.empty())
        return;
    Host::Ref<Host::Drawable> renderer = drawables.front();
    const auto material = drawables.front()->SharedMaterial();
    const char* property = material && material->HasProperty("_AlphaMod") ? "_AlphaMod" : "_Alpha";
    // The block is read, changed and written back, which keeps the other properties set on it. The
    // drawable is looked up on every call because it may be gone before the fade ends.
    auto setAlpha = [renderer, property](float alpha) {
        if (Host::Drawable* d = renderer.Get()) {
            Host::PropertyBlock block = d->GetPropertyBlock();
            block.SetFloat(property, alpha);
            d->SetPropertyBlock(block);
        }
    };
    OstrelLib::Engine::LRoutine routine;
    routine.FloatLerp(
        &host, {delay, duration},
        [setAlpha, alphaCurve](int32_t phase, float t) {
            // Phase 0 is the delay and phase 1 the fade, in the order of the durations passed
            // above.
            if (phase == 1)
                setAlpha(alphaCurve.Evaluate(t));
        },
        [setAlpha, onFinish = std::move(onFinish)] {
            if (onFinish)
                onFinish();
            setAlpha(1);
        });
}

void FadeIn(Host::SceneObject& go, Host::Component& host, float delay, float fadein,
            std::function<void()> onFinish)
{
    // The curve arguments are start time, start value, end time and end value.
    Fade(go, host, delay, fadein, Host::Curve::Linear(0, 0, 1, 1), std::move(onFinish));
}

void Fadeout(Host::SceneObject& go, Host::Component& host, float delay, float fadeout,
             std::function<void()> onFinish)
{
    Fade(go, host, delay, fadeout, Host::Curve::Linear(0, 1, 1, 0), std::move(onFinish));
}

namespace {

// Shared end of both unit meshes: detach, make transparent, fade, destroy. The destruction hangs
// on the fade's finish action, so it depends on Fade finding a drawable in obj.
void FadeAndDestroy(UnitInstance& inst, Host::SceneObject& obj, bool playDeath, float delay, float duration)
{
    // Moved out from under the unit first, so that the mesh no longer depends on the unit's own
    // object during the fade.
    if (inst.Parent() != nullptr && inst.Parent()->Container() != nullptr)
        obj.SetParent(&inst.Parent()->Container()->Owner(), true);
    if (inst.Material() != nullptr)
        inst.Material()->UpdateModel();
    if (playDeath)
        if (auto* anim = obj.GetComponent<Host::ClipPlayer>())
            AnimState::PlaySuffixClip(anim, "Death", 1, 0.1f);
    if (inst.Material() != nullptr)
        UnitMaterial::MakeTransparent(obj, *inst.Material());
    else
        UnitMaterial::MakeTransparent(obj);
    // The fade runs on a component added to the mesh itself, not on one belonging to the unit.
    auto& host = obj.AddComponent<OstrelLib::Engine::LEmptyComponent>();
    Host::Ref<Host::SceneObject> ref(&obj);
    Fadeout(obj, host, delay, duration, [ref] {
        if (Host::SceneObject* o = ref.Get())
            o->GetScene().Destroy(*o);
    });
}

}  // namespace

void DestroyShield(UnitInstance& inst, Host::SceneObject& shieldObj)
{
    const auto& gameData = GetGameData();
    const DeathCommonData* death = gameData ? gameData->DeathCommonData.get() : nullptr;
    // Index 4 is read only when the list has at least five entries; with shorter or missing data
    // the fade starts without delay.
    const float delay = death != nullptr && death->remainTime.size() > 4 ? death->remainTime[4] : 0.0f;
    const float fade = death != nullptr ? death->fadeOut : 0.0f;
    FadeAndDestroy(inst, shieldObj, true, delay, fade);
}

void FadeSpawnUnitAsset(UnitInstance& inst, Host::SceneObject& spawnUnitObj)
{
    FadeAndDestroy(inst, spawnUnitObj, false, 0, 0.3f);
}

namespace {

std::function<void(const std::string&)>& UISoundPlayer()
{
    static std::function<void(const std::string&)> player;
    return player;
}

}  // namespace

void PlayUISound(const std::string& id, const std::string& clipPathHint)
{
    // The hint is only the starting value: a row found for the id replaces it, even with an empty
    // sound, and then nothing plays.
    std::string sound = clipPathHint;
    if (const auto& gameData = GetGameData(); gameData != nullptr && !id.empty()) {
        const auto row = gameData->UISoundData.find(id);
        if (row != gameData->UISoundData.end() && row->second)
            sound = row->second->sound;
    }
    if (sound.empty())
        return;
    if (UISoundPlayer())
        UISoundPlayer()(sound);
    else
        SoundGroup::PlaySound(sound);
}

void SetUISoundPlayer(std::function<void(const std::string&)> player)
{
    UISoundPlayer() = std::move(player);
}

}  // namespace Torka::RenderUtil
