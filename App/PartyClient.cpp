/*
 * Adds --party to a command and lets EnterCodeOf judge its words during parsing, turning its
 * std::runtime_error into a CLI11 validation error.
 */
#include "App/PartyClient.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

namespace TorkaApp {

// The option keeps a reference to words, so the vector must outlive the parse.
void AddPartyOption(CLI::App& cmd, std::vector<std::string>& words)
{
    cmd.add_option_function<std::vector<std::string>>(
           "--party",
           [&words](const std::vector<std::string>& given) {
               try {
                   PartyClient::EnterCodeOf(given);
               } catch (const std::runtime_error& e) {
                   throw CLI::ValidationError("--party", e.what());
               }
               // Not reached when EnterCodeOf throws: refused words leave the caller's vector
               // unchanged.
               words = given;
           },
           "Form a 2v2 party: create, join KEY or accept (the first invitation)")
        ->expected(1, 2);
}

}  // namespace TorkaApp
