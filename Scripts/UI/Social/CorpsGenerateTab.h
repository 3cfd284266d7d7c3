// The corps creation tab of a player without a corps. Only its place among the social page's tabs exists so
// far: its content is not built yet.
#pragma once

#include "Scripts/UI/Social/SocialTab.h"

namespace Torka {

class CorpsGenerateTab : public SocialTab
{
public:
    SocialTabType Type() const override { return SocialTabType::generateCorps; }
};

}  // namespace Torka
