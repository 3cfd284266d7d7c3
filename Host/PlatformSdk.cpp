#include "Host/PlatformSdk.h"

namespace Host {

namespace {

std::vector<std::string>& CallLog()
{
    static std::vector<std::string> calls;
    return calls;
}

}  // namespace

void PlatformSdk::Record(std::string_view sdk, std::string_view call, std::string_view argument)
{
    std::string line = std::string(sdk) + "." + std::string(call);
    if (!argument.empty())
        line += ": " + std::string(argument);
    CallLog().push_back(std::move(line));
}

const std::vector<std::string>& PlatformSdk::Calls()
{
    return CallLog();
}
void PlatformSdk::Reset()
{
    CallLog().clear();
}

}  // namespace Host
