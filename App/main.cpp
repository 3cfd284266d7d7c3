// The torka program: runs the client's headless jobs from the command line.
#include <CLI/CLI.hpp>

#include <iostream>

namespace {

constexpr const char* kVersion = "0.1.0";

// What the program can do so far; grows as the battle and its drivers land.
void PrintCapabilities(std::ostream& out)
{
    out << "Torka " << kVersion << "\n"
        << "Built so far: the base library (fixed-point numbers and angles).\n"
        << "A headless battle is not available yet.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Torka: headless client of the real-time strategy card game"};
    bool showVersion = false;
    app.add_flag("--version", showVersion, "Print the version and exit");
    CLI11_PARSE(app, argc, argv);

    if (showVersion) {
        std::cout << kVersion << "\n";
        return 0;
    }
    PrintCapabilities(std::cout);
    return 0;
}
