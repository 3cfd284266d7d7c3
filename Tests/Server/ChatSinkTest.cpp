// The team-chat client against the loopback team-chat endpoint, in process: the fields and parts it sends,
// in order, the answers it yields, its failures, and that its log never carries the bot token.
#include "Server/ChatSink.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LSlack.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using OstrelLib::LDebug;
using OstrelLib::LSlack;
using OstrelLib::LSlackError;

constexpr const char* kDefaultToken = "xoxb-default-7f3a91";
constexpr const char* kOwnToken = "xoxb-own-52c8d0";

// (name, value) of a form field, or (name, "<filename>:<bytes>") of a file part.
using SentField = std::pair<std::string, std::string>;

class ChatSinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogToken = LDebug::AddLogCallback([this](LDebug::LogLevel, const std::string& message) {
            std::lock_guard lock(mMutex);
            mLog.push_back(message);
        });
    }
    void TearDown() override
    {
        mSink.reset();
        LDebug::RemoveLogCallback(mLogToken);
        LSlack::Configure({});
        // Whatever a test did, the client's log never named a token.
        for (const std::string& line : mLog) {
            EXPECT_EQ(line.find(kDefaultToken), std::string::npos) << line;
            EXPECT_EQ(line.find(kOwnToken), std::string::npos) << line;
        }
    }

    // Starts a sink and points the client at it with the default token.
    void StartSink(bool refuse = false)
    {
        mSink = std::make_unique<TorkaServer::ChatSink>(refuse, [this](const std::string& line) {
            std::lock_guard lock(mMutex);
            mRecords.push_back(boost::json::parse(line).as_object());
        });
        mPort = mSink->Start(0);
        LSlack::Configure({"http://127.0.0.1:" + std::to_string(mPort) + "/", kDefaultToken});
    }

    std::vector<boost::json::object> Records()
    {
        std::lock_guard lock(mMutex);
        return mRecords;
    }

    // The fields ("fields") or parts ("parts") of a record.
    static std::vector<SentField> Sent(const boost::json::object& record, const char* kind)
    {
        std::vector<SentField> sent;
        if (!record.contains(kind))
            return sent;
        for (const auto& item : record.at(kind).as_array()) {
            const auto& field = item.as_object();
            const std::string name(field.at("name").as_string());
            if (field.contains("filename"))
                sent.emplace_back(name, std::string(field.at("filename").as_string()) + ":" +
                                            std::to_string(field.at("bytes").as_int64()));
            else
                sent.emplace_back(name, std::string(field.at("value").as_string()));
        }
        return sent;
    }

    std::unique_ptr<TorkaServer::ChatSink> mSink;
    int32_t mPort = 0;
    std::mutex mMutex;
    std::vector<boost::json::object> mRecords;
    std::vector<std::string> mLog;
    LDebug::CallbackToken mLogToken = 0;
};

TEST_F(ChatSinkTest, PostSendsTokenChannelTextThenTheGivenUserAndThread)
{
    StartSink();
    // Characters that a form must escape come back as they were.
    const std::string text = "a&b=c 100% + \"q\"\n예외 (1)";
    struct Row
    {
        std::string user, token, thread;
        std::vector<SentField> expected;
    };
    const std::vector<Row> rows = {
        {"", "", "", {{"token", kDefaultToken}, {"channel", "#robo_torka"}, {"text", text}}},
        {"RoBo",
         "",
         "",
         {{"token", kDefaultToken}, {"channel", "#robo_torka"}, {"text", text}, {"username", "RoBo"}}},
        {"",
         kOwnToken,
         "1700000000.000001",
         {{"token", kOwnToken},
          {"channel", "#robo_torka"},
          {"text", text},
          {"thread_ts", "1700000000.000001"}}},
        {"RoBo",
         "",
         "1.000002",
         {{"token", kDefaultToken},
          {"channel", "#robo_torka"},
          {"text", text},
          {"username", "RoBo"},
          {"thread_ts", "1.000002"}}},
    };
    for (const Row& row : rows)
        LSlack::Post("#robo_torka", text, row.user, row.token, row.thread).get();
    const auto records = Records();
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].at("path").as_string(), "/api/chat.postMessage");
        EXPECT_FALSE(records[i].contains("parts"));  // a URL-encoded form, not a multipart one
        EXPECT_EQ(Sent(records[i], "fields"), rows[i].expected);
    }
}

