/*
 * Turns the news rows of the game data into grid entries and opens an entry's link when it is
 * clicked. NewsUI::Init binds the node and the grid, then Refresh takes the rows from ShownNews,
 * gives each a grid item with a NewsItemUnit and lets that unit publish its texts on the item's
 * own node. The layout comes last: Reposition runs from a deferred call, because it walks the
 * grid's children and the replaced ones must be gone by then. Init has to come before Refresh,
 * which returns at once when no grid was found.
 */
#include "Scripts/UI/NewsUI.h"

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/Analytics.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/UIHighlight.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

std::string NewsLowerCase(std::string_view text)
{
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
    // byte of non-ASCII text can be.
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string NewsUpperCase(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// A whole part of a date: decimal digits only, within int range.
std::optional<int32_t> NewsDatePart(std::string_view text)
{
    // The digit test turns away a minus sign, which from_chars would accept, while from_chars
    // itself reports the overflow: "08" gives 8, "2147483648" gives nothing.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool NewsIsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; ShortDate tests it before it calls. February
// 2024 gives 29, since 2024 divides by 4 and not by 100, and February 1900 gives 28.
int32_t NewsDaysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && NewsIsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

// ---- One entry

void NewsItemUnit::Init()
{
    // Has to run before UpdateDatayard, which publishes nothing while the node is unset.
    mDatayard = GetComponent<Nimbra::NimbraDatayard>();
}

void NewsItemUnit::UpdateDatayard(std::shared_ptr<const NewsData> news,
                                  const OstrelLib::LCulture& specificCulture)
{
    // Stored before the checks because OnClickLink reads it later. With a null entry the keys
    // published earlier stay as they were.
    mNewsItem = std::move(news);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mNewsItem == nullptr)
        return;
    // The callable holds a Ref and not the bare pointer, so a click that comes after the unit is
    // gone finds null and does nothing.
    Host::Ref<NewsItemUnit> self = this;
    node->Set("OnClickLink", NimbraValue::Function([self] {
                  if (NewsItemUnit* unit = self.Get())
                      unit->OnClickLink();
              }));
    node->Set("Title", mNewsItem->title);
    node->Set("Date", ShortDate(mNewsItem->date, specificCulture));
    node->Set("NewsImage", ImageName(mNewsItem->imgNum));
    node->Set("Body", NoBreakBody(mNewsItem->body));
    node->Set("hasLink", IsWebAddress(mNewsItem->link));
    node->ReservePropagate(true);
}

void NewsItemUnit::OnClickLink()
{
    if (mNewsItem == nullptr)
        return;
    // The published "hasLink" only informs the screen, so the address is tested again here before
    // anything is opened.
    if (!IsWebAddress(mNewsItem->link)) {
        // Data-sheet text: only a web address is opened, and the text itself is not logged.
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                               "News: entry " + std::to_string(mNewsItem->idx) +
                                   " has no web link to open; nothing opened");
        return;
    }
    ClientSettings::OpenURL(mNewsItem->link);
}

std::string NewsItemUnit::ShortDate(std::string_view date, const OstrelLib::LCulture& culture)
{
    std::optional<int32_t> parts[3];
    std::size_t count = 0;
    // Cuts at each dash: "2024-2-9" fills 2024, 2 and 9, finds no further dash and stops. A third
    // dash leads to a fourth round, where the full array ends the parse with an empty date before
    // anything is written past its end.
    while (true) {
        const std::size_t dash = date.find('-');
        if (count == 3)
            return {};
        parts[count++] = NewsDatePart(date.substr(0, dash));
        if (dash == std::string_view::npos)
            break;
        date.remove_prefix(dash + 1);
    }
    if (count != 3 || !parts[0] || !parts[1] || !parts[2])
        return {};
    const int32_t year = *parts[0];
    const int32_t month = *parts[1];
    const int32_t day = *parts[2];
    // Numbers that name no day of the calendar show no date either.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > NewsDaysInMonth(year, month))
        return {};
    return culture.FormatShortDate(year, month, day);
}

std::string NewsItemUnit::ImageName(int32_t imgNum)
{
    // Widened to 64 bits before the sign is turned, since the lowest int32_t has no positive
    // counterpart in 32 bits. The sign is added back after the padding: 7 gives "newImage_07", -3
    // gives "newImage_-03" and 123 stays "newImage_123".
    std::string digits = std::to_string(imgNum < 0 ? -static_cast<int64_t>(imgNum) : int64_t{imgNum});
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    return std::string("newImage_") + (imgNum < 0 ? "-" : "") + digits;
}

std::string NewsItemUnit::NoBreakBody(std::string_view body)
{
    std::string out;
    out.reserve(body.size());
    // Going byte by byte is enough for UTF-8, where the byte of a space never occurs inside a
    // longer character. Each replaced space takes two bytes, so the result may outgrow the
    // reserved size.
    for (const char c : body) {
        if (c == ' ')
            out += "\xC2\xA0";
        else
            out += c;
    }
    return out;
}

bool NewsItemUnit::IsWebAddress(std::string_view url)
{
    const std::optional<std::string> scheme = Host::UrlOpener::Scheme(url);
    return scheme && (*scheme == "http" || *scheme == "https");
}

// ---- The list

void NewsUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    // 1.
    Host::Analytics::LogScreen("News", std::nullopt);
    mUnitCount = 0;
    mUnitTextureLoaded = 0;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    mGrid = Nimbra::NimbraDatayardExt::FindGrid(node, GridName);
    Refresh();
}

