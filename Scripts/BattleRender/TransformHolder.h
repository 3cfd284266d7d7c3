// Restores a pooled model to the pose it had when first used: the local pose of every transform of its
// hierarchy, inactive ones included, recorded at the first Init and written back at every later one.
#pragma once

#include "Host/Component.h"
#include "Host/HostMath.h"

#include <memory>
#include <optional>
#include <vector>

namespace Host {
class Transform;
}

namespace Torka {

class TransformHolder : public Host::Component
{
public:
    // A copy of a template starts without a recorded pose: the transforms are the copy's own.
    std::unique_ptr<Host::Component> Clone() const override { return std::make_unique<TransformHolder>(); }

    struct TxData
    {
        Host::Transform* tm = nullptr;
        Host::Vector3 localPosition;
        Host::Quaternion localRotation;
        Host::Vector3 localScale;
    };

    void Init();
    void Gather();
    void Apply();
    bool Gathered() const { return mTransforms.has_value(); }

private:
    std::optional<std::vector<TxData>> mTransforms;
};

}  // namespace Torka