TEST_F(ChatSinkTest, PostAndResponseYieldsTheAnswerAndARefusalIsOkFalse)
{
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        mRecords.clear();
        StartSink(refuse);
        const OstrelLib::LSlackResponse response =
            LSlack::PostAndResponse("#robo_torka", "main post", "RoBo").get();
        EXPECT_EQ(response.StatusCode, 200);
        const auto answer = boost::json::parse(response.Body).as_object();
        const auto records = Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(Sent(records[0], "fields"), (std::vector<SentField>{{"token", kDefaultToken},
                                                                      {"channel", "#robo_torka"},
                                                                      {"text", "main post"},
                                                                      {"username", "RoBo"}}));
        EXPECT_EQ(answer.at("ok").as_bool(), !refuse);
        EXPECT_EQ(records[0].at("ok").as_bool(), !refuse);
        if (refuse) {
            EXPECT_EQ(answer.at("error").as_string(), "refused");
            EXPECT_FALSE(records[0].contains("ts"));
        } else {
            EXPECT_EQ(answer.at("ts"), records[0].at("ts"));
            EXPECT_EQ(answer.at("channel").as_string(), "#robo_torka");
        }
    }
    // Each answer of a sink names a message of its own.
    StartSink();
    const auto first = boost::json::parse(LSlack::PostAndResponse("#c", "1").get().Body).at("ts");
    const auto second = boost::json::parse(LSlack::PostAndResponse("#c", "2").get().Body).at("ts");
    EXPECT_NE(first, second);
}

TEST_F(ChatSinkTest, FileUploadSendsTheFileFirstByItsNameThenTokenChannelsTitleAndThread)
{
    StartSink();
    OstrelTest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "TempCaptured");
    const std::filesystem::path file = folder.Path() / "TempCaptured" / "1234567.png";
    std::string content(1000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    std::ofstream(file, std::ios::binary) << content;

    const auto plain = LSlack::FileUpload("#robo_torka", "예외 (1) : Capture", file.string()).get();
    const auto threaded =
        LSlack::FileUpload("#robo_torka", "예외 (1) : LayersStack", file.string(), kOwnToken, "17.000001")
            .get();
    EXPECT_EQ(plain.StatusCode, 200);
    EXPECT_TRUE(boost::json::parse(threaded.Body).at("ok").as_bool());
    EXPECT_EQ(boost::json::parse(threaded.Body).at("file").at("name").as_string(), "1234567.png");
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("path").as_string(), "/api/files.upload");
    EXPECT_EQ(Sent(records[0], "parts"), (std::vector<SentField>{{"file", "1234567.png:1000"},
                                                                 {"token", kDefaultToken},
                                                                 {"channels", "#robo_torka"},
                                                                 {"title", "예외 (1) : Capture"}}));
    EXPECT_EQ(Sent(records[1], "parts"), (std::vector<SentField>{{"file", "1234567.png:1000"},
                                                                 {"token", kOwnToken},
                                                                 {"channels", "#robo_torka"},
                                                                 {"title", "예외 (1) : LayersStack"},
                                                                 {"thread_ts", "17.000001"}}));
}

