// The lobby's badge recount over a full account: the project's tables and badge rows, a US faction of
// 300 cards (every tenth new, every fifth one short of an upgrade), 100 unread mails, every achievement
// completed and not rewarded, and attendance day, bingo and line rewards all waiting. One iteration is
// UIHighlight::Refresh: every row counted, merged and its four values stored on a linked binding node.
// Goal: within 1 ms (a sixteenth of the 16.7 ms frame in which a tab change refreshes).
#include "Bench/BenchData.h"

#include "Host/Scene.h"
#include "Host/World.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/UIHighlight.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Torka;

constexpr int32_t kCards = 300;
constexpr int32_t kMails = 100;

std::shared_ptr<Account> FullAccount(const TorkaGameData& data)
{
    auto account = std::make_shared<Account>();
    account->MailBox = std::make_shared<MailBox>();
    auto us = std::make_shared<AccountFaction>();
    us->Faction = Faction::US;
    us->ArenaNum = ArenaType::arena_3;
    us->ActiveSkillSlotCount = 2;
    int32_t n = 0;
    for (const auto& [id, card] : data.BattleDatasheet->CardData) {
        if (n >= kCards)
            break;
        CardInvenInfo info(1 + n % 5, n % 5 == 0 ? 1 : 500);
        info.IsNewCard = n % 10 == 0;
        us->CardInven[id] = info.ToUInt();
        ++n;
    }
    for (; n < kCards; ++n)
        us->CardInven["BenchCard" + std::to_string(n)] = CardInvenInfo(1, 1).ToUInt();
    account->Factions[Faction::US] = us;
    for (int32_t id = 1; id <= kMails; ++id) {
        MailItem mail;
        mail.Id = id;
        mail.Faction = id % 3 == 0 ? Faction::GE : id % 3 == 1 ? Faction::US : Faction::none;
        account->MailBox->Items[id] = mail;
    }
    account->Achievements2.emplace();
    for (const auto& row : data.AchievementData)
        if (row != nullptr)
            (*account->Achievements2)[row->id] = 3;  // three steps done, none rewarded
    account->Attendance = std::make_shared<Attendance>();
    Attendance& attendance = *account->Attendance;
    if (!data.AttendanceDayRewardData.empty())
        attendance.IdDay = data.AttendanceDayRewardData.front()->attendanceId;
    if (!data.AttendanceLineRewardData.empty())
        attendance.IdBingo = data.AttendanceLineRewardData.front()->attendanceId;
    attendance.AttendCount = 30;
    attendance.BingoToken = 10;
    attendance.CompletedLineCount = 12;
    return account;
}

struct Badges
{
    Host::World world;
    std::unique_ptr<UIHighlight> highlight;
    std::shared_ptr<AccountFaction> us;

    Badges()
    {
        auto data = SimulatorRun::LoadGameData(Bench::DataDir());
        if (data == nullptr || data->UIHighlightData.empty())
            throw std::runtime_error("the project's tables have no badge rows");
        SetGameData(data);
        auto account = FullAccount(*data);
        us = account->Factions[Faction::US];
        SetAccount(account);
        SetLocalData(std::make_shared<LocalData>());

        Host::Scene& scene = world.GetScene();
        auto context = std::make_shared<Nimbra::NimbraContext>();
        auto table = std::make_shared<const OstrelLib::LStringTable>(
            std::make_shared<OstrelLib::LStringTable::Dictionary>());
        auto& root = scene.CreateObject("UIRoot").AddComponent<Nimbra::NimbraDatayard>();
        root.InitRoot(context, std::make_shared<Nimbra::NimbraModel::StringTableDatayard>(context, table));
        Nimbra::NimbraDatayard& lobby =
            Nimbra::NimbraDatayard::Install(scene.CreateObject("Lobby", &root.Owner()), &root);
        highlight = std::make_unique<UIHighlight>(&lobby);
        UIHighlight::LobbySources sources;
        sources.CurrentFactData = [this] { return us; };
        highlight->SetSources(sources);
    }
};

void BM_UIHighlightRefreshFullAccount(benchmark::State& state)
{
    Badges badges;
    for (auto _ : state)
        badges.highlight->Refresh();
    int32_t total = 0;
    for (const auto& [path, item] : badges.highlight->CollectedCounts())
        total += item.Count;
    state.counters["paths"] = static_cast<double>(badges.highlight->CollectedCounts().size());
    state.counters["counted"] = static_cast<double>(total);
}
BENCHMARK(BM_UIHighlightRefreshFullAccount)->Unit(benchmark::kMicrosecond);

}  // namespace
