// A request that a server rule refuses: status 400 with code 0 (the command's Invalid), and when `why` is
// given a reason that names it.
#pragma once

#include "Server/RequestDecoding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace TorkaServer {

inline void ExpectRefused(const std::function<void()>& rule, const std::string& what,
                          const std::string& why = {})
{
    try {
        rule();
        ADD_FAILURE() << what << ": not refused";
    } catch (const RequestError& e) {
        EXPECT_EQ(e.Code, InvalidRequestCode) << what;
        EXPECT_EQ(e.Status, 400) << what;
        if (!why.empty()) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << what << ": " << e.what();
        }
    }
}

}  // namespace TorkaServer
