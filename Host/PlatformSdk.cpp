#include "Host/PlatformSdk.h"

namespace Host {

namespace {

OstrelLib::CallLog& SdkCalls()
{
    static OstrelLib::CallLog calls;
    return calls;
}

}  // namespace

void PlatformSdk::Record(std::string_view sdk, std::string_view call, std::string_view argument)
{
    std::string line = std::string(sdk) + "." + std::string(call);
    if (!argument.empty())
        line += ": " + std::string(argument);
    SdkCalls().Record(std::move(line));
}

const std::vector<std::string>& PlatformSdk::Calls()
{
    return SdkCalls().Calls();
}
OstrelLib::CallLog& PlatformSdk::Log()
{
    return SdkCalls();
}
void PlatformSdk::Reset()
{
    SdkCalls().Clear();
}

}  // namespace Host
