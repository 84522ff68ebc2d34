// The Core and KestSupport tables.

#include <vern/support.h>

#include "extensions/server.h"
#include "support/error.h"

namespace vern::extensions {
namespace {

const BuiltInTable::Entry kCoreEntries[] = {
#include <vern/tables/core.def>
};

const BuiltInTable::Entry kKestSupportEntries[] = {
#include <vern/tables/kest_support.def>
};

const BuiltInTable kCore{"Core", kCoreHFTVersion, std::size(kCoreEntries), kCoreEntries};
const BuiltInTable kKestSupport{"KestSupport", kKestSupportHFTVersion, std::size(kKestSupportEntries),
                                kKestSupportEntries};

}  // namespace

HFTServer KSRegisterCoreHFTServer() { return serve(kCore); }
HFTServer KSRegisterKestSupportHFTServer() { return serve(kKestSupport); }

}  // namespace vern::extensions

Fixed KSHFTClientFixedMul(Fixed a, Fixed b) { return FixedMul(a, b); }
Fixed KSHFTClientFixedDiv(Fixed a, Fixed b) { return FixedDiv(a, b); }
Fixed KSHFTClientCStringToFixed(const char* text) {
    return vern::entry([&] {
        vern::requireArgument(text != nullptr);
        return CStringToFixed(text);
    });
}

void KSHFTClientFixedToCString(Fixed value, char* buffer, size_t size, int16_t precision) {
    FixedToCString(value, buffer, size, precision);
}
