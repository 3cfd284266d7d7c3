// The base of the rankings layer's tabs; every operation of the base does nothing.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

#define TORKA_RANKING_TAB_TYPE_LIST(X) X(none, 0) X(player, 1) X(corps, 2) X(Count, 3)
OSTREL_ENUM(RankingTabType, int32_t, TORKA_RANKING_TAB_TYPE_LIST)

class RankingUI;

class RankingTab
{
public:
    virtual ~RankingTab() = default;
    virtual RankingTabType Type() const = 0;
    virtual void Init(RankingUI& /*rankingUI*/, Nimbra::NimbraDatayard* /*datayard*/) {}
    virtual void Clear() {}
    virtual void LocalizeDynamic() {}
    virtual void OnEnterTab() {}
    virtual void OnLeaveTab() {}
    virtual void Refresh() {}
};

}  // namespace Torka
