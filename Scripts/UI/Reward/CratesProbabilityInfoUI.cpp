/*
 * Shows the popup about crate probabilities and opens its web page. Init fills the labels and
 * binds the buttons; a click on the link has CratesInfoUrl build the address from the WebSiteHost
 * setting and the current language code. Both parts are checked before they are joined, and a
 * failed check gives a reason for the log instead of an address.
 */
#include "Scripts/UI/Reward/CratesProbabilityInfoUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/PlatformSdk.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <algorithm>
#include <string_view>

namespace Torka {

namespace {

// The DNS limits: 253 characters for a written name and 63 for one label.
constexpr size_t kMaxHostLength = 253;
constexpr size_t kMaxLabelLength = 63;
constexpr size_t kMaxLanguageLength = 8;

// Spelled out as ASCII ranges because std::isalnum depends on the locale and is undefined for
// negative char values.
bool IsAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A DNS host name: dot-separated labels of letters, digits and inner hyphens, nothing else (no port,
// user, path or blank), so the address cannot point anywhere but that host's root.
bool IsHostName(std::string_view host)
{
    if (host.empty() || host.size() > kMaxHostLength)
        return false;
    size_t start = 0;
    // The "<=" lets a trailing dot be seen: for "a." the second round starts at 2, the size, finds
    // an empty label and fails. For "a.b" the labels end at 1 and 3, and start becomes 4, which
    // ends the loop.
    while (start <= host.size()) {
        // Without a further dot find returns npos, which min cuts to the end of the name.
        const size_t end = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, end - start);
        // The empty test must come first, since front and back are undefined on an empty view.
        if (label.empty() || label.size() > kMaxLabelLength || label.front() == '-' || label.back() == '-')
            return false;
        if (!std::all_of(label.begin(), label.end(), [](char c) { return IsAsciiAlnum(c) || c == '-'; }))
            return false;
        start = end + 1;
    }
    return true;
}

// A language code of the string tables: 1 to 8 of A-Z and "_".
bool IsLanguageCode(std::string_view language)
{
    return !language.empty() && language.size() <= kMaxLanguageLength &&
           std::all_of(language.begin(), language.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
}

}  // namespace

CratesProbabilityInfoUI::CratesProbabilityInfoUI() = default;

CratesProbabilityInfoUI::CratesProbabilityInfoUI(const CratesProbabilityInfoUI& other) : Cloneable(other) {}

CratesProbabilityInfoUI::~CratesProbabilityInfoUI() = default;

void CratesProbabilityInfoUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    using Nimbra::NimbraValue;
    // Without a parent the popup's node hangs under the root node.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    node.Set("Close", NimbraValue::Function([this] { OnBackButton(); }));
    node.Set("TitleLabel", TextOrId("Shop.PopUp.CratesInfoTitle"));
    node.Set("DescriptionLabel", TextOrId("Shop.PopupText.CratesInfoDetail"));
    node.Set("OnClickLink", NimbraValue::Function([this] { OnClickLink(); }));
}

std::optional<std::string> CratesProbabilityInfoUI::CratesInfoUrl(const std::string& siteHost,
                                                                  const std::string& language,
                                                                  std::string* error)
{
    // Stores the reason if the caller asked for one and returns the empty result, so each check
    // below is a single return.
    const auto fail = [error](const char* why) {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    if (siteHost.empty())
        return fail("no web-site host is set (setting WebSiteHost)");
    if (!IsHostName(siteHost))
        return fail("the setting WebSiteHost is not a host name");
    if (!IsLanguageCode(language))
        return fail("the language code is not 1 to 8 of A-Z and _");
    // The language becomes the file name, "EN" giving "EN.html"; with neither dot nor slash
    // allowed in the code, it cannot change the path.
    return "https://" + siteHost + "/crates-info/" + language + ".html";
}

// The host is checked first, because the comparison below is built from it.
bool CratesProbabilityInfoUI::IsSiteAddress(const std::string& url, const std::string& siteHost,
                                            std::string* error)
{
    const auto fail = [error](const char* why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    if (siteHost.empty())
        return fail("no web-site host is set (setting WebSiteHost)");
    if (!IsHostName(siteHost))
        return fail("the setting WebSiteHost is not a host name");
    const std::string root = "https://" + siteHost;
    // A matching beginning is not enough, as a longer host name can start with the same text. The
    // address must end right after the host or go on with "/"; a port or a further label there is
    // refused. The comparison is case-sensitive.
    if (Host::UrlOpener::Scheme(url) != "https" || !url.starts_with(root) ||
        (url.size() > root.size() && url[root.size()] != '/'))
        return fail("the address is not an https address on the web-site host");
    return true;
}

void CratesProbabilityInfoUI::OnClickLink()
{
    PlayUISound2();
    TorkaString* strings = String();
    std::string error;
    // Without string tables the language is empty, which CratesInfoUrl refuses, so no page opens.
    const std::optional<std::string> url =
        CratesInfoUrl(ClientSettings::Current().WebSiteHost,
                      strings != nullptr ? strings->LangCode() : std::string(), &error);
    if (url)
        Host::UrlOpener::Open(*url, "https");
    else
        OstrelLib::LDebug::Warn("CratesProbabilityInfoUI: the crate-information page does not open: " +
                                error);
    // The popup closes whether or not the page could be opened; a failure shows up in the log
    // alone.
    Close(false);
}

}  // namespace Torka
