// The JSON dump that `torka screen ... --dump` prints after its progress lines.
#pragma once

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>

namespace Torka::Test {

// The whole dump ("layers", "screen", "values"); empty, with a failure, when the output has none.
inline boost::json::object ScreenDump(const std::string& out)
{
    const std::size_t start = out.find("{\"layers\"");
    EXPECT_NE(start, std::string::npos) << out;
    if (start == std::string::npos)
        return {};
    return boost::json::parse(out.substr(start)).as_object();
}

// The dump's "values".
inline boost::json::object ScreenValues(const std::string& out)
{
    const boost::json::object dump = ScreenDump(out);
    const boost::json::value* values = dump.if_contains("values");
    return values != nullptr && values->is_object() ? values->as_object() : boost::json::object{};
}

}  // namespace Torka::Test
