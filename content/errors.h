/*
 * Turns the entries of two lists into the enumerators of two error enums.
 */
#pragma once

#include "support/error.h"

namespace vern {

#define VERN_ERROR(name, code, sentence) name = code,
enum class ContentError : KSErrorCode {
#include <vern/errors/content.def>
};
enum class GraphicsError : KSErrorCode {
#include <vern/errors/graphics.def>
};
#undef VERN_ERROR

}  // namespace vern
