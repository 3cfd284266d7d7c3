// A fresh process for start-up tests: its own home folder, no services, no symbol map, no recorded
// platform calls; all put back at the end.
#pragma once

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/Application.h"
#include "Host/Input.h"
#include "Host/PlatformSdk.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/Torka.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {

class SystemFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clear();
        Host::Application::SetHomeFolder(home.Path());
        mLogToken = OstrelLib::LDebug::AddLogCallback(
            [this](OstrelLib::LDebug::LogLevel, const std::string& m) { logLines.push_back(m); });
    }
    void TearDown() override
    {
        OstrelLib::LDebug::RemoveLogCallback(mLogToken);
        Clear();
    }
    static void Clear()
    {
        Torka::ResetServices();
        Host::Application::Reset();
        Host::Input::Reset();
        Host::PlatformSdk::Reset();
        OstrelLib::Engine::LDevPanel::Reset();
        Torka::ClientBattleRoom::SetDebugLogObserver(nullptr);
        Torka::ClientSettings::SetCurrent({});
    }
    Host::PreferenceStore& Prefs() { return Host::Application::Preferences(); }

    OstrelTest::TempFolder home;
    std::vector<std::string> logLines;  // every base-library log line

private:
    OstrelLib::LDebug::CallbackToken mLogToken = 0;
};

}  // namespace TorkaTest
