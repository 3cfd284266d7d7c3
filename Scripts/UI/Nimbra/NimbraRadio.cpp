/*
 * Turns a value into an index and switches a list of objects so that only the chosen one is
 * active. Init resolves the slash paths and parses the expression; Refresh then passes the value
 * through IndexOf to Select. Items and OffItems are matched by position, so their order must
 * agree.
 */
#include "Scripts/UI/Nimbra/NimbraRadio.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/SceneObject.h"

namespace Nimbra {

namespace {

// A path that finds nothing still takes a slot, so later indices keep matching their paths.
std::vector<Host::Ref<Host::SceneObject>> Resolve(Host::SceneObject& object,
                                                  const std::vector<std::string>& paths)
{
    std::vector<Host::Ref<Host::SceneObject>> out;
    for (const std::string& path : paths)
        out.emplace_back(object.Find(path));
    return out;
}

}  // namespace

NimbraRadio::NimbraRadio(const NimbraRadio& other)
    : Cloneable(other), SelectExpr(other.SelectExpr), ItemPaths(other.ItemPaths),
      OffItemPaths(other.OffItemPaths)
{
    // References are copied only when no paths are given; otherwise the copy would hold the
    // original's objects until Init ran.
    if (ItemPaths.empty())
        Items = other.Items;
    if (OffItemPaths.empty())
        OffItems = other.OffItems;
}

void NimbraRadio::Init()
{
    if (!ItemPaths.empty())
        Items = Resolve(Owner(), ItemPaths);
    if (!OffItemPaths.empty())
        OffItems = Resolve(Owner(), OffItemPaths);
    mSelectExpr = ParseField("SelectExpr", SelectExpr);
}

void NimbraRadio::Refresh()
{
    if (mSelectExpr)
        Select(IndexOf(Evaluate(mSelectExpr)));
}

int32_t NimbraRadio::IndexOf(const NimbraValue& value) const
{
    if (const int32_t* i = value.Get<int32_t>())
        return *i;
    if (const float* f = value.Get<float>())
        return OstrelLib::LMath::Round(*f);
    if (const std::string* text = value.Text())
        return FindIndex(*text);
    if (const bool* b = value.Get<bool>())
        return *b ? 1 : 0;
    if (const NimbraEnum* e = value.Get<NimbraEnum>())
        return FindIndex(e->Name);
    // 64-bit integers and doubles also end here.
    return -1;
}

// Names win over numbers: with an item named "2" at position 0, the text "2" gives 0.
int32_t NimbraRadio::FindIndex(std::string_view text) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (const Host::SceneObject* item = Items[i].Get();
            item != nullptr && OstrelLib::LExtenstion::EqualsIgnoreCase(item->Name(), text))
            return static_cast<int32_t>(i);
    return OstrelLib::LExtenstion::ToIntSafe(text, -1);
}

void NimbraRadio::Select(int32_t index)
{
    // An index outside the list, such as -1, turns the items off and their off-items on.
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const bool on = static_cast<int32_t>(i) == index;
        if (Host::SceneObject* item = Items[i].Get())
            item->SetActive(on);
        if (i < OffItems.size())
            if (Host::SceneObject* off = OffItems[i].Get())
                off->SetActive(!on);
    }
}

}  // namespace Nimbra
