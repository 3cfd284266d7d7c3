// torka chat-sink as a process on 127.0.0.1, driven by the team-chat client: its first line, one record a
// request in --out FILE or after that line on standard output, ok false with --refuse, the stop by a
// signal; bad options named.
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LSlack.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;
using OstrelLib::LSlack;

// The first test pairs the options in two runs, one accepting with records in a file, one refusing
// with records on standard output. Each run learns the port from the child's first line, points
// the client's static configuration at it, sends a message and an upload, and compares the answers
// with the records. That first line has to be read before any record, since both share standard
// output in the second run. The other test runs the program with options that must fail and checks
// the exit code and the message. The helper here yields no lines for a file that cannot be opened.
std::vector<std::string> ChatSinkFileLines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ChatSinkCommandTest, RecordsEachRequestAndAnswersOkOrRefuses)
{
    OstrelTest::TempFolder temp;
    const fs::path picture = temp.Path() / "42.png";
    // The content is no real image: the sink's record is expected to hold only the file's name and
    // its size, 321 bytes.
    std::ofstream(picture, std::ios::binary) << std::string(321, 'x');
    struct Row
    {
        bool refuse;
        bool toFile;
    };
    for (const Row row : {Row{false, true}, Row{true, false}}) {
        SCOPED_TRACE(row.refuse);
        const fs::path out = temp.Path() / (row.refuse ? "refused.jsonl" : "posts.jsonl");
        // Port 0 lets the system pick a free port, so runs side by side cannot collide; the real
        // number is in the first line.
        std::vector<std::string> args{TORKA_EXE, "chat-sink", "--port", "0"};
        if (row.toFile)
            args.insert(args.end(), {"--out", out.string()});
        if (row.refuse)
            args.emplace_back("--refuse");
        TorkaTest::ChildProcess sink(args, (temp.Path() / "sink.err").string());
        // A child that ends without a line gives an empty string here, which fails the match
        // below. The match results point into this string, so it has to stay alive as long as they
        // are used.
        const std::string first = sink.ReadLine().value_or("");
        std::smatch m;
        ASSERT_TRUE(
            std::regex_match(first, m, std::regex(R"(torka chat-sink: listening on 127\.0\.0\.1:(\d+))")))
            << first;
        LSlack::Configure({"http://127.0.0.1:" + m[1].str(), "xoxb-test"});

        const auto post = LSlack::PostAndResponse("#robo_torka", "main").get();
        const auto upload =
            LSlack::FileUpload("#robo_torka", "capture", picture.string(), "", "9.000001").get();
        // The configuration outlives this test, so it is reset before the first check that could
        // end the test early.
        LSlack::Configure({});
        const auto postAnswer = boost::json::parse(post.Body).as_object();
        EXPECT_EQ(postAnswer.at("ok").as_bool(), !row.refuse);
        EXPECT_EQ(boost::json::parse(upload.Body).at("ok").as_bool(), !row.refuse);

        std::vector<std::string> lines;
        if (row.toFile) {
            // The sink is still running, so this passes only if each record is in the file by the
            // time its request has been answered.
            lines = ChatSinkFileLines(out);
        } else {
            // Exactly two reads, as the stream stays open while the sink runs. A missing record
            // becomes an empty string, which the JSON parser below rejects.
            for (int i = 0; i < 2; ++i)
                lines.push_back(sink.ReadLine().value_or(""));
        }
        ASSERT_EQ(lines.size(), 2u);
        const auto posted = boost::json::parse(lines[0]).as_object();
        const auto uploaded = boost::json::parse(lines[1]).as_object();
        EXPECT_EQ(posted.at("path").as_string(), "/api/chat.postMessage");
        // JSON arrays compare in order, so the fields must be recorded in the order shown, the
        // token first.
        EXPECT_EQ(posted.at("fields"), boost::json::parse(R"([{"name":"token","value":"xoxb-test"},
            {"name":"channel","value":"#robo_torka"},{"name":"text","value":"main"}])"));
        EXPECT_EQ(uploaded.at("path").as_string(), "/api/files.upload");
        EXPECT_EQ(uploaded.at("parts"),
                  boost::json::parse(R"([{"name":"file","filename":"42.png","bytes":321},
            {"name":"token","value":"xoxb-test"},{"name":"channels","value":"#robo_torka"},
            {"name":"title","value":"capture"},{"name":"thread_ts","value":"9.000001"}])"));
        EXPECT_EQ(posted.at("ok").as_bool(), !row.refuse);
        if (!row.refuse) {
            EXPECT_EQ(posted.at("ts"), postAnswer.at("ts"));
            EXPECT_NE(posted.at("ts"), uploaded.at("ts"));
        }

        // The signal has to come before the wait, because the sink keeps serving until it is told
        // to stop.
        sink.Signal(SIGTERM);
        EXPECT_EQ(sink.Wait(), 0);
    }
}

TEST(ChatSinkCommandTest, BadOptionsAreNamed)
{
    OstrelTest::TempFolder temp;
    // A port that is taken, by a socket that shares it with no other.
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(taken, 0);
    sockaddr_in address{};
    // The port stays 0 from the initialisation above, so bind picks a free one and getsockname
    // reads it back.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    ASSERT_EQ(getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int takenPort = ntohs(address.sin_port);
    // The folders "no" and "such" are not created, so the file cannot be opened for writing.
    const std::string missing = (temp.Path() / "no" / "such" / "posts.jsonl").string();
    struct Row
    {
        std::string args;
        int exitCode;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"--port 70000", 105, "must be 0 to 65535, not 70000"},
        {"--port 0 --out '" + missing + "'", 1, "torka chat-sink: cannot write " + missing},
        {"--port " + std::to_string(takenPort), 1,
         "torka chat-sink: cannot listen on TCP 127.0.0.1:" + std::to_string(takenPort)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const ProgramRun run = RunTorka("chat-sink " + row.args);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        // A sink that fails must not have announced itself first, or a caller waiting for that
        // line would take it as ready.
        EXPECT_EQ(run.out.find("listening"), std::string::npos);
    }
    // The socket is held until every row has run; closed earlier, its port would be free and the
    // last row's sink could start.
    close(taken);
}

}  // namespace
}  // namespace Torka::Test

#endif
