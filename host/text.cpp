// vern text
#include <cerrno>
#include <cstdio>

#include "host/command.h"
#include "host/plain_text.h"
#include "host/rich_text.h"

namespace vern::host {
namespace {

void write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) throw outputNotWritten(errno);
}

class TextCommand final : public Command {
public:
    void declare(Options& options) override {
        options.pages(pages_);
        options.flag("--rtf", rtf_, "Write RTF, with fonts, sizes and colours");
    }

    void run(Document& document) override {
        document.tellOfWordLosses();
        if (rtf_) {
            RichText text;
            document.forEachPage(pages_, [&](PDPage page, int) { text.add(page); });
            write(text.finish());
        } else {
            // A page that cannot be read keeps its form feed, so that the words of page N follow the (N-1)th.
            document.forEachPage(
                pages_, [&](PDPage, int number) { write(plainText(document.handle(), number - 1)); },
                [](int) { write("\f"); });
        }
    }

private:
    PageRange pages_;
    bool rtf_ = false;
};

}  // namespace

std::unique_ptr<Command> newTextCommand() { return std::make_unique<TextCommand>(); }

}  // namespace vern::host