void NewsUI::Close(bool immediate)
{
    // Stopped first, so that no pending layout call runs on a layer that is closing.
    mRepositionRoutine.Stop();
    LUILayerBase::Close(immediate);
}

std::vector<std::shared_ptr<const NewsData>> NewsUI::ShownNews()
{
    std::vector<std::shared_ptr<const NewsData>> shown;
    const auto& data = GetGameData();
    if (data == nullptr)
        return shown;
    // 2.1 The English rows whose time has come, by idx (the first row of an idx holds it).
    const int32_t now = OstrelLib::LDateTime::Now();
    tsl::ordered_map<int32_t, std::shared_ptr<const NewsData>> base;
    for (const auto& row : data->NewsData)
        if (row != nullptr && NewsLowerCase(row->lang) == "eng" && now >= row->showTS)
            base.emplace(row->idx, row);
    // 2.2 A translation replaces its English twin and never adds an entry.
    const TorkaString* strings = String();
    if (strings != nullptr && NewsLowerCase(strings->LangCode()) != "eng") {
        const std::string code = strings->NewsLangCode();
        for (const auto& row : data->NewsData) {
            if (row == nullptr || NewsLowerCase(row->lang) != code)
                continue;
            // Publication time was settled by the English row; the showTS of the translation is
            // not tested. With English rows 3 and 5 and translated rows 5 and 7, the list ends up
            // as translated 5, then English 3, and 7 is dropped.
            if (auto found = base.find(row->idx); found != base.end())
                found.value() = row;
        }
    }
    // 2.3
    for (const auto& [idx, row] : base)
        shown.push_back(row);
    std::ranges::stable_sort(shown, [](const auto& a, const auto& b) { return a->idx > b->idx; });
    return shown;
}

