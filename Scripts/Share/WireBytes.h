// Bytes as the records carry them: Base64 text in JSON (standard, with padding). Empty bytes are a
// default value and are left out.
#pragma once

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"

#include <cstdint>
#include <vector>

namespace Torka {

struct WireBytes
{
    std::vector<uint8_t> Data;

    bool operator==(const WireBytes&) const = default;
};

}  // namespace Torka

template <> struct OstrelLib::LJsonTraits<Torka::WireBytes>
{
    static bool IsDefault(const Torka::WireBytes& v) { return v.Data.empty(); }
    static void Write(LJsonWriter& w, const Torka::WireBytes& v) { w.String(LUtil::ToBase64(v.Data)); }
    static void Read(const boost::json::value& v, Torka::WireBytes& out, LJsonReader& r)
    {
        if (v.is_null()) {
            out.Data.clear();
            return;
        }
        if (!v.is_string())
            r.Fail("Base64 text", v);
        try {
            out.Data = LUtil::FromBase64(std::string_view(v.get_string().data(), v.get_string().size()));
        } catch (const std::exception&) {
            r.Fail("Base64 text", v);
        }
    }
};
