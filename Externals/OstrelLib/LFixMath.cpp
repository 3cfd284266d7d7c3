#include "Externals/OstrelLib/LFixMath.h"

namespace OstrelLib {

// Known rows of the tables and of the lookups over them; a damaged table fails the build.
static_assert(LFixMath::mSinTable[1] == 804 && LFixMath::mSinTable[64] == 46340 &&
              LFixMath::mSinTable[127] == 65531 && LFixMath::mSinTable[128] == 65535 &&
              LFixMath::mSinTable[129] == 65535);
static_assert(LFixMath::mAtanTable[1] == 1303 && LFixMath::mAtanTable[32] == 38688 &&
              LFixMath::mAtanTable[63] == 64878 && LFixMath::mAtanTable[64] == 65535 &&
              LFixMath::mAtanTable[65] == 65535);
static_assert(LFixMath::RawSin(0x4000) == 65535 && LFixMath::RawSin(-0x4000) == -65535);
static_assert(LFixMath::RawAtan2(1, 1) == 8193 && LFixMath::RawAtan2(0, -1) == 0x8000);

}  // namespace OstrelLib
