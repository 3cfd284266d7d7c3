/*
 * Checks the torka command from outside, as a process started through a shell, and the reading of
 * settings.json from inside. The command tests exist only where the build defines TORKA_EXE, and
 * take their data from TORKA_SOURCE_DIR. RunShell hands back the exit code and the standard output
 * of a script, and the tests judge both. The settings test needs no process: it writes one file
 * after another to a temporary folder and loads it.
 */
#include "OstrelLib/TempFolder.h"
#include "Scripts/System/ClientSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace {

#ifdef TORKA_EXE
// Runs a shell script; its standard output and exit code.
std::pair<int, std::string> RunShell(const std::string& script)
{
    // Only standard output comes through the pipe, so a script that wants error text as well must
    // redirect it with 2>&1.
    FILE* pipe = popen(script.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    // Waits for the shell to end and gives a wait status, from which the exit code must be
    // extracted; a shell ended by a signal gives -1.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// torka serve on a free port, torka request against it, then SIGTERM: the server stops cleanly.
TEST(GatewayCommand, ServeAnswersRequestAndStopsOnSigterm)
{
    OstrelTest::TempFolder dir;
    const std::string exe = std::string("'") + TORKA_EXE + "'";
    const std::string data = " --data '" TORKA_SOURCE_DIR "/Data'";
    const std::string log = "'" + (dir.Path() / "serve.txt").string() + "'";
    const std::string home = " --home '" + (dir.Path() / "home").string() + "'";
    // The server runs in the background while the script looks for "listening" in its log, up to
    // 500 times with 0.01 s between, so about 5 seconds. The port is then cut out of that line,
    // since with --port 0 it is not known before. Each step echoes its own exit code, because the
    // script as a whole ends with that of cat.
    const std::string script = exe + " serve --port 0" + data + " > " + log + " 2>&1 & pid=$!\n" +
                               "for i in $(seq 1 500); do grep -q listening " + log +
                               " && break; sleep 0.01; done\n"
                               "port=$(sed -n 's/^torka serve: listening on 127.0.0.1:\\([0-9]*\\)$/\\1/p' " +
                               log + ")\n" + exe + " request --server 127.0.0.1:$port" + data + home +
                               " Server; echo \"request=$?\"\n" + exe + " request --server 127.0.0.1:$port" +
                               data + home +
                               " LoadAccount '{\"Nope\":1}' 2>&1; echo \"bad=$?\"\n"
                               "kill -TERM $pid; wait $pid; echo \"serve=$?\"; cat " +
                               log + "\n";
    const auto [code, out] = RunShell(script);
    ASSERT_EQ(code, 0) << out;
    // The output must begin with the JSON reply, followed at once by exit code 0.
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(^\{"UdpAddr":[0-9]+\}\nrequest=0\n)"))) << out;
    EXPECT_NE(out.find("unknown member"), std::string::npos) << "strict reading of the plain JSON: " << out;
    EXPECT_NE(out.find("bad=1"), std::string::npos) << out;
    // The log is printed straight after the exit code of the server, so its first line follows
    // "serve=0". The wait in the script makes this the code after SIGTERM.
    EXPECT_NE(out.find("serve=0\ntorka serve: listening on 127.0.0.1:"), std::string::npos) << out;
    EXPECT_NE(out.find("torka serve: stopped"), std::string::npos) << out;
}

TEST(GatewayCommand, RequestToNoServerFailsWithTheTimeoutCode)
{
    // Port 1 on the loopback: refused at once.
    const auto [code, out] =
        RunShell(std::string("'") + TORKA_EXE + "' request --server 127.0.0.1:1 --data '" + TORKA_SOURCE_DIR +
                 "/Data' Server");
    EXPECT_EQ(code, 1);
    // The comparison is with the whole output: the message goes to standard output, and nothing
    // else is printed. The error code is in the text, while the process itself exits with 1.
    EXPECT_EQ(out, "torka request: error -996: no answer from 127.0.0.1:1: connection refused\n");
}
#endif

TEST(GatewaySettings, KeyAndAddressAreCheckedWithTheirMember)
{
    OstrelTest::TempFolder home;
    // Every text sets a single member, so the error can only be about that one. "00ff", for
    // example, is valid hexadecimal but has 4 digits instead of 32.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"InitialKey":"00ff"})", "$.InitialKey must be 32 hexadecimal digits"},
             {R"({"GatewayHost":"localhost"})", "$.GatewayHost must be \"host:port\""},
             {R"({"RequestTimeout":0})", "$.RequestTimeout must be a positive number"},
             {R"({"AdShowTimeout":-1})", "$.AdShowTimeout must be a positive number"},
             {R"({"DevServerHosts":["10.0.0.5:9170"]})",
              "$.DevServerHosts must hold host names without port"},
             {R"({"DevServerHosts":[""]})", "$.DevServerHosts must hold host names without port"},
             {R"({"AttributionAppToken":"ABCDEF123456"})", "$.AttributionAppToken must be 12 lower-case"}}) {
        // Opening the stream empties the file left by the case before, and the temporary is closed
        // at the end of the statement, so Load sees the complete text.
        std::ofstream(home.Path() / "settings.json") << text;
        try {
            Torka::ClientSettings::Load(home.Path());
            // Reached only if Load accepted the bad value.
            ADD_FAILURE() << text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    std::ofstream(home.Path() / "settings.json") << R"({"InitialKey":"000102030405060708090a0b0c0d0e0f"})";
    // Two digits make one byte, so "0a" becomes 10 and the 32 digits give 16 bytes in the order
    // written.
    EXPECT_EQ(Torka::ClientSettings::Load(home.Path()).InitialKeyBytes(),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // The defaults of an object that was never loaded from a file.
    EXPECT_EQ(Torka::ClientSettings{}.GatewayHost, "127.0.0.1:9170");
    EXPECT_EQ(Torka::ClientSettings{}.AdShowTimeout, 120);
}

}  // namespace
