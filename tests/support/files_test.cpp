/*
 * Tests the file calls, path conversions and path strings of the support layer. The fixture maps
 * two drives onto one scratch directory, one of them with a share name, and adds a served file
 * system whose procedures some tests replace to force a failure or a delay. Files that a test
 * leaves open are closed by stopFiles in the fixture's destructor. Failures show either as a
 * returned code or as a raised error, which EXPECT_RAISES checks.
 */
#include "support/files/files.h"

#include <gmock/gmock.h>

#include <cerrno>

#include <vern/platform.h>
#include <vern/support.h>

#include "support/atoms/atoms.h"
#include "support/files/errors.h"
#include "support/files/path_strings.h"
#include "tests/common/limits.h"
#include "tests/common/progressive_file_sys.h"
#include "tests/common/raises.h"
#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

// System errors carry errno in the low bits, under 0x400D0000.
constexpr KSErrorCode kNotFound = 0x400D0000 | ENOENT;
constexpr KSFileMode kCreate = KSFileModeCreate | KSFileModeRead;

// Frees the string.
std::string taken(void* text) { return text ? Block<char>(static_cast<char*>(text)).get() : "(null)"; }

std::string readRest(KSFile file) {
    std::string text(100, '\0');
    text.resize(KSFileRead(file, text.data(), 100));
    return text;
}

// D: is a scratch directory, and N: the same one reached over a network.
class Files : public testing::Test {
protected:
    Files() {
        VernMapDrive('D', scratch.path().c_str(), nullptr);
        VernMapDrive('N', scratch.path().c_str(), "\\\\srv\\sh");
    }
    // Runs before `server` and `scratch` are destroyed, so files still open are closed while their
    // file system and drives exist.
    ~Files() override {
        stopFiles();
        for (const char letter : {'D', 'N'}) VernMapDrive(letter, nullptr, nullptr);
    }

    static KSFile open(const char* path, KSFileMode mode) {
        return openFile(nullptr, asPathName(path), mode).release();
    }

    ScratchDirectory scratch;
    ProgressiveFileSys server{"served", ProgressiveFileSys::Kind::Direct};
};

TEST_F(Files, WriteReadRenameAndRemove) {
    KSFile file = open("D:\\a", kCreate);
    EXPECT_EQ(KSFileWrite(file, "hello world", 11), 11);
    KSFileSetEOF(file, 5);
    EXPECT_EQ(KSFileGetPos(file), 5);
    EXPECT_RAISES(FileError::General, KSFileSetPos(file, -1));

    EXPECT_EQ(KSFileReopen(file, KSFileModeRead), 0u);
    EXPECT_RAISES(FileError::TransferFailed, KSFileWrite(file, "x", 1));
    // The position must survive the rename below, so that reading starts at the `e`.
    KSFileSetPos(file, 1);
    scratch.write("taken", "keep");
    EXPECT_EQ(KSFileRename(file, asPathName("D:\\taken")), 0xFFFFFFFF);
    EXPECT_EQ(KSFileRename(file, asPathName("D:\\b")), 0u);
    EXPECT_EQ(readRest(file), "ello");
    EXPECT_THAT(scratch.names(), ElementsAre("b", "taken"));

    EXPECT_EQ(KSFileCloseRemove(file), 0u);
    EXPECT_EQ(KSFileSysRemove(nullptr, asPathName("D:\\b")), kNotFound);
    EXPECT_EQ(scratch.read("taken"), "keep");
}

// A rename closes the file, and opens it again to be read from where it was.
TEST_F(Files, ARenamedFileIsOpenOnlyToBeRead) {
    KSFile file = open("D:\\a", kCreate);
    EXPECT_EQ(KSFileWrite(file, "hello", 5), 5);
    KSFileSetPos(file, 1);
    EXPECT_EQ(KSFileRename(file, asPathName("D:\\b")), 0u);
    EXPECT_RAISES(FileError::TransferFailed, KSFileWrite(file, "x", 1));
    EXPECT_EQ(readRest(file), "ello");

    // Without a new name the file is closed all the same, and the handle is 0.
    EXPECT_EQ(KSFileRename(file, nullptr), codeOf(FileError::General));
    char byte = 0;
    EXPECT_RAISES(FileError::TransferFailed, KSFileRead(file, &byte, 1));
    EXPECT_EQ(KSFileClose(file), codeOf(FileError::General));
    EXPECT_EQ(scratch.read("b"), "hello");

    const KSFileSys fileSys = KSGetDefaultFileSys();
    KSMDFile handle = nullptr;
    // The same rule one level down: without a new name, rename clears the handle it was given, and
    // with a null handle it fails and leaves the disk as it was.
    ASSERT_EQ(fileSys->open(asPathName("D:\\b"), KSFileModeWrite, &handle), 0u);
    EXPECT_EQ(fileSys->rename(&handle, asPathName("D:\\b"), nullptr), codeOf(FileError::General));
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(fileSys->rename(&handle, asPathName("D:\\b"), asPathName("D:\\c")), codeOf(FileError::General));
    EXPECT_THAT(scratch.names(), ElementsAre("b"));
}

