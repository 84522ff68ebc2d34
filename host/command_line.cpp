/*
 * Turns argv into either an Invocation that is ready to run or the exit status to end with. One
 * table of verbs drives both the CLI11 subcommands and the lists of commands in complaints. Each
 * verb's command object declares its options before parsing, so that CLI11 writes straight into
 * that object and into the shared Invocation. Parsing then hands the chosen command over, and the
 * command checks itself last. When parsing fails, the half-filled CLI app is searched for a
 * clearer complaint than CLI11's own.
 */
#include "host/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "host/terminal.h"

namespace vern::host {
namespace {

struct Verb {
    const char* name;
    const char* summary;
    std::unique_ptr<Command> (*newCommand)();
};

// The order here is the order of the commands in complaints, and an index into this table is also
// the index of the verb's command object in parseCommandLine.
constexpr Verb kVerbs[] = {
    {"info", "Describe a document", newInfoCommand},
    {"render", "Draw pages as PNG or PPM pictures", newRenderCommand},
    {"text", "Write the words of pages", newTextCommand},
    {"find", "Search for text; a hit is a line: page, tab, left bottom right top in points", newFindCommand},
    {"print", "Write a PostScript job", newPrintCommand},
};

// The numbers repeat those of ExitStatus in the header, so a change to either belongs in both.
constexpr const char* kFooter =
    "The password of an encrypted document comes from VERN_PASSWORD, or is asked for on a terminal.\n"
    "Exit status: 0 done, 1 the document or one of its pages could not be processed, 2 wrong usage.";

// "info, render, text, find and print"
std::string commandNames(std::string_view lastJoin) {
    std::string names;
    for (const Verb& verb : kVerbs) {
        // The address tells the last entry, which works only because the loop takes each verb by
        // reference; a copy would never match.
        if (!names.empty()) names.append(&verb == std::end(kVerbs) - 1 ? lastJoin : ", ");
        names += verb.name;
    }
    return names;
}

// A page as the user counts it. The complaint names `range`, the whole of what was written.
int pageNumberFrom(std::string_view text, const std::string& range) {
    // This comes before from_chars, which would read "3x" as 3 and take a minus sign. The empty
    // text is what "2-" and "-5" leave on one side of the dash.
    if (text.empty() || text.find_first_not_of("0123456789") != text.npos)
        throw CLI::ValidationError(range, "expected a page such as 3 or a range such as 2-5, counted from 1");
    int number = 0;
    // With nothing but digits left, only a number too large for an int fails here, as 99999999999
    // does.
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc())
        throw CLI::ValidationError(range, "no document has so many pages");
    if (number == 0) throw CLI::ValidationError(range, "pages count from 1");
    return number;
}

// "3" or "2-5".
PageRange pageRangeFrom(std::string_view text) {
    // CLI11 puts this name and a colon before the message, so the user sees the text as it was
    // typed.
    const std::string range = text.empty() ? "--pages" : "--pages " + std::string(text);
    // Only the first dash divides: "2-5-7" gives 2 and "5-7", and the second is refused for its
    // dash. Without a dash, substr takes the whole text, and "3" becomes the range 3 to 3.
    const size_t dash = text.find('-');
    const int first = pageNumberFrom(text.substr(0, dash), range);
    const int last = dash == text.npos ? first : pageNumberFrom(text.substr(dash + 1), range);
    if (last < first) {
        throw CLI::ValidationError(range, "the range runs backwards; pages count from 1, and a range goes up, as in " +
                                              std::to_string(last) + '-' + std::to_string(first));
    }
    return {first, last};
}

// A lone "-" counts as an argument, not an option.
bool looksLikeOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// CLI11 makes sure of what is required before it looks for words that nothing took, and would answer
// `vern render f.pdf --frobnicate` by asking for --output. Such a word is the first thing to tell of.
std::optional<std::string> untakenWord(const CLI::App& app) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    // The words before the command, or all of them when there is none.
    for (const std::string& word : app.remaining()) {
        if (looksLikeOption(word)) return word + " is not an option of vern itself; options follow the command";
        if (word != "--") return "there is no command " + word + "; the commands are " + commandNames(" and ");
    }
    if (chosen.empty()) return "a command is needed: " + commandNames(" or ");

    const CLI::App& command = *chosen.front();
    bool afterMark = false;  // of the end of options, after which a word with a dash is an argument
    for (const std::string& word : command.remaining()) {
        // Only the first "--" is the mark; a second one is reported as an argument that has no
        // place.
        if (word == "--" && !afterMark) {
            afterMark = true;
            continue;
        }
        if (looksLikeOption(word) && !afterMark) return command.get_name() + " has no option " + word;
        return command.get_name() + " has no place for the argument " + word;
    }
    return std::nullopt;
}

