#include "Externals/OstrelLib/LCulture.h"

#include <utility>

namespace OstrelLib {

namespace {

LCulture& CurrentSlot()
{
    static LCulture current = LCulture::Invariant();
    return current;
}

}  // namespace

const LCulture& LCulture::Invariant()
{
    static const LCulture invariant{"", ".", ","};
    return invariant;
}

const LCulture& LCulture::Current()
{
    return CurrentSlot();
}

void LCulture::SetCurrent(LCulture culture)
{
    CurrentSlot() = std::move(culture);
}

}  // namespace OstrelLib
