/*
 * Lists the templates that a battle can need and loads them with two nested coroutines. The
 * constructor builds the list from the map, the fixed ids and the players' decks, so the decks
 * must be set by then. Preload hands a copy of the list to LoadRoutine, which waits for one
 * TickLoading per bunch and reports progress in between.
 */
#include "Scripts/BattleRender/Preloader.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

const std::array<std::string, 4> Preloader::DefaultUnitIds = {"US_Base", "US_Side", "GE_Base", "GE_Side"};

Preloader::Preloader(BattleMachine& bm, int32_t mapIndex, int32_t mapVariation)
{
    ListTemplates(bm, mapIndex, mapVariation);
}

void Preloader::ListTemplates(BattleMachine& bm, int32_t mapIndex, int32_t mapVariation)
{
    const SceneData* scene = RenderServices::Scene();
    // Without a registered scene a default SceneData supplies the path, so the map's template
    // comes first in the list either way.
    mTemplates.push_back(scene != nullptr ? scene->GetMapTemplatePath(mapIndex, mapVariation)
                                          : SceneData{}.GetMapTemplatePath(mapIndex, mapVariation));
    IdSet ids;
    // Variation 0 uses the plain ids, while variation 2 asks for "US_Base_2" and so on.
    for (const std::string& id : DefaultUnitIds)
        ids.insert(mapVariation == 0 ? id : id + "_" + std::to_string(mapVariation));
    for (const auto& player : bm.Players()) {
        const auto& deck = player->DeckData();
        if (!deck)
            continue;
        for (const auto& card : deck->Cards)
            if (card)
                UnitSpawnParam(card->unit).GetUnitIds(ids);
        for (const auto& skill : deck->Skills) {
            if (!skill)
                continue;
            // Only these four kinds carry unit ids in value3; other skills add nothing to the
            // list.
            switch (skill->skillType) {
            case CmdrSkillType::deployUnit:
            case CmdrSkillType::deployUnitAuto:
            case CmdrSkillType::deployUnitAdd:
            case CmdrSkillType::deployUnitDeath:
                UnitSpawnParam(skill->value3).GetUnitIds(ids);
                break;
            default:
                break;
            }
        }
    }
    const auto& gameData = GetGameData();
    for (const std::string& id : ids) {
        if (id.empty() || !gameData)
            continue;
        // An id without a render row is left out quietly and does not stop the listing.
        const auto row = gameData->UnitRenderData.find(id);
        if (row == gameData->UnitRenderData.end() || !row->second)
            continue;
        mTemplates.push_back("CH/" + row->second->asset);
    }
}

void Preloader::Preload(Host::Component* host, std::function<void(float)> onProgress,
                        std::function<void()> onComplete)
{
    mRoutine.Start(host, LoadRoutine(mTemplates, std::move(onProgress), std::move(onComplete)));
}

// The parameters are taken by value because they must live in the coroutine's frame after Preload
// has returned. TickLoading can take a reference, since this frame stays suspended, with the
// vector in it, until that routine ends.
Host::Routine Preloader::LoadRoutine(std::vector<std::string> templates,
                                     std::function<void(float)> onProgress, std::function<void()> onComplete)
{
    const auto count = static_cast<int32_t>(templates.size());
    int32_t index = 0;
    while (index < count) {
        if (onProgress)
            onProgress(static_cast<float>(index) / static_cast<float>(count));
        // Five templates load as 2, 2 and 1, with progress 0, 0.4, 0.8 and then 1. An empty list
        // skips the loop but still reports 1 and completes.
        const int32_t bunch = std::min(2, count - index);
        co_yield TickLoading(templates, index, bunch);
        index += bunch;
    }
    if (onProgress)
        onProgress(1.0f);
    co_yield Host::Wait::Seconds(0.1f);
    if (onComplete)
        onComplete();
}

Host::Routine Preloader::TickLoading(const std::vector<std::string>& templates, int32_t index, int32_t bunch)
{
    using Load = OstrelLib::Engine::LAssetBundle::AsyncOperation<Host::SceneObject>;
    std::vector<Load> requests;
    std::vector<std::string> paths;
    for (int32_t i = 0; i < bunch; ++i) {
        paths.push_back(templates[static_cast<std::size_t>(index + i)]);
        // All loads of the bunch are started before the first wait, so they overlap.
        requests.push_back(OstrelLib::Engine::LAssetBundle::LoadAsync<Host::SceneObject>(paths.back()));
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Load& request = requests[i];
        while (!request.isDone())
            co_yield request;
        Host::SceneObject* tmpl = request.asset();
        ObjectPool* pool = RenderServices::Pool();
        // A template that failed to load is passed over, and the rest still load.
        if (tmpl == nullptr || pool == nullptr)
            continue;
        pool->AddObjInPool(paths[i], tmpl);
        // The instance is held by a Ref and fetched again after the suspension, because it may be
        // gone by then.
        Host::Ref<Host::SceneObject> instance = pool->AcquireObject(paths[i], nullptr);
        co_yield nullptr;
        if (Host::SceneObject* obj = instance.Get())
            pool->ReleaseObject(obj);
    }
}

}  // namespace Torka
