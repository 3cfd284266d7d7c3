// The kinds of the social page's sub-tabs and their common base. A tab is a plain object kept by the page
// for the whole life of the lobby; the page tells it when it is entered and left, of account updates,
// language changes and resets.
#pragma once

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class SocialUI;

// The template keys use the names ("Corps.Button." + name); the values are shared with the tabs.
enum class SocialTabType : int32_t
{
    none = 0,
    friend_ = 1,
    searchCorps = 2,
    corps = 3,
    generateCorps = 4,
    Count = 5,
};

// "none", "friend", "searchCorps", "corps", "generateCorps"; empty for any other value.
std::string SocialTabTypeName(SocialTabType type);

class SocialTab
{
public:
    SocialTab() = default;
    SocialTab(const SocialTab&) = delete;
    SocialTab& operator=(const SocialTab&) = delete;
    virtual ~SocialTab() = default;

    virtual SocialTabType Type() const = 0;
    // Once, right after creation, with the page and the page's binding node.
    virtual void Init(SocialUI& /*socialUI*/, Nimbra::NimbraDatayard* /*datayard*/) {}
    // Forgets per-account state (account reset, corps change).
    virtual void Reset() {}
    virtual void LocalizeDynamic() {}
    // The tab became (stopped being) the visible sub-tab.
    virtual void OnEnterTab() {}
    virtual void OnLeaveTab() {}
    virtual void OnAccountUpdated() {}
};

}  // namespace Torka
