// The content introduction: a paged picture carousel that the lobby's pop-up queue opens for the contents
// its introduction rules chose. The pages of the lobby's faction come first; a picture given as a web
// address is downloaded in place of the named one; pressing a page opens its link and closes the popup.
// Opening records the day under the first content's id, which the introduction rules read.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}  // namespace Host

namespace OstrelLib::Engine {
class LSwipeFrame;
}  // namespace OstrelLib::Engine

namespace Nimbra {
class NimbraDatayard;
}  // namespace Nimbra

namespace Torka {

struct ContentIntroduceData;

class IntroducePopupUI : public Host::Cloneable<IntroducePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(IntroducePopupUI)
    static constexpr const char* TemplateName = "IntroducePopup";
    static constexpr int32_t LayerDepth = 2000;
    static constexpr const char* PageTemplate = "Widgets/IntroducePopupImage";
    static constexpr const char* IndicatorGrid = "IntroduceIndicator";
    static constexpr float SlideSec = 0.3f;
    // A downloaded picture is at most this large, and decodes to at most MaxPicturePixels pixels.
    static constexpr std::size_t MaxPictureBytes = std::size_t{4} << 20;
    static constexpr int64_t MaxPicturePixels = int64_t{4096} * 4096;

    IntroducePopupUI() = default;
    IntroducePopupUI(const IntroducePopupUI& other) : Cloneable(other) {}

    // Opens the pages of the contents (not empty) under datayard; onFinish runs once, when the popup
    // closes.
    void Init(Nimbra::NimbraDatayard* datayard,
              std::vector<std::shared_ptr<ContentIntroduceData>> contentIntoduceDatas,
              std::function<void()> onFinish);
    // Ignored while the popup is already closing; else closes it and then runs onFinish.
    void Close(bool immediate) override;

    // The contents whose picture names the faction ("_US") first, each group in its given order.
    static std::vector<std::shared_ptr<ContentIntroduceData>>
    SortByFaction(std::vector<std::shared_ptr<ContentIntroduceData>> contents,
                  const std::string& factionName);
    // Slides to page k and publishes its title and the indicators; nothing for a page that is not there.
    void ChangePage(int32_t k);
    // The page's press: opens its link when it is a web address, then closes the popup.
    void OnClick();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t PageNum() const { return mPageNum; }
    const std::vector<std::shared_ptr<ContentIntroduceData>>& Contents() const
    {
        return mContentIntroduceDatas;
    }
    Nimbra::NimbraDatayard* Indicator(int32_t page) const;
    OstrelLib::Engine::LSwipeFrame* SwipeFrame() const { return mSwipeFrame.Get(); }
    // Picture downloads started and not yet ended.
    int32_t LoadingCount() const { return mLoading; }

private:
    void InitContentPage();
    void StartImageLoading(Host::SceneObject& page, const std::string& url);
    Host::Routine LoadPicture(Host::Ref<Host::SceneObject> page, std::string url);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::vector<std::shared_ptr<ContentIntroduceData>> mContentIntroduceDatas;
    std::function<void()> mOnFinish;
    Host::Ref<OstrelLib::Engine::LSwipeFrame> mSwipeFrame;
    int32_t mPageNum = 0;
    std::map<int32_t, Host::Ref<Nimbra::NimbraDatayard>> mIndicators;
    int32_t mLoading = 0;
};

}  // namespace Torka
