// The Android bridge: LAndroidOstrelLib binds to the support class com.quorvane.ostrellib.OstrelLib once
// and forwards static calls to it; LAndroidOstrelLib2 asks the activity's configuration for the locale;
// AndroidObjectExt calls methods of Android objects. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Externals/OstrelLib/LErrors.h"
#include "Host/Platform.h"

namespace OstrelLib::Engine {

class LAndroidOstrelLib
{
public:
    LAndroidOstrelLib() = delete;

    static constexpr std::string_view SupportClass = "com.quorvane.ostrellib.OstrelLib";

    // Once per process: off Android an InvalidOperationError "This is not a Android"; a failure on the
    // Android side leaves it uninitialised, so a later call tries again.
    static void Init();
    static bool IsInitialized() { return bInitialized; }

    // Before a successful Init each fails with "LAndroidOstrelLib is not initialized." and calls nothing.
    static void CallStatic(std::string_view method, const std::vector<Host::AndroidValue>& args = {});
    template <class T>
    static T CallStatic(std::string_view method, const std::vector<Host::AndroidValue>& args = {})
    {
        const Host::AndroidValue result = Call(method, args);
        if (const T* value = std::get_if<T>(&result))
            return *value;
        throw InvalidCastError("LAndroidOstrelLib." + std::string(method) + " gave a result of another type");
    }

    static std::string GetLocale() { return CallStatic<std::string>("getLocale"); }
    static std::string GetCountryCode() { return CallStatic<std::string>("getCountryCode"); }
    static std::string GetFilesDir() { return CallStatic<std::string>("getFilesDir"); }
    static std::string GetObbDir() { return CallStatic<std::string>("getObbDir"); }
    static bool NeedPermissionToReadObb() { return CallStatic<bool>("needPermissionToReadObb"); }
    static bool HasNavBar() { return CallStatic<bool>("hasNavBar"); }
    static void RequestPermissionToReadObb() { CallStatic("requestPermissionToReadObb"); }
    static void CopyToClipboard(const std::string& text) { CallStatic("copyToClipboard", {text}); }

    // Forgets the binding (a new process, for tests).
    static void Reset();

private:
    static Host::AndroidValue Call(std::string_view method, const std::vector<Host::AndroidValue>& args);

    static inline bool bInitialized = false;
    static inline Host::AndroidObject mOstrelLibClass;
};

class LAndroidOstrelLib2
{
public:
    LAndroidOstrelLib2() = delete;

    // The first locale of the configuration's locale list, or, when that walk fails, the configuration's
    // single locale.
    static std::string GetCountryCode() { return LocaleText("getCountry"); }
    static std::string GetLanguage() { return LocaleText("getLanguage"); }
    static void Reset() { mPlayerActivity = {}; }

private:
    // Taken on first use; off Android an InvalidOperationError "This is not a Android".
    static const Host::AndroidObject& PlayerActivity();
    static std::string LocaleText(std::string_view method);

    static inline Host::AndroidObject mPlayerActivity;
};

namespace AndroidObjectExt {
// The Android object that the instance method returns (none for a result that is no object).
Host::AndroidObject CallObj(const Host::AndroidObject& object, std::string_view methodName,
                            const std::vector<Host::AndroidValue>& args = {});
}  // namespace AndroidObjectExt

}  // namespace OstrelLib::Engine
