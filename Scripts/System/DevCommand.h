// Developer switches read by the battle. Header only: the battle core reads them without linking the
// developer tools.
#pragma once

namespace Torka {

struct DevCommand
{
    // While on, a non-AI player's MP and CP recharge at 0.5 s per point in simulation-mode battles.
    static inline bool FastRefill = false;
};

}  // namespace Torka
