/*
 * Checks that preferences written to a JSON file survive reopening, failed writes and damaged
 * content. Each test works in its own temporary folder and reads results back through a second
 * store or straight from the file, so it sees what reached the disk and not what a store holds in
 * memory. The fault tests also count the library's warnings, which a small collector gathers while
 * it is in scope. The last test covers the application's home folder, from which the preference
 * file and data folder get their paths.
 */
#include "Host/PreferenceStore.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/Application.h"
#include "Host/DataFolder.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Collects the base library's warnings while it lives.
class WarningLog
{
public:
    // The callback holds this object's address, so the log must stay where it was built. The list
    // is declared before the token and therefore exists before the first warning can arrive; the
    // destructor unregisters before the list goes.
    WarningLog()
        : mToken(OstrelLib::LDebug::AddLogCallback(
              [this](OstrelLib::LDebug::LogLevel level, const std::string& m) {
                  if (level == OstrelLib::LDebug::LogLevel::Warning)
                      lines.push_back(m);
              }))
    {
    }
    ~WarningLog() { OstrelLib::LDebug::RemoveLogCallback(mToken); }
    std::vector<std::string> lines;

private:
    OstrelLib::LDebug::CallbackToken mToken;
};

TEST(PreferenceStore, ValuesSurviveReopening)
{
    OstrelTest::TempFolder home;
    const fs::path file = home.Path() / "prefs.json";
    {
        Host::PreferenceStore store(file);
        EXPECT_TRUE(store.SetString("a", "1"));
        EXPECT_TRUE(store.SetString("b", "two\nlines"));
        // Replaces the value but keeps the key's place, so "a" still comes before "b" in the file.
        EXPECT_TRUE(store.SetString("a", "3"));
    }
    // One compact JSON object of texts, keys in the order first set.
    EXPECT_EQ(Host::ReadWholeFile(file), R"({"a":"3","b":"two\nlines"})");
    Host::PreferenceStore again(file);
    EXPECT_EQ(again.GetString("a"), "3");
    EXPECT_EQ(again.GetString("b"), "two\nlines");
    EXPECT_FALSE(again.HasKey("c"));
    EXPECT_EQ(again.GetString("c", "none"), "none");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// A write that cannot complete (here the temporary file's name is taken by a folder, which stops even a
// privileged user, as a read-only folder stops others) leaves the old file as it was.
TEST(PreferenceStore, FailedWriteKeepsOldFileWithOneWarning)
{
    OstrelTest::TempFolder home;
    const fs::path file = home.Path() / "prefs.json";
    Host::PreferenceStore store(file);
    ASSERT_TRUE(store.SetString("k", "old"));
    const std::string before = *Host::ReadWholeFile(file);
    fs::create_directory(file.string() + ".tmp");

    // Created only after the setup, so the single warning counted is the failed write's.
    WarningLog log;
    EXPECT_FALSE(store.SetString("k", "new"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    EXPECT_EQ(*Host::ReadWholeFile(file), before);
    // A new store reads the file again and shows that the old value is still what is on disk.
    EXPECT_EQ(Host::PreferenceStore(file).GetString("k"), "old");
}

TEST(PreferenceStore, CorruptFileReadsEmptyAndIsKeptAside)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* fault;  // what the warning names
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"k\": \"v\"", "malformed JSON"},
        {"not an object", "[1, 2]", "$: expected an object"},
        {"a value that is no text", "{\"a\": \"1\", \"k\": 5}", "$.k: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OstrelTest::TempFolder home;
        const fs::path file = home.Path() / "prefs.json";
        ASSERT_TRUE(Host::AtomicWriteFile(file, c.text));
        // Must exist before the store is built, since the file is read, and the warning given,
        // during construction.
        WarningLog log;
        Host::PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("k"));
        // In the third case "a" holds a valid text, yet it is dropped too: one bad value rejects
        // the whole file.
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.fault), std::string::npos) << log.lines[0];
        EXPECT_EQ(Host::ReadWholeFile(file.string() + ".corrupt"), c.text);
        // A second corrupt file does not replace the first one kept aside.
        ASSERT_TRUE(Host::AtomicWriteFile(file, c.text));
        Host::PreferenceStore second(file);
        EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1"));
    }
}

TEST(Application, HomeFolderHoldsPreferencesAndDataFolder)
{
    OstrelTest::TempFolder home;
    Host::Application::SetHomeFolder(home.Path());
    EXPECT_EQ(Host::Application::Preferences().File(), home.Path() / "prefs.json");
    EXPECT_EQ(Host::Application::PersistentDataPath(), home.Path() / "data");
    EXPECT_TRUE(fs::is_directory(home.Path() / "data"));
    // The home folder is static state, so it is reset before the temporary folder is removed at
    // the end of the test.
    Host::Application::Reset();
}

}  // namespace