void NewsUI::Refresh()
{
    Nimbra::NimbraGrid* grid = mGrid.Get();
    if (grid == nullptr)
        return;
    grid->ClearItems();
    // 2.1 to 2.3 (an empty list leaves the grid empty).
    const std::vector<std::shared_ptr<const NewsData>> shown = ShownNews();
    // Counts the entries to show, including one for which the grid gives no item, so it can exceed
    // the size of Units().
    mUnitCount = static_cast<int32_t>(shown.size());
    const OstrelLib::LCulture& culture = GetSpecificCulture();
    for (const auto& news : shown) {
        Nimbra::NimbraDatayard* item = grid->AddItem();
        if (item == nullptr)
            continue;
        Host::SceneObject& object = item->Owner();
        // An item whose template already carries the unit keeps it; adding one regardless would
        // leave two on the same object.
        NewsItemUnit* unit = object.GetComponent<NewsItemUnit>();
        if (unit == nullptr)
            unit = &object.AddComponent<NewsItemUnit>();
        unit->Init();
        unit->UpdateDatayard(news, culture);
    }
    // 2.4 The old items leave at the end of this frame: the new ones are laid out in the next.
    Host::Ref<NewsUI> self = this;
    // The layer may be closed or destroyed before the call comes, hence the Ref and the test of
    // IsClosing.
    mRepositionRoutine.PostCall(this, [self] {
        if (NewsUI* news = self.Get(); news != nullptr && !news->IsClosing())
            news->Reposition();
    });
    if (const auto& local = GetLocalData()) {
        // Stored even when the list is empty, and before the highlight refresh below, so that the
        // badges are worked out from the new time. Without a grid Refresh has already returned and
        // the time stays as it was.
        local->NewsShownTS = OstrelLib::LDateTime::Now();
        local->Save();
    }
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (UIHighlight* highlight = lobby->GetUIHighlight())
            highlight->Refresh();
}

const OstrelLib::LCulture& NewsUI::GetSpecificCulture()
{
    const TorkaString* strings = String();
    return GetSpecificCulture(strings != nullptr ? strings->LangCode() : std::string_view());
}

const OstrelLib::LCulture& NewsUI::GetSpecificCulture(std::string_view langCode)
{
    static constexpr std::pair<std::string_view, std::string_view> cultures[] = {
        {"ENG", "en-US"},   {"FRA", "fr-FR"}, {"DEU", "de-DE"}, {"CHN_T", "zh-HK"},
        {"CHN_S", "zh-CN"}, {"JPN", "ja-JP"}, {"RUS", "ru-RU"}, {"KOR", "ko-KR"},
        {"ITA", "it-IT"},   {"PRT", "pt-PT"}, {"ESP", "es-ES"},
    };
    // Raised to upper case to match the table, so "kor" and "KOR" both give ko-KR. The empty code
    // passed when no strings are loaded matches no row and ends at en-US.
    const std::string code = NewsUpperCase(langCode);
    for (const auto& [lang, culture] : cultures)
        if (lang == code)
            return OstrelLib::LCulture::Get(culture);
    return OstrelLib::LCulture::Get("en-US");
}

void NewsUI::Reposition()
{
    Nimbra::NimbraGrid* grid = mGrid.Get();
    if (grid == nullptr)
        return;
    Host::Transform& tm = grid->GetTransform();
    // Only y changes, and it runs downwards: with backgrounds 120 and 80 high and the margin of
    // 25, the children land at 0 and -145, and a third at -250. A child without the sprite counts
    // as height 0 and takes up just the margin.
    float y = 0;
    for (int32_t i = 0; i < tm.ChildCount(); ++i) {
        Host::Transform& child = tm.GetChild(i);
        Host::Vector3 position = child.LocalPosition();
        position.y = y;
        child.SetLocalPosition(position);
        const Host::SceneObject* background = child.Owner().Find("Background");
        const Host::Sprite* sprite =
            background != nullptr ? background->GetComponent<Host::Sprite>() : nullptr;
        y -= (sprite != nullptr ? sprite->Height : 0.0f) + static_cast<float>(mMargin);
    }
}

std::vector<NewsItemUnit*> NewsUI::Units() const
{
    std::vector<NewsItemUnit*> units;
    if (const Nimbra::NimbraGrid* grid = mGrid.Get())
        for (const auto& item : grid->AddedItems())
            if (Nimbra::NimbraDatayard* node = item.Get())
                if (auto* unit = node->Owner().GetComponent<NewsItemUnit>())
                    units.push_back(unit);
    return units;
}

}  // namespace Torka
