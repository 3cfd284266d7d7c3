/*
 * Shows introduction pictures as swipeable pages and keeps page, title and indicators in step.
 * Init binds the layer, drops null contents, sorts the rest and builds the pages before it shows
 * page 0. A page's number is its position in mContentIntroduceDatas, and the same number keys
 * mIndicators. A swipe, an indicator press and the opening all go through ChangePage, which moves
 * mPageNum. Web pictures load in coroutines beside this, each filling in its page when it is done.
 * Close hands control back through mOnFinish.
 */
#include "Scripts/UI/IntroducePopupUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/AssetTypes.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/WebRequest.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/NewsUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"

#include <algorithm>
#include <utility>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

void IntroduceLog(const std::string& text)
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning, "IntroducePopupUI: " + text);
}

}  // namespace

// ---- Opening and closing

void IntroducePopupUI::Init(Nimbra::NimbraDatayard* datayard,
                            std::vector<std::shared_ptr<ContentIntroduceData>> contentIntoduceDatas,
                            std::function<void()> onFinish)
{
    // 7.
    mIndicators.clear();
    mOnFinish = std::move(onFinish);
    // ChangePage plays its sound only when the page differs from mPageNum, so starting at 0 keeps
    // the opening silent.
    mPageNum = 0;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "Click", *this, &IntroducePopupUI::OnClick);
    const std::vector<OstrelLib::Engine::LSwipeFrame*> frames =
        Owner().GetComponentsInChildren<OstrelLib::Engine::LSwipeFrame>(true);
    // The frame is optional: without one the pages go under the layer's own transform and
    // ChangePage skips the slide.
    mSwipeFrame = frames.empty() ? nullptr : frames.front();
    if (OstrelLib::Engine::LSwipeFrame* frame = mSwipeFrame.Get()) {
        const OstrelLib::Engine::LUILayerManager* manager = Manager();
        // The callback is kept by the frame after Init returns, so it holds a Ref and ignores
        // pages reported while the popup is closing.
        Host::Ref<IntroducePopupUI> self = this;
        frame->Init(manager != nullptr ? manager->UICamera() : nullptr, [self](int32_t page) {
            if (IntroducePopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                popup->ChangePage(page);
        });
    }
    // InitContentPage and ChangePage dereference entries without a null check, so nulls must go
    // before the list is stored.
    std::erase(contentIntoduceDatas, nullptr);
    mContentIntroduceDatas =
        SortByFaction(std::move(contentIntoduceDatas), LobbyUtil::FactionName(LobbyUtil::LobbyFaction()));
    InitContentPage();
    ChangePage(0);
    // front() below needs an entry; an empty list leaves the popup open with no day recorded.
    if (mContentIntroduceDatas.empty())
        return;
    if (const auto& local = GetLocalData()) {
        // The list is already sorted here, so the day goes under the page shown first, which need
        // not be the first content the caller passed.
        local->ContentIntroduceDate[mContentIntroduceDatas.front()->id] = OstrelLib::LDateTime::DateNum();
        local->Save();
    }
}

void IntroducePopupUI::Close(bool immediate)
{
    // 13. A second close (the back key during the fade) does nothing, so onFinish runs once.
    if (IsClosing())
        return;
    LUILayerBase::Close(immediate);
    // The exchange empties the member before the call, so a callback that comes back into this
    // popup finds nothing left to run.
    if (std::function<void()> onFinish = std::exchange(mOnFinish, {}))
        onFinish();
}

// ---- Pages

std::vector<std::shared_ptr<ContentIntroduceData>>
IntroducePopupUI::SortByFaction(std::vector<std::shared_ptr<ContentIntroduceData>> contents,
                                const std::string& factionName)
{
    // 8.
    const std::string mark = "_" + factionName;
    // With faction "US", the pictures a_EU, b_US, c_EU, d_US come out as b_US, d_US, a_EU, c_EU. A
    // plain std::partition would not keep the order inside each group.
    std::stable_partition(contents.begin(), contents.end(), [&mark](const auto& content) {
        return content != nullptr && content->image.find(mark) != std::string::npos;
    });
    return contents;
}

void IntroducePopupUI::InitContentPage()
{
    // 9.
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    OstrelLib::Engine::LSwipeFrame* frame = mSwipeFrame.Get();
    Nimbra::NimbraGrid* indicators =
        node != nullptr ? Nimbra::NimbraDatayardExt::FindGrid(*node, IndicatorGrid) : nullptr;
    Host::Ref<IntroducePopupUI> self = this;
    for (std::size_t i = 0; i < mContentIntroduceDatas.size(); ++i) {
        // Captured by value below, so each indicator keeps its own page number after the loop has
        // moved on.
        const auto k = static_cast<int32_t>(i);
        const ContentIntroduceData& content = *mContentIntroduceDatas[i];
        Host::SceneObject* page = OstrelLib::LUtil::Instantiate(
            PageTemplate, frame != nullptr ? frame->ContainerTm() : &Owner().GetTransform());
        if (page != nullptr && node != nullptr) {
            Nimbra::NimbraDatayard& pageNode = Nimbra::NimbraDatayard::Install(*page, node);
            pageNode.Set("Image", content.image);
            pageNode.ReservePropagate(true);
            if (frame != nullptr) {
                frame->AttachDragSource(*page);
                frame->AddPage(*page);
            }
        }
        if (Nimbra::NimbraDatayard* indicator = indicators != nullptr ? indicators->AddItem() : nullptr) {
            indicator->Set("IsOn", false);
            indicator->Set("OnClickIndicator", NimbraValue::Function([self, k] {
                               if (IntroducePopupUI* popup = self.Get();
                                   popup != nullptr && !popup->IsClosing())
                                   popup->ChangePage(k);
                           }));
            indicator->ReservePropagate(true);
            mIndicators[k] = indicator;
        }
        // This is only a prefix test: a name such as "http_banner" also passes and is then turned
        // away with a log line in StartImageLoading.
        if (page != nullptr && content.image.starts_with("http"))
            StartImageLoading(*page, content.image);
    }
    if (indicators != nullptr)
        indicators->Reposition();
    if (node != nullptr) {
        node->Set("PageCount", static_cast<int32_t>(mContentIntroduceDatas.size()));
        node->ReservePropagate(true);
    }
    LobbyUtil::PlayUISound("boxAppearElite");
}

