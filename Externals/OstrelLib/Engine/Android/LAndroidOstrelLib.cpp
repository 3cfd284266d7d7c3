/*
 * Reaches Android classes through Host::AndroidBridge on two separate paths. LAndroidOstrelLib
 * needs Init before any forwarded call, and both CallStatic forms go through Call, which enforces
 * that. LAndroidOstrelLib2 does without Init: it fetches the activity on first use, keeps it until
 * Reset, and walks from it to the locale with CallObj.
 */
#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"

#include <exception>

namespace OstrelLib::Engine {

namespace {

constexpr const char* NotAndroid = "This is not a Android";

}  // namespace

void LAndroidOstrelLib::Init()
{
    if (bInitialized)
        return;
    if (!Host::AndroidBridge::IsAndroid())
        throw InvalidOperationError(NotAndroid);
    const Host::AndroidObject player = Host::AndroidBridge::FindClass(Host::AndroidBridge::PlayerClass);
    const Host::AndroidValue activity =
        Host::AndroidBridge::GetStatic(Host::AndroidBridge::PlayerClass, "currentActivity");
    mOstrelLibClass = Host::AndroidBridge::FindClass(SupportClass);
    Host::AndroidBridge::CallStatic(SupportClass, "init", {activity});
    Host::AndroidBridge::ReleaseClass(player);
    // Set last, so an exception from any bridge call above leaves the flag false and the next Init
    // starts over.
    bInitialized = true;
}

Host::AndroidValue LAndroidOstrelLib::Call(std::string_view method,
                                           const std::vector<Host::AndroidValue>& args)
{
    if (!bInitialized)
        throw InvalidOperationError("LAndroidOstrelLib is not initialized.");
    return Host::AndroidBridge::CallStatic(mOstrelLibClass.className, method, args);
}

void LAndroidOstrelLib::CallStatic(std::string_view method, const std::vector<Host::AndroidValue>& args)
{
    Call(method, args);
}

void LAndroidOstrelLib::Reset()
{
    bInitialized = false;
    mOstrelLibClass = {};
}

const Host::AndroidObject& LAndroidOstrelLib2::PlayerActivity()
{
    if (!mPlayerActivity) {
        if (!Host::AndroidBridge::IsAndroid())
            throw InvalidOperationError(NotAndroid);
        const Host::AndroidValue activity =
            Host::AndroidBridge::GetStatic(Host::AndroidBridge::PlayerClass, "currentActivity");
        // std::get throws when the field holds no object; the cache then stays empty and the next
        // call tries again.
        mPlayerActivity = std::get<Host::AndroidObject>(activity);
    }
    return mPlayerActivity;
}

std::string LAndroidOstrelLib2::LocaleText(std::string_view method)
{
    // This walk is outside the try, so a failure to get the resources or configuration reaches the
    // caller instead of falling back to the single locale.
    const Host::AndroidObject configuration = AndroidObjectExt::CallObj(
        AndroidObjectExt::CallObj(PlayerActivity(), "getResources"), "getConfiguration");
    Host::AndroidObject locale;
    try {
        locale =
            AndroidObjectExt::CallObj(AndroidObjectExt::CallObj(configuration, "getLocales"), "get", {0});
    } catch (const std::exception&) {
        // Older Android versions have no locale list: the configuration's one locale.
        locale = std::get<Host::AndroidObject>(Host::AndroidBridge::GetField(configuration, "locale"));
    }
    return std::get<std::string>(Host::AndroidBridge::CallObject(locale, method, {}));
}

Host::AndroidObject AndroidObjectExt::CallObj(const Host::AndroidObject& object, std::string_view methodName,
                                              const std::vector<Host::AndroidValue>& args)
{
    const Host::AndroidValue result = Host::AndroidBridge::CallObject(object, methodName, args);
    // A result of another type yields an empty object rather than an exception, so in a chain of
    // CallObj calls the next one receives that empty object.
    if (const auto* made = std::get_if<Host::AndroidObject>(&result))
        return *made;
    return {};
}

}  // namespace OstrelLib::Engine
