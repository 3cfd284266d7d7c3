/*
 * Binds to the enclosing panel, copies the materials once, then compares their render queue with
 * the panel's on each update. Gathering waits until a panel is found, so an object outside any
 * panel keeps its shared materials untouched.
 */
#include "Scripts/Render/RQ2Material.h"

#include "Host/Drawable.h"
#include "Host/Material.h"
#include "Host/ParticleEmitter.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

namespace Torka {

namespace {

// The drawable's own copy of its material (made once), or none without a material.
std::shared_ptr<Host::Material> OwnMaterial(Host::Drawable& drawable)
{
    const std::shared_ptr<const Host::Material> shared = drawable.SharedMaterial();
    if (shared == nullptr)
        return nullptr;
    // The drawable and mMaterials hold this same copy, so a queue set later through the list
    // reaches what is drawn.
    auto own = std::make_shared<Host::Material>(*shared);
    drawable.SetSharedMaterial(own);
    return own;
}

}  // namespace

void RQ2Material::GatherMaterials()
{
    // Set even when nothing is found, so the search runs once; emitters added below the object
    // later are not picked up.
    mGathered = true;
    std::vector<Host::Drawable*> drawables;
    if (GetComponent<Host::ParticleEmitter>() != nullptr) {
        for (Host::ParticleEmitter* emitter : Owner().GetComponentsInChildren<Host::ParticleEmitter>(true))
            drawables.push_back(emitter);
    } else if (Host::Drawable* own = GetComponent<Host::Drawable>()) {
        drawables.push_back(own);
    }
    for (Host::Drawable* drawable : drawables)
        if (std::shared_ptr<Host::Material> material = OwnMaterial(*drawable))
            mMaterials.push_back(std::move(material));
}

void RQ2Material::OnUpdate()
{
    if (mPanel.Get() == nullptr)
        mPanel = Host::Panel::Find(Owner());
    const Host::Panel* panel = mPanel.Get();
    if (panel == nullptr)
        return;
    if (!mGathered)
        GatherMaterials();
    // A panel starting at 3000 with an offset of 2 gives 3002. The queue is written only where it
    // differs.
    const int32_t queue = panel->StartingRenderQueue + RenderQueueOffset;
    for (const std::shared_ptr<Host::Material>& material : mMaterials)
        if (material->RenderQueue() != queue)
            material->SetRenderQueue(queue);
}

}  // namespace Torka
