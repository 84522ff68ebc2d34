#include "host/document.h"

#include <algorithm>
#include <utility>

#include "host/password.h"
#include "host/terminal.h"

namespace vern::host {
namespace {

void releasePath(KSPathName path) { KSFileSysReleasePathName(nullptr, path); }

PDDoc open(const std::string& path) {
    try {
        const Held<KSPathNameRec, releasePath> name(KSPathFromPlatformPath(path.c_str()));
        if (!name) throw KSException{kGeneralErrorNoMemory};
        return PDDocOpen(name.get(), nullptr, authorizeByPassword, /*repair=*/true);
    } catch (const KSException& exception) {
        const char* advice = exception.code == kDocErrorNotAuthorized ? "; set it in VERN_PASSWORD" : "";
        throw Failure{path + ": " + explain(exception.code, path) + advice};
    }
}

}  // namespace

Document::Document(std::string path) : path_(std::move(path)), doc_(open(path_)) {
    offerPassword(handle());
    if (PDDocGetFlags(handle()) & kPDDocWasRepaired) warn("the file is damaged, and was repaired for reading");
}

PageRange Document::resolve(const PageRange& range) {
    const int count = PDDocGetNumPages(handle());
    const int last = range.last.value_or(count);
    if (last > count) {
        firstMissing_ = std::max(range.first, count + 1);
    }
    return {range.first, std::min(last, count)};
}

void Document::forEachPage(const PageRange& range, const std::function<void(PDPage, int)>& visit,
                           const std::function<void(int)>& done) {
    const int last = *resolve(range).last;
    Progress progress(last - range.first + 1);
    for (int number = range.first; number <= last; ++number) {
        progress.show(number - range.first);
        passOnWarnings(number, visitPage(number, visit));
        if (done) done(number);
    }
}

KSErrorCode Document::visitPage(int number, const std::function<void(PDPage, int)>& visit) {
    try {
        const Held<PDPageRec, PDPageRelease> page(PDDocAcquirePage(handle(), number - 1));
        KSErrorCode raised = 0;
        try {
            if (PDPageGetError(page.get()) == 0) {
                unread_.inspect(page.get(), [&](const std::string& message) { warn(message, number); });
                visit(page.get(), number);
                unread_.inspectStandIns(handle(), [&](const std::string& message) { warn(message, number); });
            }
        } catch (const KSException& exception) {
            raised = exception.code;
        }
        // The library draws a page white, without raising, when it finds that the contents cannot be read. It marks
        // the page in the same way when a part of it cannot be decoded, which is then the cause of what it raised:
        // the two are told as one.
        const KSErrorCode error = PDPageGetError(page.get());
        // A form that the library finds drawing itself may reach itself only through its own resources, not read.
        const auto isOfForm = [](KSErrorCode code) {
            return code == kContentErrorBadForm || code == kContentErrorAlreadyRunning;
        };
        const std::string detail = error != 0 ? takeDetailOf(error) : "";
        if (!unread_.causeOfUndrawnForm().empty() && (isOfForm(raised) || isOfForm(error))) {
            fail(sentenceFor(kContentErrorBadForm) + ": " + unread_.causeOfUndrawnForm(), number);
        } else if (raised != 0 && error != 0 && error != raised) {
            fail(sentenceFor(raised) + ": " + explain(error, path_, detail), number);
        } else if (error != 0) {
            fail(explain(error, path_, detail), number);
        } else if (raised != 0) {
            fail(raised, number);
        }
        return error;
    } catch (const KSException& exception) {
        fail(exception.code, number);
    }
    return 0;
}

bool Document::process(const std::function<void()>& work) {
    try {
        work();
    } catch (const KSException& exception) {
        fail(exception.code);
    }
    passOnWarnings(0, 0);
    // Said last, after the pages that exist.
    if (firstMissing_) {
        const std::string count = std::to_string(PDDocGetNumPages(handle()));
        fail("there is no such page; the document has " + count, *firstMissing_);
    }
    return !failed_;
}

void Document::fail(KSErrorCode code, int pageNumber) { fail(explain(code, path_), pageNumber); }

void Document::fail(const std::string& reason, int pageNumber) {
    failed_ = true;
    complain(placeOf(pageNumber) + reason);
}

void Document::warn(const std::string& message, int pageNumber) const {
    complain(placeOf(pageNumber) + "warning: " + message);
}

void Document::takeLog() {
    const auto take = [&](int32_t count, auto getNth) {
        for (int32_t index = 0; index < count; ++index) {
            KSErrorCode code = 0;
            char detail[256];
            const bool hasDetail = getNth(handle(), index, &code, detail, int32_t(sizeof detail)) > 0;
            logged_.push_back({code, hasDetail ? fromHostText(detail) : ""});
        }
    };
    take(PDDocGetNumErrors(handle()), PDDocGetNthError);
    take(VernDocGetNumMoreErrors(handle()), VernDocGetNthMoreError);
    PDDocClearErrors(handle());
}

std::string Document::takeDetailOf(KSErrorCode error) {
    takeLog();
    const auto own = std::ranges::find(logged_, error, &Logged::code);
    if (own == logged_.end()) return "";
    std::string detail = std::move(own->detail);
    logged_.erase(own);
    return detail;
}

// The library's log is short, so it is emptied after every page, and what came after it was full is read too. It may
// hold the page's own error, already told.
void Document::passOnWarnings(int pageNumber, KSErrorCode told) {
    takeLog();
    // The library says by name which operator it did not know first, and then, without a name, that there were more:
    // the page is told of them once, by the name.
    const bool namesAnOperator =
        std::ranges::find(logged_, kContentErrorUnrecognizedOperator, &Logged::code) != logged_.end();
    for (Logged& entry : std::exchange(logged_, {})) {
        const KSErrorCode code = entry.code;
        const bool hasDetail = !entry.detail.empty();
        if (code == told || (code == kContentErrorUnknownOperator && namesAnOperator)) continue;
        // A font whose program draws its own glyphs where the encoding has bullets loses only its words.
        if (code == kDocErrorWinAnsiBulletsCopied && !unread_.tellsOfWordLosses()) continue;
        std::string named = std::move(entry.detail);
        if (unread_.followsFromTold(code, named)) continue;
        // Each font whose words are wrong is named once, by vern or by the library, whichever finds it first.
        if (code == kDocErrorUnspelledGlyphs && hasDetail && (named = unread_.newlyMisspelled(named)).empty()) continue;
        const std::string message = explain(code, path_, named);
        // A font that a stand-in draws has been named already, in more words, unless this gives a cure.
        const bool isOfStandIn = code == kDocErrorFontNotExtracted || code == kDocErrorFontNotFound;
        if (isOfStandIn && unread_.hasToldOfStandIn(named) && message == sentenceFor(code) + " (" + named + ")")
            continue;
        // The library goes on without such an image, but it may be all that the page shows.
        code == kContentErrorUnknownImageFilter ? fail(message, pageNumber) : warn(message, pageNumber);
    }
}

std::string Document::placeOf(int pageNumber) const {
    return path_ + (pageNumber == 0 ? ": " : ": page " + std::to_string(pageNumber) + ": ");
}

}  // namespace vern::host
