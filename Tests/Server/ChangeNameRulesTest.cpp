// "ChangeName" on the server's own rules and the project's tables (the price 100 gems, the forbidden word
// "badword"): the name rules checked again, the free first change, the price once Renamed is set, and
// each refusal with its code, changing nothing.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ChangeNameErrors.h"
#include "Scripts/Share/PacketConst.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

class ChangeNameRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "RENAMER001";
        account.UserName = "Old Name";
        account.TotalGem = 150;
    }
    static C_ChangeName Ask(const std::string& name, bool useGem)
    {
        C_ChangeName request;
        request.ChangeName = name;
        request.UseGem = useGem;
        return request;
    }
    Account account;
};

TEST_F(ChangeNameRulesTest, ARefusedNameGetsItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* name;
        std::string newName;
        bool renamed;
        bool useGem;
        int32_t gems;
        int32_t code;
    };
    const int32_t sameName = static_cast<int32_t>(E_ChangeName::SameName);
    const int32_t already = static_cast<int32_t>(E_ChangeName::AlreadyChanged);
    const int32_t notEnough = static_cast<int32_t>(E_ChangeName::NotEnoughGem);
    const int32_t badName = static_cast<int32_t>(PacketError::ServerError);
    const Case cases[] = {
        {"the unchanged name", "Old Name", false, false, 150, sameName},
        {"an empty name", "", false, false, 150, badName},
        {"one character", "A", false, false, 150, badName},
        {"16 characters", "ABCDEFGHIJKLMNOP", false, false, 150, badName},
        {"a leading space", " Abc", false, false, 150, badName},
        {"a trailing space", "Abc ", false, false, 150, badName},
        {"two spaces in a row", "Ab  cd", false, false, 150, badName},
        {"a forbidden word, any case", "the BadWord", false, false, 150, badName},
        {"a character a name may not hold", "Ab;cd", false, false, 150, badName},
        {"a line feed", "Ab\ncd", false, false, 150, badName},
        {"renamed without paying", "New Name", true, false, 150, already},
        {"renamed with too few gems", "New Name", true, true, 99, notEnough},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.SetAccountFlag(AccountFlag::Renamed, c.renamed);
        account.TotalGem = c.gems;
        const std::string before = OstrelLib::LJson::ToJson(account);
        try {
            LobbyRules::ChangeName(account, Ask(c.newName, c.useGem));
            ADD_FAILURE() << "not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            EXPECT_EQ(e.Code, c.code) << e.what();
        }
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    }
    EXPECT_EQ(sameName, 0);
    EXPECT_EQ(already, 1);
    EXPECT_EQ(notEnough, 2);
}

TEST_F(ChangeNameRulesTest, TheFirstChangeIsFreeAndEveryLaterOneCostsTheTablesPrice)
{
    struct Case
    {
        const char* name;
        std::string oldName;
        bool renamed;
        bool useGem;
        std::string newName;
        int32_t gemsAfter;
        bool renamedAfter;
    };
    const Case cases[] = {
        {"a first name: free, still unchanged", "", false, false, "First", 150, false},
        {"the first change: free, even when asked to pay", "Old Name", false, true, "Second", 150, true},
        {"a later change: 100 gems", "Old Name", true, true, "Third Name", 50, true},
        {"two characters", "Old Name", false, false, "Ab", 150, true},
        {"fifteen characters", "Old Name", false, false, "ABCDEFGHIJKLMNO", 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.UserName = c.oldName;
        account.SetAccountFlag(AccountFlag::Renamed, c.renamed);
        account.TotalGem = 150;
        const S_ChangeName reply = LobbyRules::ChangeName(account, Ask(c.newName, c.useGem));
        EXPECT_EQ(account.UserName, c.newName);
        EXPECT_EQ(account.TotalGem, c.gemsAfter);
        EXPECT_EQ(account.GetAccountFlag(AccountFlag::Renamed), c.renamedAfter);
        EXPECT_EQ(reply.ChangeName, c.newName);
        EXPECT_EQ(reply.TotalGem, c.gemsAfter);
        EXPECT_EQ(reply.AccountFlags & 1u, c.renamedAfter ? 1u : 0u) << "Renamed is bit 0";
    }
}

}  // namespace
}  // namespace TorkaServer
