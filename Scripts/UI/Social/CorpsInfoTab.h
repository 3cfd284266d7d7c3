// The corps home tab of a player in a corps. Only its place among the social page's tabs exists so far:
// its content is not built yet.
#pragma once

#include "Scripts/UI/Social/SocialTab.h"

namespace Torka {

class CorpsInfoTab : public SocialTab
{
public:
    SocialTabType Type() const override { return SocialTabType::corps; }
};

}  // namespace Torka
