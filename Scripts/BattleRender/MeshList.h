// Template data holders of the battle scene: a list of meshes, a list of materials, and material
// parameter curves. No behaviour of their own.
#pragma once

#include "Host/AssetTypes.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace Torka {

class MeshList : public Host::Cloneable<MeshList>
{
public:
    std::vector<std::shared_ptr<const Host::Mesh>> Meshes;
    // The first mesh, none when the list is empty.
    std::shared_ptr<const Host::Mesh> Mesh() const { return Meshes.empty() ? nullptr : Meshes.front(); }
};

class MaterialList : public Host::Cloneable<MaterialList>
{
public:
    std::vector<std::shared_ptr<const Host::Material>> Materials;
};

class MaterialParamAnim : public Host::Cloneable<MaterialParamAnim>
{
public:
    struct Param
    {
        std::string Name;
        Host::Curve Curve;
    };
    std::vector<Param> Animation;

    // Only enables the component; its frame step does nothing.
    void Init(float duration)
    {
        mDuration = duration;
        SetEnabled(true);
    }

private:
    float mElapsed = 0;
    float mDuration = 0;
};

}  // namespace Torka