TEST_F(Files, AFailedOpenSaysWhy) {
    // A mode without bits is an error, writing alone creates nothing, and an unmapped drive counts
    // as not found even when creating.
    const struct {
        const char* path;
        KSFileMode mode;
        KSErrorCode error;
    } cases[] = {
        {nullptr, KSFileModeRead, codeOf(FileError::General)},
        {"D:\\a", 0, codeOf(FileError::General)},
        {"D:\\a", KSFileModeWrite, kNotFound},
        {"Q:\\a", kCreate, kNotFound},
        {"D:\\", KSFileModeRead, 0x400D0000 | EISDIR},
    };
    for (const auto& c : cases) {
        KSFile file;
        EXPECT_EQ(KSFileSysOpenFile(nullptr, asPathName(c.path), c.mode, &file), c.error);
        // `file` starts uninitialised, so a failed open must set it.
        EXPECT_EQ(file, nullptr);
    }
}

TEST_F(Files, AFailedReopenFallsBackAndNeverKeepsAClosedHandle) {
    KSFile file = open("D:\\a", kCreate);
    KSFileWrite(file, "data", 4);
    EXPECT_EQ(KSFileReopen(file, 0), codeOf(FileError::General));
    EXPECT_EQ(readRest(file), "data") << "and does not create the file again";

    // The open handle outlives the name, as POSIX allows. The old call keeps that handle when it
    // fails, and still sees 4 bytes; the new one has given it up by then, so a later read raises,
    // while closing still succeeds.
    KSFileSysRemove(nullptr, asPathName("D:\\a"));
    EXPECT_EQ(KSFileReopen_OLD(file, KSFileModeRead), kNotFound);
    EXPECT_EQ(KSFileGetEOF(file), 4);
    EXPECT_EQ(KSFileReopen(file, KSFileModeRead), kNotFound);
    EXPECT_RAISES(FileError::InvalidFile, readRest(file));
    EXPECT_EQ(KSFileClose(file), 0u);
}

TEST_F(Files, CloseRemoveDeletesOnlyAfterAGoodClose) {
    // Fails the test if it is called: a close that reports or raises an error must leave the file
    // in place.
    server.fileSys()->remove = [](KSPathName) -> KSErrorCode { return ADD_FAILURE(), 0; };
    server.fileSys()->close = [](KSMDFile) -> KSErrorCode { return 42; };
    EXPECT_EQ(KSFileCloseRemove(server.open()), 42u);
    server.fileSys()->close = [](KSMDFile) -> KSErrorCode { KSRaise(42); };
    EXPECT_EQ(KSFileCloseRemove(server.open()), codeOf(FileError::CloseRemoveFailed));
    EXPECT_EQ(server.livePaths, 0);
}

TEST_F(Files, OpenFilesAreFoundAndClosedAtShutdown) {
    const size_t inUse = VernGetMemoryInUse();
    KSFile local = open("D:\\a", kCreate);
    KSFile served = server.open();
    KSFile found = nullptr;
    EXPECT_TRUE(KSFileFromMDFile(&server, server.fileSys(), &found));
    EXPECT_EQ(found, served);
    EXPECT_FALSE(KSFileFromMDFile(&server, nullptr, &found));
    EXPECT_TRUE(KSFileSysFileIsOpen(nullptr, asPathName("D:\\a")));
    EXPECT_FALSE(KSFileSysFileIsOpen(nullptr, asPathName("D:\\A")));
    EXPECT_FALSE(KSFileIsSame(local, asPathName("D:\\a"), nullptr));
    EXPECT_EQ(KSFileGetFlags(served), 0u) << "the record's size does not cover getFlags";

    stopFiles();
    EXPECT_EQ(server.openFiles + server.livePaths, 0);
    EXPECT_EQ(VernGetMemoryInUse(), inUse);
}

TEST_F(Files, AMemoryCallbackMayOpenAFileInsideAnOpen) {
    // Opens and closes a file of its own when memory runs short, which puts one open inside
    // another.
    const auto writeIndex = [](int32_t, void*) -> KSBool { return KSFileClose(open("D:\\index", kCreate)) == 0; };
    MemRegisterClientCallback(writeIndex, nullptr, 1);
    for (uint64_t successes = 0; successes < 80; ++successes) {
        // Each round starts without open files, then lets one more allocation through than the
        // round before, over 14 opens.
        stopFiles();
        const FailingAllocations failing(successes, 1);
        for (int i = 0; i < 14; ++i) open("D:\\a", kCreate);
    }
    MemUnregisterClientCallback(writeIndex, nullptr);
}

