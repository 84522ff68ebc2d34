// Shared by the code that reads font dictionaries.
#pragma once

#include <array>
#include <optional>

#include "document/document.h"
#include "fonts/font.h"
#include "objects/access.h"
#include "support/geometry/geometry.h"

namespace vern::fonts {

using document::isTransient;

inline constexpr int32_t kUnitsPerEm = 1000;

// The first N elements of the array under `key`, if there are that many and all are numbers.
template <size_t N>
std::optional<std::array<Fixed, N>> getNumbers(OvoObj dictionary, KSAtom key) {
    const OvoObj array = OvoDictGet(dictionary, key);
    if (!objects::isArray(array)) return std::nullopt;
    std::array<Fixed, N> numbers;
    for (size_t i = 0; i < N; ++i) {
        const OvoObj element = OvoArrayGet(array, int32_t(i));
        if (!objects::isNumber(element)) return std::nullopt;
        numbers[i] = OvoFixedValue(element);
    }
    return numbers;
}

inline std::optional<FixedRect> getFontBBox(OvoObj dictionary) {
    const auto n = getNumbers<4>(dictionary, "FontBBox"_atom);
    return n ? std::optional(FixedRect{(*n)[0], (*n)[3], (*n)[2], (*n)[1]}) : std::nullopt;
}

inline std::optional<FixedMatrix> getFontMatrix(OvoObj dictionary) {
    const auto n = getNumbers<6>(dictionary, "FontMatrix"_atom);
    return n ? std::optional(FixedMatrix{(*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5]}) : std::nullopt;
}

constexpr Fixed toEms(int32_t thousandths) { return fixedDiv(thousandths, kUnitsPerEm); }

constexpr FixedRect toEms(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {toEms(left), toEms(top), toEms(right), toEms(bottom)};
}

// Logs `warning` with the font's name, unless its document has had a warning about a font already.
void warnOnce(const PDFontRec& font, DocError warning);

}  // namespace vern::fonts
