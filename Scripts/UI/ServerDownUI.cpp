/*
 * Shows a maintenance notice with a countdown. Show adds the layer and passes the info string to
 * Init, which splits it into end time, text id and link and publishes the fixed values. OnUpdate
 * then refreshes the remaining time and marks the end once, while the two button handlers open the
 * link or close the layer and log in again.
 */
#include "Scripts/UI/ServerDownUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/PlatformSdk.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Keeps empty parts and returns at least one part, even for an empty string, so Init may read
// parts[0] unchecked. For example, "100||x" gives "100", "" and "x".
std::vector<std::string> SplitBar(const std::string& info)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = info.find('|', start);
        parts.push_back(info.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// The whole text must be a number that fits: "12x", " 12", "+12", an empty text and an overflowing
// value all give nothing, whereas "-5" is accepted.
std::optional<int32_t> ParseWholeInt(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

ServerDownUI* ServerDownUI::Show(const std::string& info)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return nullptr;
    ServerDownUI* layer = manager->AddLayer<ServerDownUI>(kDepth, "ServerDown");
    layer->Init(info);
    return layer;
}

void ServerDownUI::Init(const std::string& info)
{
    // 1.
    const std::vector<std::string> parts = SplitBar(info);
    const std::optional<int32_t> end = ParseWholeInt(parts[0]);
    // If the end cannot be read, the countdown runs for an hour from now: at game second 1000 it
    // ends at 4600.
    mEndTS = end.value_or(OstrelLib::LDateTime::Now() + OstrelLib::LDateTime::SecondsInHour);
    const std::string textId = parts.size() > 1 && !parts[1].empty() ? parts[1] : "ServerDownDesc";
    mLink = parts.size() > 2 ? parts[2] : std::string();
    mDone = false;
    // 2.
    Nimbra::NimbraDatayard* root = NimbraRoot();
    // The end, the link and mDone are already set at this point. Without a root mDatayard stays
    // empty, and OnUpdate does nothing.
    if (root == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
    mDatayard = &node;
    // This is a second fallback: the id was given, but it may have no text, and the default
    // description is used then.
    std::string desc = SystemTextOrEmpty(textId);
    if (desc.empty())
        desc = SystemTextOrEmpty("ServerDownDesc");
    node.Set("ServerDownDesc", desc);
    node.Set("OnClickLink", NimbraValue::Function([this] { OnClickLink(); }));
    node.Set("OnClickReconnect", NimbraValue::Function([this] { OnClickReconnect(); }));
    node.Set("hasLink", Host::UrlOpener::IsAbsolute(mLink));
    node.Set("done", false);
}

void ServerDownUI::OnUpdate()
{
    // 3.
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || IsClosing())
        return;
    // Clamped so that the time does not go negative after the end: with the end at 1000, second
    // 990 gives 10 and second 1005 gives 0.
    const int32_t remaining = std::max(0, mEndTS - OstrelLib::LDateTime::Now());
    TorkaString* strings = String();
    const std::string remain = strings != nullptr ? strings->RemainTimeStr(remaining, true) : std::string();
    const auto param = OstrelLib::LStringParam::Create("RemainTime", remain);
    node->Set("Remain", SystemTextOrEmpty("EstimatedTime", &param));
    // The remaining time stays 0 on later updates, so mDone makes sure "done" is published once
    // and not on each of them.
    if (remaining == 0 && !mDone) {
        mDone = true;
        node->Set("done", true);
    }
}

void ServerDownUI::OnClickLink()
{
    ClientSettings::OpenURL(mLink);
}

void ServerDownUI::OnClickReconnect()
{
    // 4.
    Close(false);
    if (TorkaSession* session = Session())
        session->StartLogin(true);
}

}  // namespace Torka
