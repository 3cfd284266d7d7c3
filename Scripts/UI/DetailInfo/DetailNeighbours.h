// The unit detail's neighbours from screens still to come, each a recording stand-in: the gem popup for
// a shortage of gold. Each call is recorded through LobbyShell::Record as "<Class>.<Call>[: <arguments>]";
// what the real screen would hand back later (the gem agreement) a caller completes by hand through the
// stand-in's Agree.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

// The gem popup: records "Gem_PopupUI.Init: <missing gold> <gems>". Agree runs the last popup's action
// with true (pay with gems) once.
class Gem_PopupUI
{
public:
    using OnExecute = std::function<void(bool useGem)>;
    static void Init(Nimbra::NimbraDatayard* datayard, int32_t exchangeGold, int32_t needGem,
                     OnExecute onExecute);
    static bool Agree();
};

}  // namespace Torka
