// vern text
#include <cstdio>

#include "host/command.h"
#include "host/plain_text.h"

namespace vern::host {
namespace {

void write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw Failure{"the output could not be written"};
}

class TextCommand final : public Command {
public:
    void declare(Options& options) override { options.pages(pages_); }

    void run(Document& document) override {
        document.forEachPage(pages_,
                             [&](PDPage, int number) { write(plainText(document.handle(), number - 1) + '\f'); });
    }

private:
    PageRange pages_;
};

}  // namespace

std::unique_ptr<Command> newTextCommand() { return std::make_unique<TextCommand>(); }

}  // namespace vern::host
