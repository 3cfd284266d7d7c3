// Keeps particle effects inside a UI panel in step with the panel's depth: every frame the materials of
// its object get the render queue the enclosing panel starts at plus RenderQueueOffset. The materials are
// those of every particle emitter below the object when it has one itself, else its own drawable's; each
// drawable is given a material of its own first, so a shared material asset is never changed.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Host {
class Material;
class Panel;
}  // namespace Host

namespace Torka {

class RQ2Material : public Host::Cloneable<RQ2Material>
{
public:
    int32_t RenderQueueOffset = 0;
    OSTREL_RECORD(RQ2Material, (RenderQueueOffset))

    RQ2Material() = default;
    // A copy starts unbound: its panel and materials are found on its own object.
    RQ2Material(const RQ2Material& other) : Cloneable(other), RenderQueueOffset(other.RenderQueueOffset) {}

    Host::Panel* Panel() const { return mPanel.Get(); }
    const std::vector<std::shared_ptr<Host::Material>>& Materials() const { return mMaterials; }

protected:
    void OnUpdate() override;

private:
    void GatherMaterials();

    Host::Ref<Host::Panel> mPanel;
    std::vector<std::shared_ptr<Host::Material>> mMaterials;
    bool mGathered = false;
};

}  // namespace Torka
