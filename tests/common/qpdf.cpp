/*
 * Saves a PDF in a scratch directory, runs the qpdf tool on it through the shell, and returns what
 * the tool sent to standard output.
 */
#include "tests/common/qpdf.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/common/scratch_directory.h"

namespace vern::test {

std::string qpdfOutput(std::string_view pdf, const std::string& arguments) {
    const ScratchDirectory folder;
    const std::string command =
        "qpdf '" + folder.write("in.pdf", pdf) + "' " + arguments + " >'" + folder / "out" + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    return folder.read("out");
}

std::string rewrittenByQpdf(std::string_view pdf, const std::string& options) {
    // The last dash makes standard output the destination, where qpdfOutput collects it.
    return qpdfOutput(pdf, "--static-id --allow-weak-crypto --compress-streams=n " + options + " -");
}

}  // namespace vern::test
