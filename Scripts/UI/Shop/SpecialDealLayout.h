// One of the seven layouts of a special-deal panel: its reward places, "Slot1" up to "Slot5" below its
// object, each filled with one part of the deal's comma-separated layoutValue.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct SpecialDealData;
class SpecialDealSlot;

class SpecialDealLayout : public Host::Cloneable<SpecialDealLayout>
{
public:
    static constexpr int32_t MaxSlots = 5;
    // The layout types in the order the panel sets them up.
    static constexpr std::array<const char*, 7> LayoutTypes = {"type_1A", "type_2A", "type_3A", "type_4A",
                                                               "type_4B", "type_5A", "type_5B"};

    SpecialDealLayout() = default;
    // A copy starts unbound: Init installs its node and finds its places.
    SpecialDealLayout(const SpecialDealLayout& other) : Cloneable(other) {}

    // The number of reward places of a layout type; 0 for a type that is none of the seven.
    static int32_t SlotCountOf(std::string_view layoutType);
    // layoutValue split into `parts` trimmed parts; the last keeps any further commas, missing parts are
    // empty.
    static std::vector<std::string> SplitLayoutValue(const std::string& layoutValue, int32_t parts);

    // Installs the node under the panel's node and finds the places "Slot1".."SlotN" (each must exist;
    // an InvalidOperationError names the missing one).
    void Init(Nimbra::NimbraDatayard* dataParent, const std::string& layoutType);
    // Fills place n with part n of layoutValue.
    void SetData(const SpecialDealData& dealData);
    void ClearData();

    const std::string& LayoutType() const { return mLayoutType; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    SpecialDealSlot* Slot(int32_t index) const;

    int32_t MaxSlotNum = 0;

private:
    std::string mLayoutType;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::array<Host::Ref<SpecialDealSlot>, MaxSlots> mSlots;
};

}  // namespace Torka
