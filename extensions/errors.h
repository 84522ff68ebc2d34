#pragma once

#include "support/error.h"

namespace vern {

#define VERN_ERROR(name, code, sentence) name = code,
enum class ExtensionError : KSErrorCode {
#include <vern/errors/extension.def>
};
#undef VERN_ERROR

}  // namespace vern
