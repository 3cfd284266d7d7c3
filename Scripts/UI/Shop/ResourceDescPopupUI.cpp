/*
 * Looks up a resource's title, text, icon and size in a fixed table and publishes them to a node
 * for the template. Both init methods end in InitToken, which installs the node, stores the
 * resource and calls Refresh; Refresh reads only the stored values, so it can be repeated at any
 * time.
 */
#include "Scripts/UI/Shop/ResourceDescPopupUI.h"

#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

namespace {

constexpr int32_t kIconSize = 230;
constexpr int32_t kTokenIconSize = 180;

}  // namespace

ResourceDescPopupUI::ResourceDescPopupUI() = default;

ResourceDescPopupUI::ResourceDescPopupUI(const ResourceDescPopupUI& other) : Cloneable(other) {}

ResourceDescPopupUI::~ResourceDescPopupUI() = default;

ResourceDescPopupUI::Desc ResourceDescPopupUI::GetDesc(ResourceType resourceType, CollectTokenType tokenType)
{
    switch (resourceType) {
    case ResourceType::gem:
        return {"Shop.CategoryName.Gem", "", "gem_Fistful", kIconSize};
    case ResourceType::gold:
        return {"Shop.CategoryName.Gold", "", "gold_Fistful", kIconSize};
    case ResourceType::ticket:
        return {"Ace.Ticket.Title", "Ace.Ticket.Desc2", "Icon_AceTicket", kIconSize};
    case ResourceType::token:
        if (tokenType == CollectTokenType::WinterToken)
            return {"Event.Token.Title1", "Event.Token.Desc1", "Icon_EventChristmas_Reward", kTokenIconSize};
        break;
    default:
        break;
    }
    return {"", "", "", kIconSize};
}

void ResourceDescPopupUI::Init(Nimbra::NimbraDatayard* parent, ResourceType resourceType)
{
    // Passes no token type, so ResourceType::token opened this way gets the empty entry of
    // GetDesc; a token popup has to go through InitToken.
    InitToken(parent, resourceType, CollectTokenType::None);
}

void ResourceDescPopupUI::InitToken(Nimbra::NimbraDatayard* parent, ResourceType resourceType,
                                    CollectTokenType collectTokenType)
{
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<ResourceDescPopupUI> self = this;
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 if (ResourceDescPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    // Both fields have to be set before Refresh, which takes no arguments. If no node could be
    // installed, they keep their earlier values.
    mResourceType = resourceType;
    mTokenType = collectTokenType;
    Refresh();
}

void ResourceDescPopupUI::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const Desc desc = GetDesc(mResourceType, mTokenType);
    // An empty id skips the text lookup and is published as an empty string; gems, for example,
    // have a title but no description.
    node->Set("Title", desc.TitleId.empty() ? std::string() : TextOrId(desc.TitleId));
    node->Set("Desc", desc.DescId.empty() ? std::string() : TextOrId(desc.DescId));
    node->Set("Icon", desc.Icon);
    node->Set("Size", desc.Size);
}

}  // namespace Torka
