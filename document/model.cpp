#include "document/model.h"

#include <algorithm>

#include "document/document.h"
#include "document/upcalls.h"
#include "support/scope.h"

namespace vern::document {
namespace {

constexpr int32_t kStorageBudget = 200000;

constinit PDGlobals* state = nullptr;

void PDModelTempPathProc(KSFileSys* fileSys, KSPathName* path) {
    entry([&] {
        *fileSys = KSGetDefaultFileSys();
        *path = KSFileSysGetTempPathName(*fileSys, nullptr);
    });
}

// The oldest open document that was opened after the one with this serial number.
PDDoc documentAfter(uint32_t serialNumber) {
    const auto open = openDocuments();
    const auto next = std::find_if(open.begin(), open.end(), [&](PDDoc d) { return d->serialNumber > serialNumber; });
    return next == open.end() ? nullptr : *next;
}

}  // namespace

bool isRunning() { return state != nullptr; }

PDGlobals& globals() {
    requireArgument(isRunning());
    return *state;
}

bool PDGlobals::giveBack(int32_t bytes) { return PDPurgePageContents(bytes) != 0; }

std::span<const PDDoc> openDocuments() { return state ? state->documents : std::span<const PDDoc>(); }

bool forEachDocument(FunctionRef<bool(PDDocRec&)> visit) {
    for (uint32_t visited = 0; PDDoc doc = documentAfter(visited);) {
        visited = doc->serialNumber;
        if (!visit(*doc)) return false;
    }
    return true;
}

}  // namespace vern::document

using namespace vern;
using namespace vern::document;

void PDInitialize() {
    entry([] {
        if (isRunning()) return;
        state = make<PDGlobals>().release();
        ScopeExit undo(PDShutdown);
        KSFileResetOpenFileList();
        OvoInit(PDModelTempPathProc, kStorageBudget);
        content::PDContentInit();
        fonts::start();
        text::start();
        extensions::PDRegisterPDModelHFTServer();
        undo.dismiss();
    });
}

void PDShutdown() {
    entry([] {
        if (!isRunning()) return;
        while (!state->documents.empty()) state->documents.front()->close();
        content::PDContentShutdown();
        fonts::stop();
        text::stop();
        Destroy()(std::exchange(state, nullptr));
    });
}

void PDGetVersion(uint16_t* major, uint16_t* minor) {
    entry([&] {
        required(major) = 2;
        required(minor) = 2;
    });
}

const char* PDGetDevelopmentVersion() { return "d14"; }

void PDEnumDocs(PDDocEnumProc proc, void* clientData) {
    entry([&] {
        requireArgument(proc != nullptr);
        forEachDocument([&](PDDocRec& doc) { return callHost(proc, &doc, clientData) != 0; });
    });
}

void PDInitImageCache(uint32_t limit) {
    entry([&] { content::PDImageCacheInit(limit); });
}
