/*
 * Builds the root node of the binding tree and plays clips for its widgets. CreateNimbraRoot
 * stacks the sources from the inside out, and DataSheetParam walks the same stack back by casts to
 * reach the reference layer, so the two have to change together. PlayAnim starts from NimbraRoot()
 * and does nothing while that is null.
 */
#include "Scripts/System/TorkaNimbra.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/TorkaServices.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSlots.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

namespace Torka {

namespace {

// The data-sheet references over the string-table source, as one placeholder source that owns the
// chain (RefDataSheetParam holds its parent by pointer).
class DataSheetRefSource : public OstrelLib::IStringParam
{
public:
    // `strings` must not be null: it is dereferenced here, through mStrings because the parameter
    // has been moved from. mRef keeps the address of mStringParam, so an instance has to stay
    // where it was built.
    explicit DataSheetRefSource(std::shared_ptr<const Nimbra::NimbraModel::IDatayard> strings)
        : mStrings(std::move(strings)), mStringParam(*mStrings), mRef(&mStringParam)
    {
    }
    OstrelLib::LStringValue Get(std::string_view name) const override { return mRef.Get(name); }
    // The references' value index is set by whoever reads through the chain.
    RefDataSheetParam& Ref() const { return mRef; }

private:
    // Each of these members is built from the one above it and destroyed before it, so the order
    // of the declarations must stay.
    std::shared_ptr<const Nimbra::NimbraModel::IDatayard> mStrings;
    Nimbra::NimbraModel::DatayardStringParam mStringParam;
    // Mutable because DataSheetParam reaches the source through const pointers, yet its callers
    // set the value index.
    mutable RefDataSheetParam mRef;
};

}  // namespace

Nimbra::NimbraDatayard& TorkaNimbra::CreateNimbraRoot(Host::SceneObject& uiRoot)
{
    auto context = std::make_shared<Nimbra::NimbraContext>();
    auto strings =
        std::make_shared<Nimbra::NimbraModel::StringTableDatayard>(context, [] { return GetStringTable(); });
    auto references = std::make_shared<Nimbra::NimbraModel::StringParamDatayard>(
        std::make_shared<DataSheetRefSource>(std::move(strings)));
    auto& datayard = uiRoot.AddComponent<Nimbra::NimbraDatayard>();
    datayard.InitRoot(context, std::move(references));
    AddNimbraActions(datayard);
    return datayard;
}

RefDataSheetParam* TorkaNimbra::DataSheetParam(const Nimbra::NimbraDatayard& root)
{
    const auto& data = root.Data();
    const auto* references =
        data ? dynamic_cast<const Nimbra::NimbraModel::StringParamDatayard*>(data->StringParam().get())
             : nullptr;
    // The second cast tells this chain from a StringParamDatayard over some other source, which
    // gives null.
    const auto* source =
        references != nullptr ? dynamic_cast<const DataSheetRefSource*>(references->Source().get()) : nullptr;
    return source != nullptr ? &source->Ref() : nullptr;
}

void TorkaNimbra::AddNimbraActions(Nimbra::NimbraDatayard& datayard)
{
    datayard.Set("PlayAnim", Nimbra::NimbraValue::Function([](std::string clip, float speed, float delay) {
                     PlayAnim(clip, speed, delay);
                 }));
}

void TorkaNimbra::PlayAnim(const std::string& clip, float speed, float delay)
{
    Nimbra::NimbraDatayard* root = NimbraRoot();
    if (root == nullptr || !root->Context())
        return;
    // Read now and not in the delayed call: when the delay is over, another widget may be the
    // active one.
    Nimbra::NimbraWidget* widget = root->Context()->ActiveWidget();
    if (widget == nullptr || !widget->Owner().ActiveInHierarchy() ||
        widget->GetComponent<Host::ClipPlayer>() == nullptr)
        return;
    const Host::Ref<Nimbra::NimbraWidget> target(widget);
    // The widget may be gone when the call runs, so the lambda keeps a Ref and looks up the player
    // and the clip state again.
    OstrelLib::Engine::LExtenstionScene::DelayedCall(widget, delay, [target, clip, speed] {
        Nimbra::NimbraWidget* w = target.Get();
        Host::ClipPlayer* player = w != nullptr ? w->GetComponent<Host::ClipPlayer>() : nullptr;
        Host::ClipState* state = player != nullptr ? player->GetState(clip) : nullptr;
        if (state == nullptr)
            return;
        state->time = 0;
        player->Play(clip);
        if (speed != 0)
            state->speed = speed;
    });
}

// Here, not with the other slots: a reference to the binding root needs its class.
void SetNimbraRoot(Nimbra::NimbraDatayard* root)
{
    Locator::S().nimbraRoot = root;
}

}  // namespace Torka
