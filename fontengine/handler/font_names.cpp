/*
 * Takes apart the names by which fonts are asked for, without copying: the base points into the
 * given name, which must outlive the result.
 */
#include "fontengine/handler/font_names.h"

#include <vern/support/strings.h>

#include "support/bytes.h"
#include "support/geometry/fixed.h"

namespace vern::fontengine {
namespace {

constexpr std::string_view kSeparators = " _";
constexpr size_t kSubsetTagLength = 6;

}  // namespace

InstanceName T1ParseInstanceName(const char* name) {
    const std::string_view text = name;
    if (text.size() > kSubsetTagLength && text[kSubsetTagLength] == '+') return {text};

    size_t end = text.find_first_of(kSeparators);
    InstanceName parsed{text.substr(0, end)};
    while (parsed.coordinateCount < kMaxAxes) {
        const size_t field = text.find_first_not_of(kSeparators, end);
        if (field == text.npos) break;
        // A field that is passed over takes up no axis: in "MyFontMM_Bold_575" the 575 becomes the
        // first coordinate.
        if (const int32_t value = CStringToInt32(name + field))
            parsed.coordinates[parsed.coordinateCount++] = intToFixed(value);
        end = text.find_first_of(kSeparators, field);
    }
    return parsed;
}

bool isVariantName(std::string_view name) {
    const size_t mark = name.rfind('$');
    // Only the last "$" counts: "A$1" is a variant, but "A$" and "A$1$x" are not.
    return mark != name.npos && mark + 1 < name.size() && isDigit(name[mark + 1]);
}

}  // namespace vern::fontengine
