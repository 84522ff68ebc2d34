// Opens the input as a PDF file, with repair, and checks that its objects come back the same after being dropped,
// changed and spilled.
#include <algorithm>
#include <cstdlib>

#include "objects/document.h"
#include "objects/resolve.h"
#include "support/streams/stream.h"
#include "tests/common/objects_fixture.h"

namespace vern::objects {
namespace {

// Keeps the time for one input bounded, as does the depth limit for direct objects nested in one
// another.
constexpr uint32_t kMaxObjects = 64;
constexpr int kMaxDepth = 20;

// A digest of the object and its direct parts, the parts' ids included.
uint64_t digestOf(OvoObj obj, int depth = 0) {
    uint64_t digest = identityOf(obj);
    // An indirect part counts by its identity alone, which also stops cycles through references.
    // The object at depth 0 is let through, since it is the one being digested.
    if (depth == kMaxDepth || (depth != 0 && isIndirect(obj)) || !findBody(obj)) return digest;
    if (isString(obj)) return digest ^ std::hash<std::string_view>()(LockedString(obj).text());
    for (size_t index = 0; index < findBody(obj)->count; ++index) {
        // The body is looked up anew for every slot, so no pointer to it is held across the
        // recursion. Multiplying by 31 makes the order of the parts count.
        digest = digest * 31 + digestOf(findBody(obj)->slots()[index], depth + 1);
    }
    return digest;
}

// Objects without a body, or whose first digest raises, are skipped, as there is nothing to
// compare against.
void exercise(OvoDoc doc, OvoObj obj) {
    uint64_t digest = 0;
    if (caught([&] { digest = digestOf(obj); }) != 0 || !findBody(obj)) return;
    for (const bool spill : {false, true}) {
        // The first round drops an unchanged body; the second marks it changed first, so that
        // dropping it has to preserve the contents.
        if (spill) doc->store().markChanged(obj.body);
        OvoObjUnload(obj);
        if (digestOf(obj) != digest) std::abort();
    }

    char data[256];
    caught([&] { OwnedStream(OvoStreamOpenStm(obj, OvoOpenUnfiltered))->read(data, sizeof data); });
    caught([&] { OvoObjCopyMe(obj, doc); });
}

void readFile(KSStm stm, bool smallPages) {
    const std::unique_ptr<OvoDocRec, Calls<OvoDocDispose>> doc(OvoNewDoc(smallPages));
    if (caught([&] { OvoDocOpen(doc.get(), stm, true, 0, 0); }) != 0) return;

    const uint8_t key[] = {1, 2, 3, 4, 5};
    // Set only after opening, and only for inputs of odd size, which are also those with small
    // pages.
    if (smallPages) OvoDocSetCryptData(doc.get(), 1, key, sizeof key);
    const uint32_t count = std::min(doc->store().indirectTable().count(), kMaxObjects);
    for (uint32_t number = 0; number < count; ++number) exercise(doc.get(), reference(doc.get(), int32_t(number), 0));
    caught([&] { OvoObjDestroyTree(OvoObjCopyTree(OvoDocGetRoot(doc.get()), doc.get(), nullptr, nullptr)); });
    // Comes last because it destroys the tree that the steps above read.
    caught([&] { OvoObjDestroyTree(OvoDocGetRoot(doc.get())); });
}

}  // namespace
}  // namespace vern::objects

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KSInitialize();
    vern::test::startObjects();
    vern::entry([&] {
        // Stream and document both end inside this block, before the libraries are shut down in
        // the reverse order of their start.
        const vern::OwnedStream stm(KSMemStmRdOpen(data, int32_t(size)));
        vern::objects::readFile(stm.get(), size % 2 != 0);
    });
    OvoFinalize();
    KSShutdown();
    return 0;
}
