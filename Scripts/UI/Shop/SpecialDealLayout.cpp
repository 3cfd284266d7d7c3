/*
 * Binds the reward places of one special-deal layout and spreads a deal over them. Init must run
 * first: it fixes MaxSlotNum from the layout type and fills mSlots, and SetData, ClearData and
 * Slot then work on the first MaxSlotNum entries. Each part of layoutValue goes to the place with
 * the same number.
 */
#include "Scripts/UI/Shop/SpecialDealLayout.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Shop/SpecialDealSlot.h"

#include <algorithm>

namespace Torka {

int32_t SpecialDealLayout::SlotCountOf(std::string_view layoutType)
{
    // Parallel to LayoutTypes: index 4, "type_4B", gives 4 places. No count may exceed MaxSlots,
    // the size of mSlots.
    static constexpr std::array<int32_t, 7> counts = {1, 2, 3, 4, 4, 5, 5};
    for (size_t i = 0; i < LayoutTypes.size(); ++i)
        if (layoutType == LayoutTypes[i])
            return counts[i];
    return 0;
}

// For a positive `parts` the result has exactly that many entries, which lets SetData index it by
// place. With parts 3, "box, gold" gives "box", "gold" and "", while "a,b,c,d" gives "a", "b" and
// "c,d".
std::vector<std::string> SpecialDealLayout::SplitLayoutValue(const std::string& layoutValue, int32_t parts)
{
    std::vector<std::string> out;
    if (parts <= 0)
        return out;
    size_t from = 0;
    for (int32_t i = 0; i + 1 < parts && from <= layoutValue.size(); ++i) {
        const size_t comma = layoutValue.find(',', from);
        if (comma == std::string::npos)
            break;
        out.push_back(OstrelLib::LExtenstion::Trim(std::string_view(layoutValue).substr(from, comma - from)));
        from = comma + 1;
    }
    if (from <= layoutValue.size())
        out.push_back(OstrelLib::LExtenstion::Trim(std::string_view(layoutValue).substr(from)));
    out.resize(static_cast<size_t>(parts));
    return out;
}

void SpecialDealLayout::Init(Nimbra::NimbraDatayard* dataParent, const std::string& layoutType)
{
    mLayoutType = layoutType;
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), dataParent);
    MaxSlotNum = SlotCountOf(layoutType);
    for (int32_t n = 1; n <= MaxSlotNum; ++n) {
        const std::string tag = "Slot" + std::to_string(n);
        Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), tag);
        if (object == nullptr)
            throw OstrelLib::InvalidOperationError("SpecialDealLayout: the layout \"" + layoutType +
                                                   "\" has no object tagged \"" + tag + "\"");
        // An existing component is reused, so running Init again doesn't stack a second one on the
        // object.
        SpecialDealSlot* slot = object->GetComponent<SpecialDealSlot>();
        if (slot == nullptr)
            slot = &object->AddComponent<SpecialDealSlot>();
        mSlots[static_cast<size_t>(n - 1)] = slot;
        slot->Init(mDatayard.Get());
    }
}

SpecialDealSlot* SpecialDealLayout::Slot(int32_t index) const
{
    // Before Init MaxSlotNum is 0, so any index yields null.
    return index >= 0 && index < MaxSlotNum ? mSlots[static_cast<size_t>(index)].Get() : nullptr;
}

void SpecialDealLayout::SetData(const SpecialDealData& dealData)
{
    const std::vector<std::string> parts = SplitLayoutValue(dealData.layoutValue, MaxSlotNum);
    for (int32_t n = 1; n <= MaxSlotNum; ++n)
        if (SpecialDealSlot* slot = Slot(n - 1))
            slot->SetData(n, *this, parts[static_cast<size_t>(n - 1)], dealData);
}

void SpecialDealLayout::ClearData()
{
    // Lowers the reward flags only; the "HaveSlot" keys and values such as amounts stay on the
    // nodes.
    for (int32_t i = 0; i < MaxSlotNum; ++i)
        if (SpecialDealSlot* slot = Slot(i))
            slot->ResetVisibility();
}

}  // namespace Torka