TEST_F(Files, TheRegistryRefusesASecondOfTheSameName) {
    // A copy of the default record has the same name. The default is not registered at first, so
    // the twin gets in, and the default is then refused.
    KSFileSysRec twin = *KSGetDefaultFileSys();
    EXPECT_EQ(KSFileGetFileSysByName("DOS"_atom), nullptr);
    EXPECT_TRUE(KSFileRegisterFileSys(&twin));
    EXPECT_FALSE(KSFileRegisterFileSys(KSGetDefaultFileSys()));
    EXPECT_EQ(KSFileGetFileSysByName("DOS"_atom), &twin);
}

TEST_F(Files, AsynchronousReads) {
    // Static because readAsync is a plain function pointer, so the lambda given to it cannot
    // capture.
    static std::vector<KSIOBlock*> blocks;
    const KSAsyncDoneProc done = [](KSFile, void*, intptr_t word, int32_t, int32_t bytes, KSErrorCode error,
                                    void* log) {
        static_cast<std::vector<intptr_t>*>(log)->push_back(word + bytes + error);
    };
    std::vector<intptr_t> log;
    char buffer[10];
    KSFile file = server.open();
    KSFileReadA(file, buffer, 100, 10, done, &log);
    // The word 100 plus the 6 bytes read, with no error.
    EXPECT_THAT(log, ElementsAre(106)) << "done at once, for want of readAsync";

    // The size tells which procedures the record has; ending it at writeAsync still covers
    // readAsync.
    server.fileSys()->size = offsetof(KSFileSysRec, writeAsync);
    server.fileSys()->readAsync = [](KSIOBlock* block) -> KSErrorCode { return blocks.push_back(block), 0; };
    KSFileReadA(file, buffer, 200, 10, done, &log);
    KSFileReadA(file, buffer, 300, 10, done, &log);
    // Finishes the later read first: each block must lead back to its own call, so 310 comes
    // before 210.
    for (; !blocks.empty(); blocks.pop_back()) {
        blocks.back()->bytesDone = 10;
        blocks.back()->doneProc(blocks.back());
    }
    EXPECT_THAT(log, ElementsAre(106, 310, 210));
}

TEST_F(Files, TemporaryNamesAreCreatedAndDoNotRunOut) {
    for (int i = 0; i < 40; ++i) {
        EXPECT_THAT(taken(KSFileSysGetTempPathName(nullptr, asPathName("D:\\f.pdf"))),
                    MatchesRegex(R"(D:\\aa[a-z][0-9]{5})"));
    }
    const OwnedPath path(KSFileSysGetTempPathName(nullptr, nullptr));
    char name[5];
    KSFileSysGetNameFromPath(nullptr, path.get(), name, sizeof name);
    EXPECT_STREQ(name, "Kest");
    EXPECT_EQ(scratch.names().size(), 41u);
    EXPECT_EQ(KSFileSysGetTempPathName(nullptr, asPathName("D:\\missing\\f.pdf")), nullptr);
}

TEST_F(Files, PlatformPaths) {
    // `.` and `..` are resolved in a POSIX path, while a path that begins with a drive is left as
    // it is.
    EXPECT_EQ(taken(KSPathFromPlatformPath("/a/./x/../b:c")), "C:\\a\\b:c");
    EXPECT_EQ(taken(KSPathFromPlatformPath("d:x\\..")), "d:x\\..");
    EXPECT_THAT(taken(KSPathFromPlatformPath("a.pdf")), MatchesRegex(R"(C:(\\.+)?\\a\.pdf)"));
    EXPECT_GT(KSFileSysGetStorageFreeSpace(nullptr, asPathName("D:\\not\\yet")), 0u);
    EXPECT_EQ(KSFileSysGetStorageFreeSpace(nullptr, asPathName("Q:\\")), 0xFFFFFFFF);
}

struct PathCase {
    const char* from;
    const char* relativeTo;
    const char* result;
};

