/*
 * Starts the library from its support layer up to the PD layer, shuts it down in the other
 * direction, and serves documents from memory in between.
 */
#include "tests/common/document_fixture.h"

#include <vern/vern.h>

#include "fonts/server_procs.h"

namespace vern::test {

RunningLibrary::RunningLibrary(FontServers servers) {
    KSInitialize();
    SetUpNotifications();
    servers == FontServers::Platform ? RegisterFontServers() : fonts::FSSetPlatformHooks({});
    PDInitialize();
    PDInitFileSpecMgr();
}

RunningLibrary::~RunningLibrary() {
    // The files are members, so they outlive this body and can still be read and closed while the
    // library shuts down.
    PDShutdown();
    OvoFinalize();
    KSShutdown();
}

ProgressiveFileSys& RunningLibrary::serve(std::string bytes, ProgressiveFileSys::Kind kind) {
    return files_.emplace_back(std::move(bytes), kind);
}

PDDoc RunningLibrary::open(std::string bytes, PDAuthProc authProc) {
    // A served file's path is its own address, which holds because a list never moves its
    // elements.
    ProgressiveFileSys& file = serve(std::move(bytes), ProgressiveFileSys::Kind::Direct);
    file.flags = 0;
    return PDDocOpen(file.path(), file.fileSys(), authProc, true);
}

PDPage RunningLibrary::openPage(std::string_view content, std::string_view resources, std::string_view pageEntries) {
    return PDDocAcquirePage(open(PdfBuilder::onePage(content, resources, pageEntries).finish()), 0);
}

}  // namespace vern::test
