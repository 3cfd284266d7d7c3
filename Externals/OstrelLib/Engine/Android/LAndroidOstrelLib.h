// The bridge to the maker's Android support class. Off Android there is no activity to hand over, so
// Init only records that it was asked (through the platform SDK stand-in).
#pragma once

namespace OstrelLib::Engine {

class LAndroidOstrelLib
{
public:
    LAndroidOstrelLib() = delete;

    // Once per run: hands the current activity to the support class.
    static void Init();
};

}  // namespace OstrelLib::Engine
