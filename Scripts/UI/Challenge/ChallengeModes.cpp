#include "Scripts/UI/Challenge/IChallengeMode.h"

namespace Torka {

std::unique_ptr<IChallengeMode> IChallengeMode::Create(ChallengeMode /*mode*/)
{
    return nullptr;
}

}  // namespace Torka
