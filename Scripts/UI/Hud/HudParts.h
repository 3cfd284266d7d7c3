// Small pieces the hands of the HUD share: their widgets' lookups and colours, and the costs of items
// used and not yet executed, reserved against the pool the hand shows.
#pragma once

#include "Host/HostMath.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/Cooltime.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Torka::HudParts {

// A colour of red, green and blue bytes, opaque.
inline Host::Color Rgb(int r, int g, int b)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

// The T on the object at `path` under root, or none.
template <class T> T* PartOf(Host::SceneObject* root, std::string_view path)
{
    Host::SceneObject* object = root != nullptr ? root->Find(path) : nullptr;
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

inline void ShowChild(Host::SceneObject* root, std::string_view path, bool shown)
{
    if (Host::SceneObject* object = root != nullptr ? root->Find(path) : nullptr)
        object->SetActive(shown);
}

// The costs of the items used and not yet executed, by item id (one entry per use).
class ReservedCosts
{
public:
    void Add(std::string id, int32_t cost) { mCosts.emplace_back(std::move(id), cost); }
    // Frees the first cost reserved for the id; nothing when there is none.
    void Release(const std::string& id)
    {
        const auto it =
            std::find_if(mCosts.begin(), mCosts.end(), [&](const auto& e) { return e.first == id; });
        if (it != mCosts.end())
            mCosts.erase(it);
    }
    void Clear() { mCosts.clear(); }
    int32_t Sum() const
    {
        int32_t sum = 0;
        for (const auto& [id, cost] : mCosts)
            sum += cost;
        return sum;
    }
    // The pool's points `ticks` ticks ahead less the reserved costs, never below 0.
    int32_t Predict(const PointCooltime& pool, int32_t ticks) const
    {
        return std::max(0, pool.PredictAfter(ticks) - Sum());
    }
    // The pool's points now less the reserved costs, never below 0.
    float Deduced(const PointCooltime& pool) const
    {
        return std::max(0.0f, static_cast<float>(pool.PointF()) - static_cast<float>(Sum()));
    }

private:
    std::vector<std::pair<std::string, int32_t>> mCosts;
};

}  // namespace Torka::HudParts
