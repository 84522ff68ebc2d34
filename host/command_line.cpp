#include "host/command_line.h"

#include <CLI/CLI.hpp>

#include "host/terminal.h"

namespace vern::host {
namespace {

struct Verb {
    const char* name;
    const char* summary;
    std::unique_ptr<Command> (*newCommand)();
};

constexpr Verb kVerbs[] = {
    {"info", "Describe a document", newInfoCommand},
    {"render", "Draw pages as PNG or PPM pictures", newRenderCommand},
    {"text", "Write the words of pages", newTextCommand},
    {"find", "Search for text; a hit is a line: page, tab, left bottom right top in points", newFindCommand},
    {"print", "Write a PostScript job", newPrintCommand},
};

constexpr const char* kFooter =
    "The password of an encrypted document comes from VERN_PASSWORD, or is asked for on a terminal.\n"
    "Exit status: 0 done, 1 the document or one of its pages could not be processed, 2 wrong usage.";

}  // namespace

void Options::flag(const std::string& name, bool& value, const std::string& help) { app_.add_flag(name, value, help); }

void Options::text(const std::string& name, std::string& value, const std::string& help, Need need) {
    app_.add_option(name, value, help)->required(need == Need::Required);
}

void Options::number(const std::string& name, int& value, int least, int most, const std::string& help) {
    app_.add_option(name, value, help)->check(CLI::Range(least, most))->capture_default_str();
}

void Options::pages(PageRange& range) {
    const auto read = [&range](const std::string& text) {
        const auto parsed = PageRange::parse(text);
        if (!parsed) throw CLI::ValidationError("--pages", "expected a page such as 3 or a range such as 2-5");
        range = *parsed;
    };
    app_.add_option_function<std::string>("--pages", read, "The pages, counted from 1; all by default")
        ->type_name("A-B");
}

std::variant<Invocation, ExitStatus> parseCommandLine(int argc, const char* const* argv) {
    CLI::App app("Works on PDF documents with the VERN32 engine.", "vern");
    app.require_subcommand(1)->footer(kFooter);

    Invocation invocation;
    std::unique_ptr<Command> commands[std::size(kVerbs)];
    for (size_t index = 0; index < std::size(kVerbs); ++index) {
        CLI::App& verb = *app.add_subcommand(kVerbs[index].name, kVerbs[index].summary);
        verb.callback([&, index] { invocation.command = std::move(commands[index]); });
        Options options(verb);
        options.text("FILE", invocation.file, "The PDF document", Options::Need::Required);
        commands[index] = kVerbs[index].newCommand();
        commands[index]->declare(options);
        verb.add_option("--plugin", invocation.plugIns, "A plug-in to load; may be repeated")
            ->type_name("LIBRARY")
            ->allow_extra_args(false);
    }

    try {
        app.parse(argc, argv);
        invocation.command->validate();
        return invocation;
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? kDone : kWrongUsage;
    } catch (const UsageError& error) {
        complain(error.message);
        return kWrongUsage;
    }
}

}  // namespace vern::host
