/*
 * Registers the `chat-sink` subcommand and runs its endpoint: a ChatSink hands over one record for
 * each request, which is written as a line to a file or to standard output. RunChatSink blocks the
 * stop signals, starts the sink, prints the port and then sleeps until a signal ends it.
 */
#include "App/ChatSinkCommand.h"

#include "App/CommandLine.h"
#include "App/StopSignals.h"
#include "Server/ChatSink.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace TorkaApp {

void AddChatSinkCommand(CLI::App& app, CommandLine& line)
{
    auto options = std::make_shared<ChatSinkOptions>();
    CLI::App* cmd = app.add_subcommand(
        "chat-sink",
        "Run a loopback team-chat endpoint on 127.0.0.1 until SIGINT or SIGTERM.\n"
        "Prints \"torka chat-sink: listening on 127.0.0.1:N\" first. Every POST is recorded as one JSON "
        "line\n"
        "(to --out FILE, written anew, else to standard output): {\"path\":P,\"fields\":[...]} for a\n"
        "URL-encoded form or {\"path\":P,\"parts\":[...]} for a multipart one, each field or part in order\n"
        "with its name and its value, or its file name and byte count, then \"ok\" and the \"ts\" answered.\n"
        "\"/api/chat.postMessage\" and \"/api/files.upload\" are answered {\"ok\":true,\"ts\":T,...} with a\n"
        "unique T; --refuse answers {\"ok\":false,\"error\":\"refused\"}; other paths get 404.\n"
        "Exit: 0 stopped by a signal, 1 an --out FILE that cannot be written or a port that cannot be\n"
        "bound, 100 and above a bad command line.");
    cmd->add_option("--port", options->port, "Port (default 0: a free one)")->check(Between(0, 65535));
    cmd->add_option("--out", options->out, "Write the records to FILE instead of standard output");
    cmd->add_flag("--refuse", options->refuse, "Answer every request with ok false");
    cmd->callback([options, &line] { line.SetExit(RunChatSink(*options)); });
}

int RunChatSink(const ChatSinkOptions& options)
{
    // Done before the sink starts: a new thread inherits the signal mask, so a stop signal stays
    // pending for the wait below and does not end the process in the middle of a record.
    const sigset_t stopSignals = BlockStopSignals();
    try {
        // Declared ahead of the sink, whose record callback writes into it, so it is closed after
        // the sink is gone.
        std::unique_ptr<std::ofstream> file;
        if (!options.out.empty()) {
            file = std::make_unique<std::ofstream>(options.out, std::ios::binary | std::ios::trunc);
            if (!*file)
                throw std::runtime_error("cannot write " + options.out + ": " + std::strerror(errno));
        }
        std::ostream& out = file ? *file : std::cout;
        TorkaServer::ChatSink sink(options.refuse, [&out](const std::string& record) {
            out << record << "\n";
            // Flushed after each record, so that a test reading the output sees a request as soon
            // as it is recorded.
            out.flush();
        });
        // With port 0 the system picks a free port, so the number printed is the one Start
        // returns, not the option's.
        const int32_t port = sink.Start(options.port);
        std::cout << "torka chat-sink: listening on 127.0.0.1:" << port << std::endl;
        WaitForStopSignal(stopSignals);
        sink.Stop();
        return Exit::Ok;
    } catch (const std::exception& e) {
        std::cerr << "torka chat-sink: " << e.what() << "\n";
        return Exit::Failed;
    }
}

}  // namespace TorkaApp
