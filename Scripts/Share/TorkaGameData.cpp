#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

namespace {
std::shared_ptr<TorkaGameData>& GameDataSlot()
{
    static std::shared_ptr<TorkaGameData> slot;
    return slot;
}
}  // namespace

const std::shared_ptr<TorkaGameData>& GetGameData()
{
    return GameDataSlot();
}

void SetGameData(std::shared_ptr<TorkaGameData> gameData)
{
    GameDataSlot() = std::move(gameData);
}

}  // namespace Torka
