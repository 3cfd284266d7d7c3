// Data-sheet rows for the checks' fixtures: a row built in place, shared as the game data holds it.
#pragma once

#include <memory>
#include <utility>

namespace Torka {

template <class Row> std::shared_ptr<Row> Make(Row row)
{
    return std::make_shared<Row>(std::move(row));
}

}  // namespace Torka
