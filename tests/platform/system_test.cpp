/*
 * Tests the layer that offers Windows-style paths, profiles, temporary files and modules on a
 * POSIX system. Drive mappings, the profile directory and the font directory belong to the
 * process, so a test that sets one clears it again before it ends. The scratch directory also
 * receives the temporary files, which lets a test count them.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <vern/platform.h>

#include "platform/system/directories.h"
#include "platform/system/message_box.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/temp_files.h"
#include "tests/common/scratch_directory.h"

namespace vern::platform {
namespace {

using test::ScratchDirectory;

TEST(Paths, ExactCaseFirstThenAnyAndNeverAboveTheDrive) {
    const ScratchDirectory scratch;
    for (const char* name : {"Docs/a.pdf", "Docs/A.PDF", R"(Docs/in\side.pdf)", R"(odd\a.pdf)", R"(Odd\Names/a.pdf)"})
        scratch.write(name, "");
    ASSERT_TRUE(mapDrive('n', scratch.path(), R"(\\srv\sh)"));
    EXPECT_FALSE(mapDrive('C', scratch.path()));

    // An exact name wins over one that differs in case, so a.pdf and A.PDF are told apart. A
    // missing last part keeps the spelling asked for, `..` stops at the drive's root, and a share
    // matches by whole names, so `shop` is not `sh`. An unmapped drive or share gives an empty
    // answer.
    const std::pair<std::string, std::string> cases[] = {
        {R"(N:\Docs\A.PDF)", scratch / "Docs/A.PDF"},
        {R"(n:/DOCS/a.pdf)", scratch / "Docs/a.pdf"},
        {R"(N:\..\..\docs\New)", scratch / "Docs/New"},
        {R"(\\SRV\sh\docs\a.pdf)", scratch / "Docs/a.pdf"},
        {R"(\\srv\shop\a.pdf)", ""},
        {R"(Q:\a.pdf)", ""},
        {scratch / "docs//a.pdf", scratch / "Docs/a.pdf"},
        {"C:\\", "/"},
        // A POSIX name with a backslash in it, where the separated components name nothing.
        {R"(N:\docs\in\side.pdf)", scratch / R"(Docs/in\side.pdf)"},
        {R"(N:\ODD\A.pdf)", scratch / R"(odd\a.pdf)"},
        {R"(N:\odd\names\A.PDF)", scratch / R"(Odd\Names/a.pdf)"},
        {R"(N:\docs\in\other.pdf)", scratch / "Docs/in/other.pdf"},
    };
    for (const auto& [path, native] : cases) EXPECT_EQ(nativePath(path), native) << path;
    mapDrive('N', "");
}

TEST(TempFiles, ArePrivateAndGoWithTheProcessThatMadeThem) {
    const ScratchDirectory scratch;
    const File unnamed = openScratchFile();
    const std::string ours = createTempFile("our");
    const std::string lasting = createUniqueFile(scratch / "");
    for (const std::string& path : {ours, lasting}) {
        struct stat status;
        ASSERT_EQ(stat(nativePath(path).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }

    // Runs in a child process, whose exit code 0 means that its file was made. The two names left
    // are `ours` and `lasting`: the child's file went with it, and the unnamed one has no entry.
    EXPECT_EXIT(std::exit(createTempFile("child").empty()), testing::ExitedWithCode(0), "");
    EXPECT_EQ(scratch.names().size(), 2u);
    VernRemoveTempFiles();
    EXPECT_FALSE(fileExists(ours));
    EXPECT_TRUE(unnamed && fileExists(lasting));
}

TEST(Profiles, ReadSectionsOfAFileInTheProfileDirectory) {
    const ScratchDirectory scratch;
    scratch.write(
        "view.ini",
        "Count=1\r\n[ Fonts ]\r\n; Old=x\r\n  Times Roman = \"a b\" \r\nCount=-12px\nEmpty=\n[Next]\nSize=big");
    VernSetProfileDirectory(scratch.path().c_str());
    // Times Roman, Count and Empty: the line with the semicolon is a comment, and the first Count
    // stands before the section.
    EXPECT_EQ(profileSection("VIEW.INI", "fonts").size(), 3u);
    EXPECT_EQ(profileString("view.ini", "Fonts", "times roman"), "a b");
    EXPECT_EQ(profileString("view.ini", "Fonts", "Size"), std::nullopt);
    // Reading stops at the first character that is no part of a number, so `big` gives 0; the
    // default is for a missing or empty value.
    EXPECT_EQ(profileInt("view.ini", "Fonts", "Count", 7), -12);
    EXPECT_EQ(profileInt("view.ini", "Fonts", "Empty", 7), 7);
    EXPECT_EQ(profileInt(scratch / "view.ini", "Next", "Size", 7), 0);
    EXPECT_EQ(profileInt("", "Next", "Size", 7), 7);
    VernSetProfileDirectory(nullptr);
}

TEST(Directories, FontsAreBesideTheLibraryUnlessTheHostSaysOtherwise) {
    VernSetFontDirectory("/opt/fonts/");
    EXPECT_EQ(fontDirectory(), R"(C:\opt\fonts)");
    VernSetFontDirectory(nullptr);
    EXPECT_THAT(fontDirectory(), testing::EndsWith(R"(\lib\FONTS)"));
}

TEST(MessageBox, IsOneHarmlessLine) {
    testing::internal::CaptureStderr();
    messageBox("Fonts", "one\ntwo\x1b[2J");
    // The newline and the escape character each become a space, so a terminal sees one line and no
    // control sequence.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fonts: one two [2J\n");
}

TEST(Modules, SmallHandlesAreNoModules) {
    EXPECT_NE(findSymbol(dlopen(nullptr, RTLD_LAZY), "getpid"), nullptr);
    // With glibc a null handle is RTLD_DEFAULT, for which dlsym would find getpid, so it must be
    // refused beforehand.
    EXPECT_EQ(findSymbol(nullptr, "getpid"), nullptr);
}

}  // namespace
}  // namespace vern::platform
