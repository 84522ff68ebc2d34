/*
 * Builds the FileError enumerators, names and codes only, from an included list.
 */
#pragma once

#include "support/error.h"

namespace vern {

#define VERN_ERROR(name, code, sentence) name = code,
enum class FileError : KSErrorCode {
#include <vern/errors/file.def>
};
#undef VERN_ERROR

}  // namespace vern
