/*
 * Gathers vertices and triangle indices in parallel lists and copies them into a mesh. The
 * constructor decides whether the uv and colour lists exist. Entry i of each list describes vertex
 * i, so a builder with uv or colours needs the AddVertex overload that fills them for every
 * vertex.
 */
#include "Scripts/BattleRender/MeshBuilder.h"

#include "Externals/OstrelLib/LErrors.h"

namespace Torka {

MeshBuilder::MeshBuilder(bool uv, bool color)
{
    if (uv)
        mUV.emplace();
    if (color)
        mColors.emplace();
}

void MeshBuilder::SetCapacity(int32_t count)
{
    // A negative count is clamped first, as -1 cast to size_t would ask for a huge reservation.
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    mVerts.reserve(n);
    if (mUV)
        mUV->reserve(n);
    if (mColors)
        mColors->reserve(n);
}

void MeshBuilder::SetTriangleCapacity(int32_t triangleCount)
{
    mTriangles.reserve(static_cast<std::size_t>(std::max(triangleCount, 0)) * 3);
}

void MeshBuilder::Clear()
{
    mVerts.clear();
    if (mUV)
        mUV->clear();
    if (mColors)
        mColors->clear();
    mTriangles.clear();
}

int32_t MeshBuilder::AddVertex(Host::Vector3 pos)
{
    mVerts.push_back(pos);
    return VertexCount() - 1;
}

int32_t MeshBuilder::AddVertex(Host::Vector3 pos, Host::TexCoord uv)
{
    // Tested before any push, so a throw leaves the lists at equal length.
    if (!mUV)
        throw OstrelLib::InvalidOperationError("MeshBuilder: a vertex with uv on a builder without uv");
    mUV->push_back(uv);
    return AddVertex(pos);
}

int32_t MeshBuilder::AddVertex(Host::Vector3 pos, OstrelLib::LColor32 color)
{
    if (!mColors)
        throw OstrelLib::InvalidOperationError(
            "MeshBuilder: a vertex with a colour on a builder without colours");
    mColors->push_back(color);
    return AddVertex(pos);
}

int32_t MeshBuilder::AddVertex(Host::Vector3 pos, Host::TexCoord uv, OstrelLib::LColor32 color)
{
    if (!mUV || !mColors)
        throw OstrelLib::InvalidOperationError(
            "MeshBuilder: a vertex with uv and colour on a builder without both");
    mUV->push_back(uv);
    mColors->push_back(color);
    return AddVertex(pos);
}

void MeshBuilder::AddTriangle(int32_t a, int32_t b, int32_t c)
{
    mTriangles.insert(mTriangles.end(), {a, b, c});
}

void MeshBuilder::AddQuad(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Corners 0, 1, 2, 3 append 0, 1, 2, 2, 1, 3. The shared edge runs 1 to 2, then 2 to 1, so
    // both triangles wind the same way.
    mTriangles.insert(mTriangles.end(), {a, b, c, c, b, d});
}

void MeshBuilder::ApplyToMesh2(Host::Mesh& mesh) const
{
    mesh.positions = mVerts;
    // A reused mesh may hold channels this builder lacks; clearing them all keeps stale data out.
    mesh.uv0.clear();
    mesh.uv1.clear();
    mesh.uv2.clear();
    mesh.colors.clear();
    mesh.subMeshes.clear();
    if (mUV)
        mesh.uv0 = *mUV;
    if (mColors) {
        mesh.colors.reserve(mColors->size());
        // Channels go from 0..255 to 0..1: 51 becomes 0.2.
        for (const OstrelLib::LColor32 c : *mColors)
            mesh.colors.push_back({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    }
}

void MeshBuilder::ApplyToMesh(Host::Mesh& mesh) const
{
    ApplyToMesh2(mesh);
    // Has to follow ApplyToMesh2, which empties subMeshes; that makes this list index 0.
    mesh.subMeshes.push_back(mTriangles);
}

}  // namespace Torka