TEST_F(Files, ToDeviceIndependentPaths) {
    // A relative answer needs the same drive, compared by case: `D:` and `d:` differ. A drive
    // mapped with a share is written as that share. Two slashes mark a path without a drive, three
    // a share.
    const PathCase cases[] = {
        {R"(D:\docs\a.pdf)", nullptr, "/D/docs/a.pdf"},
        {R"(D:\docs\a.pdf)", R"(D:\docs\old\b.pdf)", "../a.pdf"},
        {R"(D:\docs\a.pdf)", R"(d:\docs\b.pdf)", "/D/docs/a.pdf"},
        {R"(n:\a\b)", nullptr, "/srv/sh/a/b"},
        {R"(\a)", R"(\b)", "//a"},
        {R"(\\srv\sh\f)", nullptr, "///srv/sh/f"},
        {R"(a\b)", nullptr, "a/b"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(taken(KSFileSysDIPathFromPath(nullptr, asPathName(c.from), asPathName(c.relativeTo))), c.result);
    }
}

TEST_F(Files, FromDeviceIndependentPaths) {
    // An absolute path ignores the base, except that `//a` takes its drive. `/srv/sh` goes back to
    // N: through the mapping, while `/srv/shop` matches no share, and `srv` is read as a drive.
    // Surplus `..` stop at the root, and `..x` is a plain name.
    const PathCase cases[] = {
        {"/D/a/b", R"(E:\f)", R"(D:\a\b)"},
        {"/D", nullptr, "D:"},
        {"/srv/sh/a", nullptr, R"(N:\a)"},
        {"/srv/shop/a", nullptr, R"(srv:\shop\a)"},
        {"//a", R"(D:\d\f)", R"(D:\a)"},
        {"//a", R"(\d\f)", R"(\a)"},
        {"///srv/sh/f", R"(D:\d\f)", R"(\\srv\sh\f)"},
        {"../x", R"(D:\d\e\f)", R"(D:\d\x)"},
        {"../../../../x", R"(D:\d\f)", R"(D:\x)"},
        {"../../x", R"(\\srv\sh\d\f)", R"(\\srv\sh\x)"},
        {"..x/y", R"(D:\d\f)", R"(D:\d\..x\y)"},
        {"../x", "f", "x"},
    };
    for (const PathCase& c : cases) EXPECT_STREQ(pathFromDIPath(c.from, c.relativeTo).c_str(), c.result);

    const auto existing = [] { return taken(KSFileSysPathFromDIPath(nullptr, "../x.pdf", asPathName(R"(D:\d\e\f)"))); };
    // The answer is null as long as the file does not exist, though the path could be worked out.
    EXPECT_EQ(existing(), "(null)");
    scratch.write("d/x.pdf", "");
    EXPECT_EQ(existing(), R"(D:\d\x.pdf)");
}

TEST(PathStrings, RelativePaths) {
    // Whole components are compared, so `x` and `xy` do not match, and an escaped slash belongs to
    // its component. The base's last component counts as a file and costs no `../`. Equal paths
    // give the full path back.
    const PathCase cases[] = {
        {"/C/docs/a.pdf", "/C/docs/b.pdf", "a.pdf"},
        {"/C/x/a.pdf", "/C/xy/b.pdf", "../x/a.pdf"},
        {"/C/a.pdf", "/C/y/z/b.pdf", "../../a.pdf"},
        {"/C/y/z/a.pdf", "/C/b.pdf", "y/z/a.pdf"},
        {"/C/x", "/D/y", "../C/x"},
        {"/C/a", "/C/a/b", "../a"},
        {"/C/a/b", "/C/a", "a/b"},
        {"/C/a", "/C/a", "/C/a"},
        {R"(/C/a\/b/c)", R"(/C/a\/d/e\)", R"(../a\/b/c)"},
        {"", "/C/a", "../"},
        {nullptr, "/C/a", "(null)"},
        {"/C/a", nullptr, "(null)"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(taken(MakeRelativePathString(c.from, c.relativeTo)), c.result);

    // The names have 601 characters and differ in the last one alone, so comparing shortened
    // copies would take them for equal.
    const std::string name(600, 'n');
    EXPECT_EQ(taken(MakeRelativePathString(("/" + name + "1/a").c_str(), ("/" + name + "2/b").c_str())),
              "../" + name + "1/a");
}

TEST(PathStrings, Components) {
    char component[8];
    // The component is copied without its escapes, and the answer points at the slash that follows
    // it. Null means that the path has no more components.
    EXPECT_STREQ(ExtractPathStringComponent(R"(a\/b/c)", component), "/c");
    EXPECT_STREQ(component, "a/b");
    EXPECT_EQ(ExtractPathStringComponent("abc\\", component), nullptr);
    EXPECT_STREQ(component, "abc");
    // A leading slash ends an empty component and is not consumed, so a caller must step over it
    // to go on.
    EXPECT_STREQ(ExtractPathStringComponent("/C", component), "/C");
    EXPECT_STREQ(component, "");
    component[0] = 'x';
    EXPECT_EQ(ExtractPathStringComponent(nullptr, component), nullptr);
    EXPECT_STREQ(component, "");
    EXPECT_EQ(ExtractPathStringComponent("a/b", nullptr), nullptr);
}

}  // namespace
}  // namespace vern::test
