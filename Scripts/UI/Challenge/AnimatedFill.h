// The fill of the challenge panels' progress sprites: the clip-driven fill of the presentation
// (AnimatedFillAmount), known to templates as "AnimatedFill".
#pragma once

#include "Scripts/Render/AnimatedFillAmount.h"

namespace Torka {

using AnimatedFill = AnimatedFillAmount;

// Registers AnimatedFill for templates (once).
void RegisterAnimatedFill();

}  // namespace Torka
