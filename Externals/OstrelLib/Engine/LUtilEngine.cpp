/*
 * Builds clones through a chain of overloads: the path versions load a template, hand it to the
 * first overload to clone as a root, and then attach or place the copy. A template that fails to
 * load passes through the chain as a null result, so callers must test for it. The remaining
 * functions list the visible roots and drive a tween through one round trip.
 */
#include "Externals/OstrelLib/Engine/LUtilEngine.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"

namespace OstrelLib::LUtil {

Host::SceneObject* Instantiate(const Host::SceneObject& original)
{
    return &Host::World::Current().GetScene().Instantiate(original, nullptr);
}

Host::SceneObject* Instantiate(std::string_view resourcePath)
{
    const Host::SceneObject* original = Engine::LAssetBundle::Load<Host::SceneObject>(resourcePath);
    return original != nullptr ? Instantiate(*original) : nullptr;
}

Host::SceneObject* Instantiate(std::string_view resourcePath, Host::Transform* parent)
{
    Host::SceneObject* copy = Instantiate(resourcePath);
    if (copy != nullptr && parent != nullptr)
        copy->SetParent(&parent->Owner(), false);
    return copy;
}

Host::SceneObject* Instantiate(std::string_view resourcePath, Host::Transform* parent, Host::Vector3 position,
                               Host::Quaternion rotation)
{
    Host::SceneObject* copy = Instantiate(resourcePath);
    if (copy == nullptr)
        return nullptr;
    // For a copy without a parent this pose is final. Under a parent it is written again as a
    // local pose: position (1, 0, 0) below an unrotated, unscaled parent at (10, 0, 0) ends at
    // (11, 0, 0) in the world.
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(rotation);
    if (parent != nullptr) {
        copy->SetParent(&parent->Owner(), false);
        copy->GetTransform().SetLocalPosition(position);
        copy->GetTransform().SetLocalRotation(rotation);
    }
    return copy;
}

std::vector<Host::SceneObject*> GetRootObjects()
{
    std::vector<Host::SceneObject*> roots;
    for (Host::SceneObject* root : Host::World::Current().GetScene().Roots())
        if (!root->Hidden())
            roots.push_back(root);
    return roots;
}

// One closure serves both ends and tells them apart by the tween's factor: above 0 is the far end,
// 0 is the start. It holds the tween by address and is installed before play begins.
void PingPongTweenOnce(Host::Tween& tweener, std::function<void()> onMiddelFinished,
                       std::function<void()> onFinish)
{
    Host::Tween* tween = &tweener;
    tweener.SetOnFinished(
        [tween, onMiddelFinished = std::move(onMiddelFinished), onFinish = std::move(onFinish)] {
            if (tween->TweenFactor() > 0) {
                // The tween is turned round before the callback runs, so whatever the callback
                // does to the tween is not overwritten here.
                tween->PlayReverse();
                if (onMiddelFinished)
                    onMiddelFinished();
            } else {
                tween->SetEnabled(false);
                if (onFinish)
                    onFinish();
            }
        });
    tweener.PlayForward();
}

}  // namespace OstrelLib::LUtil