// CLI11 tells of an option given twice in words of its own. Of the command's options, each may be given once, but
// for the plug-ins.
std::optional<std::string> repeatedOption(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (chosen.empty() || error.get_name() != "ArgumentMismatch") return std::nullopt;
    for (const CLI::Option* option : chosen.front()->get_options()) {
        // A limit of one value leaves out --plugin, which collects into a vector, and the last
        // test leaves out FILE.
        if (option->get_expected_max() == 1 && option->count() > 1 && !option->get_positional())
            return "the option " + option->get_name() + " is given more than once, and is to be given once";
    }
    return std::nullopt;
}

std::string helpFor(const CLI::App& app) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    return chosen.empty() ? "see vern --help" : "see vern " + chosen.front()->get_name() + " --help";
}

}  // namespace

void Options::flag(const std::string& name, bool& value, const std::string& help) { app_.add_flag(name, value, help); }

void Options::text(const std::string& name, std::string& value, const std::string& help, Need need) {
    app_.add_option(name, value, help)->required(need == Need::Required);
}

// Decimal digits only: CLI11 would read "0x10" as sixteen, and call "72.5" out of range.
void Options::number(const std::string& name, int& value, int least, int most, const std::string& what,
                     const std::string& help) {
    // CLI11 calls this during parsing, after number() has returned, so the names and limits are
    // captured by copy. The target is captured by reference and must still exist then.
    const auto read = [=, &value](const std::string& text) {
        int number = 0;
        const bool isDecimal = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // isDecimal is needed besides the error code: for "72.5" from_chars stops at the point and
        // reports 72 without an error. The target is assigned only after all the checks, so a
        // refused text leaves its default alone.
        if (!isDecimal || error != std::errc() || number < least || number > most) {
            throw CLI::ValidationError(name + ' ' + text, what + " must be a whole number from " +
                                                              std::to_string(least) + " to " + std::to_string(most));
        }
        value = number;
    };
    // The default shown in the help is the value held at this moment, so a command must have set
    // it before it declares its options.
    app_.add_option_function<std::string>(name, read, help)->type_name("INT")->default_str(std::to_string(value));
}

void Options::pages(PageRange& range) {
    const auto read = [&range](const std::string& text) { range = pageRangeFrom(text); };
    app_.add_option_function<std::string>("--pages", read, "The pages, counted from 1; all by default")
        ->type_name("A-B");
}

std::variant<Invocation, ExitStatus> parseCommandLine(int argc, const char* const* argv) {
    CLI::App app("Works on PDF documents with the VERN32 engine.", "vern");
    app.require_subcommand(1)->footer(kFooter);

    Invocation invocation;
    // Every command is made, though one at most will run, because its options must be known to
    // CLI11 before parsing.
    std::unique_ptr<Command> commands[std::size(kVerbs)];
    for (size_t index = 0; index < std::size(kVerbs); ++index) {
        CLI::App& verb = *app.add_subcommand(kVerbs[index].name, kVerbs[index].summary);
        // The index is copied since it changes with each turn of the loop. Moving the pointer
        // leaves the command where it is in memory, so options bound to its fields stay valid.
        verb.callback([&, index] { invocation.command = std::move(commands[index]); });
        Options options(verb);
        // Added before the command's own options, so FILE takes the first free word ahead of any
        // positional that declare adds.
        options.text("FILE", invocation.file, "The PDF document", Options::Need::Required);
        commands[index] = kVerbs[index].newCommand();
        commands[index]->declare(options);
        // Without extra arguments each --plugin takes one value; otherwise `vern info --plugin
        // a.so f.pdf` would take the document for a second plug-in.
        verb.add_option("--plugin", invocation.plugIns, "A plug-in to load; may be repeated")
            ->type_name("LIBRARY")
            ->allow_extra_args(false);
    }

    try {
        app.parse(argc, argv);
        // The pointer is set by now, since parsing succeeds only with exactly one subcommand,
        // whose callback has run.
        invocation.command->validate();
        return invocation;
    } catch (const CLI::ParseError& error) {
        // Help is asked for, and is not a complaint.
        if (error.get_exit_code() == int(CLI::ExitCodes::Success)) {
            app.exit(error);
            return kDone;
        }
        // The complaint is the first found of three: a word nothing took, an option repeated, then
        // CLI11's own message.
        const std::optional<std::string> word = untakenWord(app);
        complain(word.value_or(repeatedOption(app, error).value_or(error.what())) + "; " + helpFor(app));
        return kWrongUsage;
    } catch (const UsageError& error) {
        complain(error.message);
        return kWrongUsage;
    }
}

}  // namespace vern::host