void IntroducePopupUI::ChangePage(int32_t k)
{
    // 10.
    if (k < 0 || k >= static_cast<int32_t>(mContentIntroduceDatas.size()))
        return;
    if (OstrelLib::Engine::LSwipeFrame* frame = mSwipeFrame.Get())
        frame->SlideToPage(k, SlideSec);
    const std::string& stringId = mContentIntroduceDatas[static_cast<std::size_t>(k)]->stringId;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // The title text of the id ("System.Text." and the id); the id itself without one.
        node->Set("Title",
                  stringId.empty() ? std::string() : TextOrFallback("System.Text." + stringId, stringId));
        node->ReservePropagate(true);
    }
    for (const auto& [page, indicator] : mIndicators)
        if (Nimbra::NimbraDatayard* on = indicator.Get()) {
            on->Set("IsOn", page == k);
            on->ReservePropagate(true);
        }
    // Compared before mPageNum is updated: going from page 0 to 1 plays the sound, choosing page 1
    // again does not.
    if (k != mPageNum)
        PlayUISound1();
    mPageNum = k;
}

Nimbra::NimbraDatayard* IntroducePopupUI::Indicator(int32_t page) const
{
    // Uses find rather than operator[], so asking for an unknown page adds no empty entry to the
    // map.
    const auto found = mIndicators.find(page);
    return found != mIndicators.end() ? found->second.Get() : nullptr;
}

void IntroducePopupUI::OnClick()
{
    // 12.
    if (IsClosing())
        return;
    // With an empty list mPageNum is still 0 and 0 < 0 fails, so the press just closes the popup.
    if (mPageNum >= 0 && mPageNum < static_cast<int32_t>(mContentIntroduceDatas.size())) {
        const ContentIntroduceData& content = *mContentIntroduceDatas[static_cast<std::size_t>(mPageNum)];
        if (NewsItemUnit::IsWebAddress(content.click))
            ClientSettings::OpenURL(content.click);
        else if (!content.click.empty())
            IntroduceLog("the link of content " + std::to_string(content.id) +
                         " is no web address; nothing opened");
    }
    OnBackButton();
}

// ---- Pictures from the web

void IntroducePopupUI::StartImageLoading(Host::SceneObject& page, const std::string& url)
{
    // Pictures come from the data sheets: only an absolute http or https address is requested.
    if (!NewsItemUnit::IsWebAddress(url)) {
        IntroduceLog("the picture \"" + url + "\" is no web address; the named picture stays");
        return;
    }
    StartRoutine(LoadPicture(&page, url));
}

// Both arguments are taken by value because the coroutine runs on after StartImageLoading has
// returned; the Ref lets it notice a page destroyed during the download.
Host::Routine IntroducePopupUI::LoadPicture(Host::Ref<Host::SceneObject> page, std::string url)
{
    // 11.
    auto request = std::make_unique<Host::WebRequest>("GET", url);
    request->SetMaxBody(MaxPictureBytes);
    ++mLoading;
    request->Send();
    // The wait condition only borrows the request; the unique_ptr in the coroutine frame keeps it
    // alive across the yield.
    Host::WebRequest* raw = request.get();
    co_yield Host::Wait::Until([raw] { return raw->IsDone(); });
    // Counted down ahead of the checks, so failed and undecodable downloads leave LoadingCount
    // too.
    --mLoading;
    if (raw->Result() != Host::WebResult::Success) {
        IntroduceLog("the picture " + url + " was not loaded: " + raw->Error());
        co_return;
    }
    std::shared_ptr<Host::Texture> texture;
    try {
        // The pixel limit is separate from the byte limit because a small PNG can unpack to a huge
        // picture: 4096 * 4096 allows 16,777,216 pixels, whatever the body's size.
        texture = std::make_shared<Host::Texture>(Host::DecodePng(raw->Body(), url, MaxPicturePixels));
    } catch (const OstrelLib::FormatError& e) {
        IntroduceLog(std::string("the picture was skipped: ") + e.what());
        co_return;
    }
    Host::SceneObject* object = page.Get();
    if (object == nullptr)
        co_return;
    const std::vector<Host::UIImage*> images = object->GetComponentsInChildren<Host::UIImage>(true);
    if (!images.empty())
        images.front()->Picture = std::move(texture);
}

}  // namespace Torka
