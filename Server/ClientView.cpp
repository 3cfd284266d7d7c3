#include "Server/ClientView.h"

#include <string>

namespace TorkaServer::ClientView {

namespace {

// The bag key of the "RankingCommonData" table (its field name through the symbol map).
std::string RankingKey()
{
    const OstrelLib::LJsonWriter names(false, OstrelLib::LJson::SymbolMap());
    return std::string(names.MemberName("RankingCommonData"));
}

// The table as a client may see it, when that differs from the entry's text.
std::optional<std::string> BlankedRanking(const Torka::PropValue& entry)
{
    auto row = OstrelLib::LJson::FromJson<Torka::RankingCommonData>(entry.Json);
    if (!detail::WithholdOwn(row))
        return std::nullopt;
    return OstrelLib::LJson::ToJson(row);
}

}  // namespace

bool BagHoldsServerFields(const Torka::PropertyBag& bag)
{
    const auto found = bag.Bag.find(RankingKey());
    return found != bag.Bag.end() && BlankedRanking(found->second).has_value();
}

bool WithholdBag(Torka::PropertyBag& bag)
{
    const std::string key = RankingKey();
    const auto found = bag.Bag.find(key);
    if (found == bag.Bag.end())
        return false;
    std::optional<std::string> blanked = BlankedRanking(found->second);
    if (!blanked)
        return false;
    bag.Set(key, std::move(*blanked));
    return true;
}

}  // namespace TorkaServer::ClientView
