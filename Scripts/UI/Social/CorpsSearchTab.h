// The corps search (join a corps by name or from the list). Only its place among the social page's tabs
// exists so far: its content is not built yet.
#pragma once

#include "Scripts/UI/Social/SocialTab.h"

namespace Torka {

class CorpsSearchTab : public SocialTab
{
public:
    SocialTabType Type() const override { return SocialTabType::searchCorps; }
};

}  // namespace Torka
