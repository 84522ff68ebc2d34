/*
 * Builds two error enums from lists of VERN_ERROR lines, leaving out their sentences.
 */
#pragma once

#include "support/error.h"

namespace vern {

#define VERN_ERROR(name, code, sentence) name = code,
enum class ObjectError : KSErrorCode {
#include <vern/errors/object.def>
};
enum class SyntaxError : KSErrorCode {
#include <vern/errors/syntax.def>
};
#undef VERN_ERROR

}  // namespace vern
