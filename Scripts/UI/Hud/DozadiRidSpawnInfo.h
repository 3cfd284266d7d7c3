// The placement title and preview of one tank-ace skill item that is not a button: where the skill would
// land while it is dragged over the field. Empty until the skill items exist.
#pragma once

namespace Torka {

class DozadiRidSpawnInfo
{
};

}  // namespace Torka
