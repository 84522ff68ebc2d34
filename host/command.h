// What the frame of `vern` knows of a command, and a command of the command line.
#pragma once

#include <memory>
#include <string>

#include "host/document.h"

namespace CLI {
class App;
}

namespace vern::host {

// A command's arguments. It keeps CLI11, which is slow to compile, to one file. A name without dashes is positional.
class Options {
public:
    enum class Need { Optional, Required };

    explicit Options(CLI::App& app) : app_(app) {}

    void flag(const std::string& name, bool& value, const std::string& help);
    void text(const std::string& name, std::string& value, const std::string& help, Need need = Need::Optional);
    // `value` holds the default. `what` names the number in a complaint, as "the resolution".
    void number(const std::string& name, int& value, int least, int most, const std::string& what,
                const std::string& help);
    void pages(PageRange& range);

private:
    CLI::App& app_;
};

// Thrown for arguments that parse but make no sense together.
struct UsageError {
    std::string message;
};

class Command {
public:
    virtual ~Command() = default;

    virtual void declare(Options& options) = 0;
    // After parsing, before the library starts. May throw UsageError.
    virtual void validate() {}
    // May throw Failure or UsageError, and let what the library raises pass.
    virtual void run(Document& document) = 0;
};

// Each in the file of its name.
std::unique_ptr<Command> newFindCommand();
std::unique_ptr<Command> newInfoCommand();
std::unique_ptr<Command> newRenderCommand();
std::unique_ptr<Command> newTextCommand();
std::unique_ptr<Command> newPrintCommand();

}  // namespace vern::host
