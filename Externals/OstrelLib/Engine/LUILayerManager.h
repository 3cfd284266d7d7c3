// The stack of UI layers: the normal stack (each new layer above the one below; a full-screen layer hides
// what it covers) under "Layers" of the UI root, and the other layers at depths their callers choose
// under "OtherLayers". It routes the back key to the top visible normal layer, closes groups of layers,
// fans re-localisation and account updates out, plays the three UI sounds through the installed handler,
// preloads templates and rebuilds the panels after a font texture changed. One per process: a
// component on the application's root object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Camera.h"
#include "Host/Component.h"
#include "Host/Routine.h"

namespace OstrelLib::Engine {

class IUISoundHandler
{
public:
    virtual ~IUISoundHandler() = default;
    virtual void PlaySound1() = 0;     // a normal button
    virtual void PlaySound2() = 0;     // back or close
    virtual void PlayBuzzSound() = 0;  // a refusal
};

class LUILayerManager : public Host::Cloneable<LUILayerManager>
{
public:
    LUILayerManager() = default;
    LUILayerManager(const LUILayerManager& other) : Cloneable(other) {}
    ~LUILayerManager() override;

    // Binds to the UI root object of that name: its first camera (inactive included), the template folder
    // (with a final "/"), the font notice and the two containers.
    void Init(std::string_view rootName, std::string_view templateFolder);

    // Opens a layer of type T on the normal stack from the template folder + name (T's name without "UI"
    // when empty). A missing template is an InvalidOperationError naming it.
    template <class T> T* AddLayer(std::string_view templateName = {})
    {
        T& layer = Open<T>(templateName);
        OpenNormal(layer);
        return &layer;
    }
    // Opens a layer of type T among the other layers at depth.
    template <class T> T* AddLayer(int32_t depth, std::string_view templateName)
    {
        T& layer = Open<T>(templateName);
        OpenOther(layer, depth);
        return &layer;
    }
    // The open layer of type T found first: other layers from the last opened, then the normal stack from
    // the top down.
    template <class T> T* GetLayer() const
    {
        for (auto it = mOtherLayers.rbegin(); it != mOtherLayers.rend(); ++it)
            if (T* t = dynamic_cast<T*>(it->Get()))
                return t;
        for (auto it = mNormalLayers.rbegin(); it != mNormalLayers.rend(); ++it)
            if (T* t = dynamic_cast<T*>(it->Get()))
                return t;
        return nullptr;
    }
    void RemoveLayer(const LUILayerBase& layer);
    void CloseOpenNormalLayers(const LUILayerBase* until, bool immediate);
    void CloseOpenOtherLayers(bool immediate);
    void OnBackButton();
    void SetDisableBackButton(bool disable);
    int32_t DisableBackButtonCount() const { return mDisableBackButton; }
    void SetBackButtonHandler(std::function<void()> handler) { mBackButtonHandler = std::move(handler); }
    void SetNormalLayerActive(bool active);
    void ApplyLocalization();
    void FireAccountUpdated();
    void SetUISoundHandler(std::shared_ptr<IUISoundHandler> handler) { mSoundHandler = std::move(handler); }
    void PlayUISound1();
    void PlayUISound2();
    void PlayBuzzSound();
    // Warms the asset store with the templates, `bunch` asynchronous loads at a time.
    static Host::Routine PreloadLayerTemplates(std::vector<std::string> paths, int32_t bunch);

    Host::Camera* UICamera() const { return mUICamera.Get(); }
    Host::Transform* RootTm() const { return TransformOf(mRootTm); }
    const std::string& TemplateFolder() const { return mTemplateFolder; }
    Host::Transform* NormalTm() const { return TransformOf(mNormalTm); }
    std::vector<LUILayerBase*> NormalLayers() const { return Live(mNormalLayers); }
    std::vector<LUILayerBase*> OtherLayers() const { return Live(mOtherLayers); }
    LUILayerBase* TopLayerInNormal() const
    {
        return mNormalLayers.empty() ? nullptr : mNormalLayers.back().Get();
    }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    template <class T> T& Open(std::string_view templateName)
    {
        std::string name(templateName);
        if (name.empty()) {
            name = std::string(T::LayerTypeName());
            if (name.size() >= 2 && name.ends_with("UI"))
                name.resize(name.size() - 2);
        }
        Host::SceneObject& object = Instantiate(name);
        return LExtenstionScene::GetOrAddComponent<T>(object);
    }
    Host::SceneObject& Instantiate(const std::string& name);
    void OpenNormal(LUILayerBase& layer);
    void OpenOther(LUILayerBase& layer, int32_t depth);
    static std::vector<LUILayerBase*> Live(const std::vector<Host::Ref<LUILayerBase>>& list);
    static Host::Transform* TransformOf(const Host::Ref<Host::SceneObject>& o)
    {
        return o ? &o.Get()->GetTransform() : nullptr;
    }

    std::vector<Host::Ref<LUILayerBase>> mNormalLayers;
    Host::Ref<Host::SceneObject> mNormalTm;
    std::vector<Host::Ref<LUILayerBase>> mOtherLayers;
    Host::Ref<Host::SceneObject> mOtherTm;
    Host::Ref<Host::Camera> mUICamera;
    std::string mTemplateFolder;
    Host::Ref<Host::SceneObject> mRootTm;
    int32_t mDisableBackButton = 0;
    std::shared_ptr<IUISoundHandler> mSoundHandler;
    bool mRebuildPanels = false;
    std::function<void()> mBackButtonHandler;
    uint64_t mFontToken = 0;
};

}  // namespace OstrelLib::Engine
