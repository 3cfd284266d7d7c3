// JSON forms of the host's small value types, for the fields of template components: a vector is an
// array of three numbers, a four-vector and a colour arrays of four.
#pragma once

#include <array>
#include <string>

#include "Externals/OstrelLib/LJson.h"
#include "Host/Curve.h"
#include "Host/HostMath.h"

namespace OstrelLib {

namespace detail {
// Shared reading and writing for types made of N floats. Floats and Make are the two directions
// and must agree on the order of components.
template <class V, std::size_t N> struct LJsonFloatArray
{
    // No value counts as default, not even all zeros.
    static bool IsDefault(const V&) { return false; }
    static void Write(LJsonWriter& w, const V& v)
    {
        const auto f = Floats(v);
        w.BeginArray();
        for (float x : f)
            LJsonTraits<float>::Write(w, x);
        w.EndArray();
    }
    static void Read(const boost::json::value& v, V& out, LJsonReader& r)
    {
        // The length must match exactly. The array is dereferenced right after this check, so the
        // code relies on Fail not returning.
        const boost::json::array* array = v.if_array();
        if (array == nullptr || array->size() != N)
            r.Fail("an array of " + std::to_string(N) + " numbers", v);
        // Elements are collected here first, so out is assigned only once all N have been read.
        std::array<float, N> f{};
        for (std::size_t i = 0; i < N; ++i) {
            // Must be a named variable: it marks the element as the reader's current place until
            // the end of this pass.
            auto scope = r.Enter(i);
            LJsonTraits<float>::Read((*array)[i], f[i], r);
        }
        out = Make(f);
    }
    static std::array<float, 3> Floats(const Host::Vector3& v) { return {v.x, v.y, v.z}; }
    static std::array<float, 4> Floats(const Host::Vector4& v) { return {v.x, v.y, v.z, v.w}; }
    static std::array<float, 4> Floats(const Host::Color& c) { return {c.r, c.g, c.b, c.a}; }
    static V Make(const std::array<float, N>& f)
    {
        // Only the branch that fits N is compiled; a three-part type would not accept four
        // initialisers.
        if constexpr (N == 3)
            return V{f[0], f[1], f[2]};
        else
            return V{f[0], f[1], f[2], f[3]};
    }
};
}  // namespace detail

template <> struct LJsonTraits<Host::Vector3> : detail::LJsonFloatArray<Host::Vector3, 3>
{
};
template <> struct LJsonTraits<Host::Vector4> : detail::LJsonFloatArray<Host::Vector4, 4>
{
};
// Written as r, g, b, a. Alpha cannot be left out, since an array of three fails the length check.
template <> struct LJsonTraits<Host::Color> : detail::LJsonFloatArray<Host::Color, 4>
{
};

// A curve: a list of keys, each [time, value] or [time, value, inTangent, outTangent].
template <> struct LJsonTraits<Host::Curve>
{
    static bool IsDefault(const Host::Curve& c) { return c.Keys().empty(); }
    static void Write(LJsonWriter& w, const Host::Curve& c)
    {
        w.BeginArray();
        for (const Host::Keyframe& k : c.Keys()) {
            w.BeginArray();
            // Both tangents are written in every case, so a key read from the two-number form is
            // written back with four.
            for (float f : {k.time, k.value, k.inTangent, k.outTangent})
                LJsonTraits<float>::Write(w, f);
            w.EndArray();
        }
        w.EndArray();
    }
    static void Read(const boost::json::value& v, Host::Curve& out, LJsonReader& r)
    {
        const boost::json::array* keys = v.if_array();
        if (keys == nullptr)
            r.Fail("a list of keys", v);
        std::vector<Host::Keyframe> read;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            auto scope = r.Enter(i);
            const boost::json::array* key = (*keys)[i].if_array();
            // Tangents come as a pair or not at all, so a key of three numbers is refused.
            if (key == nullptr || (key->size() != 2 && key->size() != 4))
                r.Fail("a key [time, value] or [time, value, inTangent, outTangent]", (*keys)[i]);
            // Starts at zero so that missing tangents are 0: the key [1, 5] becomes time 1, value
            // 5 and tangents 0, 0.
            std::array<float, 4> f{};
            for (std::size_t j = 0; j < key->size(); ++j) {
                auto inner = r.Enter(j);
                LJsonTraits<float>::Read((*key)[j], f[j], r);
            }
            read.push_back({f[0], f[1], f[2], f[3]});
        }
        // The curve is replaced only after the whole list has been read; an empty list gives a
        // curve built from no keys.
        out = Host::Curve(std::move(read));
    }
};

}  // namespace OstrelLib
