// The component types that unit models and effect templates carry: effects, cloak materials, curve
// holders, clip sound triggers and the components that later fill in (death flights, parachutes,
// suspension, shadow markers).
#pragma once

namespace Torka {

// Makes them known to templates (again is harmless).
void RegisterUnitViewComponents();

}  // namespace Torka
