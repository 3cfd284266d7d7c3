#include "Externals/OstrelLib/CallLog.h"

#include <algorithm>

namespace OstrelLib {

void CallLog::Record(std::string call)
{
    mCalls.push_back(std::move(call));
    // The sink gets its own copy: it may record again, which moves the list.
    if (mSink)
        mSink(std::string(mCalls.back()));
}

int32_t CallLog::Count(std::string_view call) const
{
    return static_cast<int32_t>(std::count(mCalls.begin(), mCalls.end(), call));
}

}  // namespace OstrelLib
