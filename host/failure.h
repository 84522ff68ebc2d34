// Errors, in words.
#pragma once

#include <string>

#include <vern/types.h>

namespace vern::host {

// What the command itself throws when it cannot go on, as the library throws KSException.
struct Failure {
    std::string message;
};

// The name that messages give the standard output, where a file's name would stand.
inline constexpr const char* kStandardOutput = "the standard output";

// That the output `name`, a file's path or kStandardOutput, could not be written, with the reason that `error`, an
// errno, gives, if any. Every output that fails is told in these words.
Failure outputNotWritten(const std::string& name, int error);
inline Failure outputNotWritten(int error) { return outputNotWritten(kStandardOutput, error); }

// Lower case and without a full stop, to follow a colon.
std::string sentenceFor(KSErrorCode code);

// That the document at `path` uses Flate, with the cure, which for an encrypted document needs its password.
std::string flateIsUnsupported(const std::string& path);

// The same for an error in the document at `path`, with the cure if the cause is one that has a known cure.
// `detail` is what the library's log adds to the code, such as the name of a font.
std::string explain(KSErrorCode code, const std::string& path, const std::string& detail = "");

}  // namespace vern::host
