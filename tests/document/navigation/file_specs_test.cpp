/*
 * Converts paths to file specifications and back, with the default file system and with one
 * registered under the name Mac. Each test loads a small document whose own objects are numbered
 * from 5, then reads a specification through diPathOf or as a platform path. The handler tests
 * depend on order: a specification with /FS /Mac has no file system until a handler is registered
 * for it.
 */
#include "support/files/files.h"
#include "tests/common/scratch_directory.h"
#include "tests/document/navigation/fixture.h"

namespace vern::test {
namespace {

using namespace objects;

using FileSpecTest = NavigationFixture;

// The text "untouched" in the result shows that the call wrote nothing. The size may not exceed
// 100, the length of the buffer.
std::string diPathOf(PDFileSpec spec, int32_t size = 100) {
    char path[100] = "untouched";
    PDFileSpecGetDIPath(spec, path, size);
    return path;
}

// Its paths are the default file system's.
KSFileSysRec fileSysNamedMac() {
    KSFileSysRec record = *KSGetDefaultFileSys();
    record.getFileSysName = [] { return "Mac"_atom; };
    return record;
}

TEST_F(FileSpecTest, APathComesBackAsItWent) {
    load(fileWith({}));
    const ScratchDirectory folder;
    const OwnedPath base(KSPathFromPlatformPath(folder.write("a.pdf", "").c_str()));
    const OwnedPath target(KSPathFromPlatformPath(folder.write("more/b.pdf", "").c_str()));
    // The base is a file, and the result is relative to its folder: more/b.pdf beside a.pdf.
    const PDFileSpec spec = PDFileSpecNewFromKSPath(doc, nullptr, target.get(), base.get());
    EXPECT_TRUE(isString(spec));
    EXPECT_EQ(diPathOf(spec), "more/b.pdf");
    EXPECT_STREQ(pathText(OwnedPath(PDFileSpecAcquireKSPath(spec, base.get())).get()), pathText(target.get()));

    KSFileSysRec mac = fileSysNamedMac();
    const PDFileSpec foreign = PDFileSpecNewFromKSPath(doc, &mac, target.get(), base.get());
    EXPECT_EQ(getName(foreign, "FS"_atom), "Mac"_atom);
    EXPECT_EQ(diPathOf(foreign), "more/b.pdf");
    // Without this callback and without a base no path can be formed, and the result is a null
    // object, not an error.
    mac.diPathFromPath = nullptr;
    EXPECT_TRUE(isNull(PDFileSpecNewFromKSPath(doc, &mac, target.get(), nullptr)));
}

TEST_F(FileSpecTest, TheFileSystemsOwnEntryComesFirst) {
    load(fileWith({"<< /DOS (dos) /F (any) >>", "<< /DOS () /F (any) >>", "<< /F 1 >>"}));
    // The DOS entry wins over F, an empty one gives way to F, and an F that is a number gives
    // nothing.
    EXPECT_EQ(diPathOf(object(5)), "dos");
    EXPECT_EQ(diPathOf(object(6)), "any");
    // Size 3 has room for two characters and the closing zero, so "any" is cut to "an".
    EXPECT_EQ(diPathOf(object(6), 3), "an");
    EXPECT_EQ(diPathOf(object(7)), "untouched");
    for (const int32_t size : {1, 0, -1}) EXPECT_EQ(diPathOf(object(5), size), "untouched");
    // A null buffer asks for the length alone: 3 for "dos".
    EXPECT_EQ(PDFileSpecGetDIPath(object(5), nullptr, INT32_MAX), 3);
    EXPECT_RAISES(DocError::BadFileSpec, PDFileSpecFromOvoObj(directInteger(1)));
}

TEST_F(FileSpecTest, AHandlerTakesOverAsFarAsItsSizeGoes) {
    load(fileWith({"<< /FS /Mac /Mac (there) /F (nowhere) >>"}));
    KSFileSysRec mac = fileSysNamedMac();
    EXPECT_EQ(PDFileSpecGetFileSys(object(5)), nullptr);

    PDFileSpecHandler handler{
        .size = sizeof handler,
        .newFromPath = [](void* text, PDDoc in, KSPathName,
                          KSPathName) { return PDFileSpecNewFromDIPath(in, nullptr, static_cast<char*>(text)); },
        .acquirePath = [](void* text, PDFileSpec, KSPathName) { return static_cast<KSPathName>(text); },
    };
    // The later registration for the same file system replaces the earlier, data pointer included,
    // so "second" comes back below.
    char first[] = "first", second[] = "second";
    PDRegisterFileSpecHandler(&mac, &handler, first);
    PDRegisterFileSpecHandler(&mac, &handler, second);
    EXPECT_EQ(PDFileSpecGetFileSys(object(5)), &mac);
    EXPECT_EQ(diPathOf(object(5)), "there");
    EXPECT_EQ(diPathOf(PDFileSpecNewFromKSPath(doc, &mac, nullptr, nullptr)), "second");
    EXPECT_STREQ(pathText(PDFileSpecAcquireKSPath(object(5), nullptr)), "second");

    // The change takes effect without a new registration, so the handler must live as long as it
    // may be called.
    handler.acquirePath = [](void*, PDFileSpec, KSPathName) -> KSPathName { KSRaise(kDocErrorBadFileSpec); };
    EXPECT_RAISES(DocError::BadFileSpec, PDFileSpecAcquireKSPath(object(5), nullptr));
    // One byte short, the size no longer covers acquirePath, which then counts as absent and
    // yields null.
    handler.size = sizeof handler - 1;
    EXPECT_EQ(PDFileSpecAcquireKSPath(object(5), nullptr), nullptr);
    for (const uint32_t size : {3, 65536}) {
        handler.size = size;
        EXPECT_RAISES(GeneralError::BadArgument, PDRegisterFileSpecHandler(nullptr, &handler, nullptr));
    }
}

TEST(FileSpec, HandlersAreRefusedBeforeStartUp) {
    // The size is right, so the refusal comes from the library not being started.
    const PDFileSpecHandler handler{.size = sizeof handler};
    EXPECT_RAISES(GeneralError::BadArgument, PDRegisterFileSpecHandler(nullptr, &handler, nullptr));
}

}  // namespace
}  // namespace vern::test
