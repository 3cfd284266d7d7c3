// One chat line as the item kinds read it: its kind, its text already split into the kind's parts,
// its send time and the account it is about. The chat content turns each server line into this record.
#pragma once

#include "Scripts/Share/Corps.h"

#include <string>
#include <vector>

namespace Torka {

struct ChatItemLine
{
    CorpsChatType2 kind = CorpsChatType2::None;
    std::vector<std::string> parts;
    double time = 0;
    std::string accountId;

    // The field at index, empty past the end.
    const std::string& Part(std::size_t index) const
    {
        static const std::string none;
        return index < parts.size() ? parts[index] : none;
    }
};

}  // namespace Torka
