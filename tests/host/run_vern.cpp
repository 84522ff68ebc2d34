/*
 * Runs the vern command through the shell in a fresh directory and gathers its exit status and
 * both output streams, and reads fixture files whole.
 */
#include "tests/host/run_vern.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/common/scratch_directory.h"

namespace vern::test {

Outcome runVern(const std::string& arguments, std::string_view file, const std::string& environment) {
    const ScratchDirectory folder, temporary;
    folder.write("in.pdf", file);
    // The file name comes last, so arguments that end in # make it a shell comment and can name
    // in.pdf elsewhere.
    const std::string command = "cd " + folder.path() + " && </dev/null >out 2>err TMPDIR=" + temporary.path() + " " +
                                environment + " '" VERN_COMMAND "' " + arguments + " in.pdf";
    const int status = std::system(command.c_str());
    EXPECT_THAT(temporary.names(), testing::IsEmpty());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.read("out"), folder.read("err")};
}

std::string readDocument(const std::string& name) {
    std::ostringstream contents;
    contents << std::ifstream(VERN_FIXTURES "/" + name, std::ios::binary).rdbuf();
    return contents.str();
}

}  // namespace vern::test