TEST_F(ChatSinkTest, AFailureEndsTheTaskWithoutRetry)
{
    OstrelTest::TempFolder folder;
    const std::string readable = (folder.Path() / "a.txt").string();
    std::ofstream(readable) << "text";

    // An endpoint that fails every request with HTTP 500 and counts them.
    httplib::Server failing;
    std::atomic<int> failingRequests{0};
    failing.Post(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++failingRequests;
        res.status = 500;
    });
    const int failingPort = failing.bind_to_any_port("127.0.0.1");
    ASSERT_GT(failingPort, 0);
    std::thread failingThread([&] { failing.listen_after_bind(); });
    // A port that nothing listens on: a sink's, after its stop.
    StartSink();
    const int closedPort = mPort;
    mSink->Stop();
    StartSink();
    const std::string sinkUrl = "http://127.0.0.1:" + std::to_string(mPort);

    using Operation = std::function<void()>;
    const Operation post = [] { LSlack::Post("#c", "t", "u", "", "1.1").get(); };
    const Operation postAndResponse = [] { LSlack::PostAndResponse("#c", "t", "", kOwnToken).get(); };
    const Operation upload = [&] { LSlack::FileUpload("#c", "t", readable).get(); };
    struct Row
    {
        std::string name;
        std::string baseUrl, defaultToken;
        Operation operation;
        int32_t status;       // the error's status code
        int failingRequests;  // requests the failing endpoint saw
        std::string reason;   // a part of the error's message
    };
    const std::vector<Row> rows = {
        {"refused post", "http://127.0.0.1:" + std::to_string(closedPort), kDefaultToken, post, 0, 0,
         "chat.postMessage"},
        {"refused upload", "http://127.0.0.1:" + std::to_string(closedPort), kDefaultToken, upload, 0, 0,
         "files.upload"},
        {"HTTP 500 post", "http://127.0.0.1:" + std::to_string(failingPort), kDefaultToken, post, 500, 1,
         "HTTP 500"},
        {"HTTP 500 post and response", "http://127.0.0.1:" + std::to_string(failingPort), kDefaultToken,
         postAndResponse, 500, 1, "HTTP 500"},
        {"HTTP 500 upload", "http://127.0.0.1:" + std::to_string(failingPort), kDefaultToken, upload, 500, 1,
         "HTTP 500"},
        {"missing file", sinkUrl, kDefaultToken,
         [&] { LSlack::FileUpload("#c", "t", (folder.Path() / "missing.png").string()).get(); }, 0, 0,
         "no such file"},
        {"folder as file", sinkUrl, kDefaultToken,
         [&] { LSlack::FileUpload("#c", "t", folder.Path().string()).get(); }, 0, 0, "not a file"},
        {"no base address", "", kDefaultToken, post, 0, 0, "no base address"},
        {"no bot token", sinkUrl, "", upload, 0, 0, "no bot token"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        failingRequests = 0;
        LSlack::Configure({row.baseUrl, row.defaultToken});
        try {
            row.operation();
            ADD_FAILURE() << "succeeded";
        } catch (const LSlackError& e) {
            EXPECT_EQ(e.StatusCode, row.status);
            EXPECT_NE(std::string(e.what()).find(row.reason), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find(kDefaultToken), std::string::npos);
            EXPECT_EQ(std::string(e.what()).find(kOwnToken), std::string::npos);
        }
        EXPECT_EQ(failingRequests.load(), row.failingRequests);
    }
    // The sink saw none of the requests that failed before sending.
    EXPECT_TRUE(Records().empty());
    // Each failure was logged, by its method and reason.
    EXPECT_GE(mLog.size(), rows.size());
    failing.stop();
    failingThread.join();
}

TEST_F(ChatSinkTest, OtherPathsAndUnreadableBodiesAreRecordedAndRefused)
{
    StartSink();
    httplib::Client client("127.0.0.1", mPort);
    struct Row
    {
        std::string path, contentType, body;
        int status;
        std::string error;  // the record's "error", empty when it has its fields
    };
    const std::vector<Row> rows = {
        {"/api/chat.delete", "application/x-www-form-urlencoded", "ts=1", 404, ""},
        {"/api/chat.postMessage", "application/x-www-form-urlencoded", "token=%G1", 400,
         "field 1: broken percent escape"},
        {"/api/chat.postMessage", "text/plain", "token=a", 400, "not a form: Content-Type \"text/plain\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + " " + row.body);
        const auto res = client.Post(row.path, row.body, row.contentType);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, row.status);
        EXPECT_FALSE(boost::json::parse(res->body).at("ok").as_bool());
    }
    const auto records = Records();
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].at("path").as_string(), rows[i].path);
        EXPECT_FALSE(records[i].at("ok").as_bool());
        if (rows[i].error.empty())
            EXPECT_EQ(Sent(records[i], "fields"), (std::vector<SentField>{{"ts", "1"}}));
        else
            EXPECT_EQ(records[i].at("error").as_string(), rows[i].error);
    }
}

}  // namespace
