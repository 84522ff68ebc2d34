/*
 * Makes an enumerator of each entry in font_server.def, keeping its code and dropping its
 * sentence.
 */
#pragma once

#include "support/error.h"

namespace vern {

#define VERN_ERROR(name, code, sentence) name = code,
enum class FontServerError : KSErrorCode {
#include <vern/errors/font_server.def>
};
#undef VERN_ERROR

}  // namespace vern
