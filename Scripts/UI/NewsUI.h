// The news list: the data sheet's news entries whose publication time has come, in the player's language
// where a translation exists, newest first, each with its date in the language's short date form and an
// optional web link. Opening it records when the news was last seen, which the lobby's news badge reads.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Component.h"
#include "Host/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib {
struct LCulture;
}  // namespace OstrelLib

namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

struct NewsData;

// One entry of the list: the component on a grid item, publishing the entry on the item's own node.
class NewsItemUnit : public Host::Cloneable<NewsItemUnit>
{
public:
    NewsItemUnit() = default;
    NewsItemUnit(const NewsItemUnit& other) : Cloneable(other) {}

    // Finds the item's binding node on its own object.
    void Init();
    // Publishes "Title", "Date", "NewsImage", "Body", "hasLink" and "OnClickLink" of the entry.
    void UpdateDatayard(std::shared_ptr<const NewsData> news, const OstrelLib::LCulture& specificCulture);
    // Opens the entry's link when it is a web address; anything else is logged and opens nothing.
    void OnClickLink();

    // "yyyy-M-d" (exactly three numbers, a valid calendar date) in the culture's short date form; empty
    // for anything else.
    static std::string ShortDate(std::string_view date, const OstrelLib::LCulture& culture);
    // "newImage_" and the number in at least two digits.
    static std::string ImageName(int32_t imgNum);
    // Every space of the body replaced by a no-break space (U+00A0).
    static std::string NoBreakBody(std::string_view body);
    // True for an absolute http or https address: the only links and pictures the news and the content
    // introduction open or load.
    static bool IsWebAddress(std::string_view url);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<const NewsData>& News() const { return mNewsItem; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<const NewsData> mNewsItem;
};

class NewsUI : public Host::Cloneable<NewsUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(NewsUI)
    static constexpr const char* GridName = "NewsGrid";
    // The vertical gap between two entries.
    static constexpr int32_t mMargin = 25;

    NewsUI() = default;
    NewsUI(const NewsUI& other) : Cloneable(other) {}

    // Opens the list under dataParent (the binding root when null) and fills it.
    void Init(Nimbra::NimbraDatayard* dataParent);
    // Rebuilds the entries, stores the time seen and refreshes the lobby's badges; the entries are laid
    // out after this frame.
    void Refresh();
    // The culture of the active language's dates (en-US for a language without one of its own).
    static const OstrelLib::LCulture& GetSpecificCulture();
    // The culture of a language code's dates ("KOR": ko-KR, ...; en-US for any other code).
    static const OstrelLib::LCulture& GetSpecificCulture(std::string_view langCode);
    // Each child of the grid in order from y = 0 down, its "Background" sprite's height and mMargin apart.
    void Reposition();
    void Close(bool immediate) override;

    // The entries shown, in the list's order: English rows whose time has come, each replaced by its
    // translation into the active language when there is one, highest idx first.
    static std::vector<std::shared_ptr<const NewsData>> ShownNews();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Nimbra::NimbraGrid* Grid() const { return mGrid.Get(); }
    int32_t UnitCount() const { return mUnitCount; }
    std::vector<NewsItemUnit*> Units() const;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Nimbra::NimbraGrid> mGrid;
    int32_t mUnitCount = 0;
    int32_t mUnitTextureLoaded = 0;
    OstrelLib::Engine::LRoutine mRepositionRoutine;
};

}  // namespace Torka
