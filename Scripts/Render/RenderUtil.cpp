#include "Scripts/Render/RenderUtil.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Drawable.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"

namespace Torka::RenderUtil {

void Fade(Host::SceneObject& go, Host::Component& host, float delay, float duration,
          const Host::Curve& alphaCurve, std::function<void()> onFinish)
{
    const auto drawables = go.GetComponentsInChildren<Host::Drawable>(true);
    if (drawables.empty())
        return;
    Host::Ref<Host::Drawable> renderer = drawables.front();
    const auto material = drawables.front()->SharedMaterial();
    const char* property = material && material->HasProperty("_AlphaMod") ? "_AlphaMod" : "_Alpha";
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
    Fade(go, host, delay, fadein, Host::Curve::Linear(0, 0, 1, 1), std::move(onFinish));
}

void Fadeout(Host::SceneObject& go, Host::Component& host, float delay, float fadeout,
             std::function<void()> onFinish)
{
    Fade(go, host, delay, fadeout, Host::Curve::Linear(0, 1, 1, 0), std::move(onFinish));
}

void FadeSpawnUnitAsset(UnitInstance& /*inst*/, Host::SceneObject& mesh)
{
    mesh.GetScene().Destroy(mesh);
}

void DestroyShield(UnitInstance& /*inst*/, Host::SceneObject& mesh)
{
    mesh.GetScene().Destroy(mesh);
}

}  // namespace Torka::RenderUtil
