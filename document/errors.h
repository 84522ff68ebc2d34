/*
 * Turns the error lists of the .def files into enumerations, one enumerator for each VERN_ERROR,
 * leaving out its sentence.
 */
#pragma once

#include "support/error.h"

namespace vern {

#define VERN_ERROR(name, code, sentence) name = code,
enum class DocError : KSErrorCode {
#include <vern/errors/document.def>
};
enum class PageError : KSErrorCode {
#include <vern/errors/page.def>
};
enum class ModelError : KSErrorCode {
#include <vern/errors/model.def>
};
#undef VERN_ERROR

}  // namespace vern
