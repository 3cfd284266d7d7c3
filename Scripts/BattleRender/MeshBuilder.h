// The vertices, texture coordinates, colours and triangles of a mesh rebuilt by code, handed to a mesh
// in one step. Clear keeps the lists' capacity, so a mesh rebuilt every frame stops allocating.
#pragma once

#include "Externals/OstrelLib/LUtil.h"
#include "Host/AssetTypes.h"
#include "Host/HostMath.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Torka {

class MeshBuilder
{
public:
    using UV2 = std::vector<Host::TexCoord>;
    using UV3 = std::vector<Host::Vector3>;
    using UV4 = std::vector<Host::Vector4>;
    struct SubMeshInfo
    {
        int32_t VertStart = 0;
        int32_t VertCount = 0;
        int32_t IndexStart = 0;
        int32_t IndexCount = 0;
    };

    MeshBuilder(bool uv, bool color);

    int32_t VertexCount() const { return static_cast<int32_t>(mVerts.size()); }
    int32_t TriangleIndex() const { return static_cast<int32_t>(mTriangles.size()); }
    const std::vector<Host::Vector3>& Verts() const { return mVerts; }
    const std::optional<std::vector<Host::TexCoord>>& UVs() const { return mUV; }
    const std::optional<std::vector<OstrelLib::LColor32>>& Colors() const { return mColors; }
    const std::vector<int32_t>& Indices() const { return mTriangles; }

    void SetCapacity(int32_t count);
    void SetTriangleCapacity(int32_t triangleCount);
    void Clear();
    // Each returns the new vertex's index; the lists it names must exist (InvalidOperationError).
    int32_t AddVertex(Host::Vector3 pos);
    int32_t AddVertex(Host::Vector3 pos, Host::TexCoord uv);
    int32_t AddVertex(Host::Vector3 pos, OstrelLib::LColor32 color);
    int32_t AddVertex(Host::Vector3 pos, Host::TexCoord uv, OstrelLib::LColor32 color);
    void AddTriangle(int32_t a, int32_t b, int32_t c);
    // The triangles (a, b, c) and (c, b, d).
    void AddQuad(int32_t a, int32_t b, int32_t c, int32_t d);
    // The mesh's positions, uv set 0 and colours (when the builder has them) and sub-mesh 0's triangles.
    void ApplyToMesh(Host::Mesh& mesh) const;
    // The same without triangles.
    void ApplyToMesh2(Host::Mesh& mesh) const;

private:
    std::vector<Host::Vector3> mVerts;
    std::optional<std::vector<Host::TexCoord>> mUV;
    std::optional<std::vector<OstrelLib::LColor32>> mColors;
    std::vector<int32_t> mTriangles;
};

}  // namespace Torka
