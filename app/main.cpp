/*
 * Exits with 2 and the usage on stderr for a bad command line, or 0 and the usage on stdout for
 * help; otherwise applies the seed before the application runs.
 */
#include "AppMain.h"
#include "CommandLine.h"

#include <cstdio>

int main(int argc, char** argv)
{
    CommandLine commandLine;
    if (!commandLine.parse(argc, argv)) {
        std::fprintf(stderr, "brightmoor: %s\n%s", commandLine.getError().c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (commandLine.wantsHelp()) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    commandLine.applySeed();
    return AppMain::run(commandLine);
}
