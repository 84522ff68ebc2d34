#pragma once

#include <list>
#include <string>

#include <vern/document.h>
#include <vern/objects.h>

#include "tests/common/leak_check.h"
#include "tests/common/pdf_builder.h"
#include "tests/common/progressive_file_sys.h"
#include "tests/common/raises.h"

namespace vern::test {

// `None` is for a test that brings font servers of its own, or wants to be without.
enum class FontServers { Platform, None };

// The whole library, running, and documents opened from bytes. For fuzzers and benchmarks; tests use the fixture.
class RunningLibrary {
public:
    explicit RunningLibrary(FontServers servers = FontServers::Platform);
    // Closes the documents that are still open.
    ~RunningLibrary();
    RunningLibrary(const RunningLibrary&) = delete;

    // Repairs the file if need be. Raises what PDDocOpen does.
    PDDoc open(std::string bytes, PDAuthProc authProc = nullptr);
    // The page of a document made by PdfBuilder::onePage. It need not be released.
    PDPage openPage(std::string_view content, std::string_view resources = "", std::string_view pageEntries = "");

    // A file that lasts as long as the library runs, for a test that opens it by itself.
    ProgressiveFileSys& serve(std::string bytes, ProgressiveFileSys::Kind kind);
    // The file of the last `open` or `serve`, to stage failures on.
    ProgressiveFileSys& lastFile() { return files_.back(); }

private:
    std::list<ProgressiveFileSys> files_;
};

// Runs each test with the library started. What the library raises arrives as a KSException, which fails the test.
class DocumentFixture : public testing::Test, private LeakCheck, private KSThrowingFrame, public RunningLibrary {
protected:
    explicit DocumentFixture(FontServers servers = FontServers::Platform) : RunningLibrary(servers) {}
};

}  // namespace vern::test
