// Talking to the user: text that is safe to show, complaints and progress.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vern::host {

// UTF-8 from the library's host encoding, code page 1252, and from a document's own strings: in PDFDocEncoding, or in
// UTF-16 after a byte order mark. Control characters, which could steer a terminal, become spaces. A UTF-16 string
// that is not sound is shown as far as it is, with a warning.
std::string fromHostText(std::string_view text);
std::string fromDocumentText(std::string text);
// The way back from UTF-8, if the host encoding has all of the characters.
std::optional<std::string> toHostText(std::string_view text);

// Writes a line to standard error.
void complain(std::string_view message);

// Counts pages on standard error, if that is a terminal, once the job has proved to be a long one.
class Progress {
public:
    explicit Progress(int total);
    ~Progress();
    Progress(const Progress&) = delete;

    void show(int done);

private:
    int total_;
    bool onTerminal_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace vern::host
