#pragma once

#include <variant>
#include <vector>

#include "host/command.h"

namespace vern::host {

enum ExitStatus { kDone = 0, kFailed = 1, kWrongUsage = 2 };

struct Invocation {
    std::unique_ptr<Command> command;
    std::string file;
    std::vector<std::string> plugIns;
};

// What was asked for; or, once help or a complaint has been printed, the status to end with.
std::variant<Invocation, ExitStatus> parseCommandLine(int argc, const char* const* argv);

}  // namespace vern::host
