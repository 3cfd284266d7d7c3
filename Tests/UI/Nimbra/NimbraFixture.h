// A binding tree in a world of its own: the root over an empty string table (or one the test fills),
// a screen node under it, a label-like test widget that records each refresh, and the error log lines.
#pragma once

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LStringTable.h"
#include "Host/Scene.h"
#include "Host/World.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace NimbraTest {

using namespace Nimbra;

// Shows the display form of its value (none included) and counts its refreshes in a shared log.
class TestLabel : public Host::Cloneable<TestLabel, NimbraWidget>
{
public:
    std::string TextExpr;
    std::string Text;
    int32_t Refreshes = 0;
    std::vector<std::string>* Log = nullptr;

    void Refresh() override
    {
        ++Refreshes;
        if (Log != nullptr)
            Log->push_back(Owner().Name());
        Text = NimbraExpr::ToDisplayString(Evaluate(mTextExpr));
    }

protected:
    void Init() override { mTextExpr = ParseField("TextExpr", TextExpr); }

private:
    NimbraExpr mTextExpr;
};

class NimbraFixture : public ::testing::Test
{
protected:
    NimbraFixture()
    {
        mLogToken = OstrelLib::LDebug::AddLogCallback(
            [this](OstrelLib::LDebug::LogLevel level, const std::string& m) {
                if (level == OstrelLib::LDebug::LogLevel::Error)
                    errors.push_back(m);
            });
        context = std::make_shared<NimbraContext>();
        table = std::make_shared<OstrelLib::LStringTable>(
            std::make_shared<OstrelLib::LStringTable::Dictionary>());
        root = &scene.CreateObject("UIRoot").AddComponent<NimbraDatayard>();
        root->InitRoot(context, std::make_shared<NimbraModel::StringTableDatayard>(context, [this] {
                           return std::shared_ptr<const OstrelLib::LStringTable>(table);
                       }));
    }
    ~NimbraFixture() override { OstrelLib::LDebug::RemoveLogCallback(mLogToken); }

    // A child object with a test label bound to `text`.
    TestLabel& AddLabel(Host::SceneObject& parent, const std::string& name, const std::string& text)
    {
        TestLabel& label = scene.CreateObject(name, &parent).AddComponent<TestLabel>();
        label.TextExpr = text;
        label.Log = &refreshLog;
        return label;
    }
    void SetTexts(std::initializer_list<std::pair<const std::string, std::string>> texts)
    {
        auto dictionary = std::make_shared<OstrelLib::LStringTable::Dictionary>();
        for (const auto& [id, text] : texts)
            dictionary->insert({id, text});
        table->SetData(std::move(dictionary));
    }
    void Frame() { world.Frame(1.0f / 60); }

    Host::World world;
    Host::Scene& scene = world.GetScene();
    std::shared_ptr<NimbraContext> context;
    std::shared_ptr<OstrelLib::LStringTable> table;
    NimbraDatayard* root = nullptr;
    std::vector<std::string> refreshLog;
    std::vector<std::string> errors;

private:
    OstrelLib::LDebug::CallbackToken mLogToken = 0;
};

}  // namespace NimbraTest
