#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <vern/vern.h>

#include "host/failure.h"
#include "host/unread.h"

namespace vern::host {

// Pages as the user counts them, from 1.
struct PageRange {
    int first = 1;
    std::optional<int> last;  // the document's last, by default
};

// Gives a handle back at the end of a scope: Held<PDPageRec, PDPageRelease>.
template <auto release>
struct Releaser {
    void operator()(auto* handle) const { release(handle); }
};
template <class Record, auto release>
using Held = std::unique_ptr<Record, Releaser<release>>;

// The document that a command works on. It tells the user, by file and page, of whatever goes wrong with it.
class Document {
public:
    // Repairs it if need be, and sees to the password. Throws Failure.
    explicit Document(std::string path);

    PDDoc handle() const { return doc_.get(); }
    // For a command that copies or finds words: what is lost of them is told too.
    void tellOfWordLosses() { unread_.tellOfWordLosses(); }
    // For a command that neither draws nor copies a page: nothing is lost of it, and its content is not read.
    void leavePagesUnread() { unread_.leavePagesUnread(); }
    const std::string& path() const { return path_; }
    // The names that a content uses, from the scan that the warnings share. Never raises.
    const ContentNames& namesIn(OvoObj contents) { return unread_.namesIn(contents); }

    // The same range with its last page filled in, and cut at the end of the document. What it cuts off is reported
    // as a failure at the end of `process`; a range wholly past the end is left with no page.
    PageRange resolve(const PageRange& range);

    // Calls `visit` with each page that can be read, showing progress and passing on the library's warnings, and once
    // for the document what the library passes over in silence. A page that cannot be read, or for which the library
    // raises, is reported, and the next one follows; a Failure ends it. `done`, if given, is called after each page of
    // the document in the range, whether it could be read or not.
    void forEachPage(const PageRange& range, const std::function<void(PDPage page, int number)>& visit,
                     const std::function<void(int number)>& done = {});

    // Runs a command's work, and answers whether all of it, for every page, succeeded.
    bool process(const std::function<void()>& work);

    // A page number of 0 stands for the whole document. A failure makes the exit status 1; a warning does not.
    void fail(KSErrorCode code, int pageNumber = 0);
    void fail(const std::string& reason, int pageNumber = 0);
    void warn(const std::string& message, int pageNumber = 0) const;

private:
    // What the library logged, in words as it gave them.
    struct Logged {
        KSErrorCode code;
        std::string detail;
    };

    // Answers the page's error, once it is told.
    KSErrorCode visitPage(int number, const std::function<void(PDPage, int)>& visit);
    // Moves what the library logged, the log and the entries beyond it, to `logged_`, and empties the log.
    void takeLog();
    // What the log says of the page's own error, which is then not told again.
    std::string takeDetailOf(KSErrorCode error);
    void passOnWarnings(int pageNumber, KSErrorCode told);
    std::string placeOf(int pageNumber) const;

    std::string path_;
    Held<PDDocRec, PDDocClose> doc_;
    bool failed_ = false;
    UnreadParts unread_;
    std::vector<Logged> logged_;
    std::optional<int> firstMissing_;  // of the pages asked for that the document lacks
};

}  // namespace vern::host
