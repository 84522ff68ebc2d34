// File specifications, and the handlers through which a host converts its own.
#include <algorithm>
#include <cstddef>

#include "document/document.h"
#include "document/model.h"
#include "document/navigation/handles.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

constexpr HandleKind kFileSpec{[](OvoObj obj) { return isString(obj) || isDict(obj); }, DocError::BadFileSpec};

// Any call to the host may register another, and so invalidates the span.
std::span<PDFileSpecHandlerEntry> registered() {
    return isRunning() ? globals().fileSpecHandlers : std::span<PDFileSpecHandlerEntry>();
}

PDFileSpecHandlerEntry* entryFor(KSFileSys fileSys) {
    for (PDFileSpecHandlerEntry& candidate : registered()) {
        if (candidate.fileSys == fileSys) return &candidate;
    }
    return nullptr;
}

KSFileSys fileSysNamed(KSAtom name) {
    for (size_t index = 0; index < registered().size(); ++index) {
        const KSFileSys fileSys = registered()[index].fileSys;
        if (KSFileSysGetName(fileSys) == name) return fileSys;
    }
    return nullptr;
}

// A file system's handler, with null for each procedure that it lacks.
struct Handler {
    explicit Handler(KSFileSys fileSys) {
        const PDFileSpecHandlerEntry* found = entryFor(fileSys);
        if (!found) return;
        const PDFileSpecHandler* record = found->handler;
        const auto covers = [&](size_t offset) { return offset + sizeof(KSProc) <= record->size; };
        if (covers(offsetof(PDFileSpecHandler, newFromPath))) procs.newFromPath = record->newFromPath;
        if (covers(offsetof(PDFileSpecHandler, acquirePath))) procs.acquirePath = record->acquirePath;
        clientData = found->clientData;
    }

    PDFileSpecHandler procs{};
    void* clientData = nullptr;
};

// The string that holds the path, or null. In a dictionary, the entry named after the file system comes before F.
OvoObj pathStringOf(PDFileSpec spec) {
    OvoObj path = spec;
    if (isDict(spec)) {
        path = OvoDictGet(spec, KSFileSysGetName(orDefault(PDFileSpecGetFileSys(spec))));
        if (!isString(path) || LockedString(path).text().empty()) path = OvoDictGet(spec, "F"_atom);
    }
    return isString(path) ? path : kNull;
}

// Empty if there is none, or it cannot be read.
String diPathOf(PDFileSpec spec) {
    const OvoObj path = orElse(kNull, [&] { return pathStringOf(spec); });
    return isNull(path) ? String() : copyString(path);
}

PDFileSpec newPathString(const PDDocRec& doc, std::string_view diPath) {
    return OvoNewString(doc.objects(), true, diPath.data(), uint32_t(diPath.size()));
}

PDFileSpec newFileSpec(const PDDocRec& doc, KSFileSys fileSys, std::string_view diPath) {
    const OvoObj path = newPathString(doc, diPath);
    if (fileSys == KSGetDefaultFileSys()) return path;
    const OvoObj spec = OvoNewDict(doc.objects(), true, 2);
    OvoDictPut(spec, "F"_atom, path);
    OvoDictPut(spec, "FS"_atom, directName(KSFileSysGetName(fileSys)));
    return spec;
}

}  // namespace

void PDInitFileSpecMgr() {
    entry([] { globals().fileSpecHandlers.clear(); });
}

void PDRegisterFileSpecHandler(KSFileSys fileSys, const PDFileSpecHandler* handler, void* clientData) {
    entry([&] {
        requireArgument(handler && handler->size >= sizeof handler->size && handler->size <= UINT16_MAX);
        const PDFileSpecHandlerEntry added{orDefault(fileSys), handler, clientData};
        if (PDFileSpecHandlerEntry* existing = entryFor(added.fileSys)) {
            *existing = added;
        } else {
            globals().fileSpecHandlers.push_back(added);
        }
    });
}

PDFileSpec PDFileSpecNewFromKSPath(PDDoc doc, KSFileSys fileSys, KSPathName path, KSPathName relativeTo) {
    return entry([&] {
        checked(doc).requirePermission(kPDPermEdit);
        fileSys = orDefault(fileSys);
        if (const Handler handler(fileSys); handler.procs.newFromPath) {
            return callHost(handler.procs.newFromPath, handler.clientData, doc, path, relativeTo);
        }
        const HeldDocument held = hold(*doc);
        const Block<char> diPath(KSFileSysDIPathFromPath(fileSys, path, relativeTo));
        return diPath ? newFileSpec(*doc, fileSys, diPath.get()) : kNull;
    });
}

PDFileSpec PDFileSpecNewFromDIPath(PDDoc doc, KSFileSys, const char* diPath) {
    return entry([&] {
        // Only the conversion from a file system's path asks for the right to edit.
        requireArgument(diPath);
        return newPathString(checked(doc), diPath);
    });
}

KSBool PDFileSpecIsValid(PDFileSpec spec) { return kFileSpec.isValid(spec); }

OvoObj PDFileSpecGetOvoObj(PDFileSpec spec) { return spec; }

PDFileSpec PDFileSpecFromOvoObj(OvoObj obj) {
    return entry([&] { return kFileSpec.checked(obj); });
}

KSFileSys PDFileSpecGetFileSys(PDFileSpec spec) {
    return entry([&] {
        if (!isDict(spec)) return KSGetDefaultFileSys();
        const OvoObj name = OvoDictGet(spec, "FS"_atom);
        return isName(name) ? fileSysNamed(OvoNameValue(name)) : nullptr;
    });
}

KSPathName PDFileSpecAcquireKSPath(PDFileSpec spec, KSPathName relativeTo) {
    return entry([&] {
        const KSFileSys fileSys = orDefault(PDFileSpecGetFileSys(spec));
        if (const Handler handler(fileSys); handler.procs.acquirePath) {
            if (const auto path = callHost(handler.procs.acquirePath, handler.clientData, spec, relativeTo))
                return path;
        }
        return KSFileSysPathFromDIPath(fileSys, diPathOf(spec).c_str(), relativeTo);
    });
}

int32_t PDFileSpecGetDIPath(PDFileSpec spec, char* buffer, int32_t size) {
    return orElse(0, [&] {
        const String path = diPathOf(spec);
        if (size < 1) return copyToBuffer(path, buffer, size);
        const std::string_view fitting = std::string_view(path).substr(0, size_t(size) - 1);
        return fitting.empty() ? 0 : copyToBuffer(fitting, buffer, size);
    });
}
