/*
 * Writes a colour space in PostScript by filling numbers into fixed templates. The overload that
 * takes an object finds the family and, where they will be used, the calibration parameters, and
 * hands them to the other. That one writes either a plain name or a CIE dictionary, whose
 * remaining entries come from the writer for the family.
 */
#include "content/postscript/color_spaces.h"

#include <algorithm>

#include "content/operators/color.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using graphics::GFCalParams;
using Numbers = std::span<const Fixed>;

// Writes `text` with the next of `numbers` in the place of each #.
void format(KSStm stm, std::string_view text, Numbers numbers) {
    // The text needs a # for each number, since without one find returns npos and the rest of the
    // text would be written again. With two numbers, [0 # 0 #] goes out in five pieces.
    for (const Fixed number : numbers) {
        const size_t place = text.find('#');
        PSWriteBytes(stm, text.substr(0, place));
        PSWriteFixed(stm, number);
        text.remove_prefix(place + 1);
    }
    PSWriteBytes(stm, text);
}

bool allAre(Numbers numbers, Fixed value) {
    return std::all_of(numbers.begin(), numbers.end(), [&](Fixed number) { return number == value; });
}

// The decoded grey is multiplied by the white point, so 1 comes out as white itself, and RangeLMN
// has to follow because its default ends at 1. A white point of 1 1 1 needs neither entry.
void writeCalGray(KSStm stm, const GFCalParams& params) {
    if (!allAre(params.whitePoint, kFixedOne)) {
        format(stm, "\t/MatrixA [# # #]\r", params.whitePoint);
        format(stm, "\t/RangeLMN [0 # 0 # 0 #]\r", params.whitePoint);
    }
    if (params.gamma[0] != kFixedOne) format(stm, "\t/DecodeA {# exp}bind\r", {params.gamma, 1});
}

void writeCalRGB(KSStm stm, const GFCalParams& params) {
    constexpr Fixed kIdentity[] = {kFixedOne, 0, 0, 0, kFixedOne, 0, 0, 0, kFixedOne};
    if (!std::equal(std::begin(kIdentity), std::end(kIdentity), params.matrix))
        format(stm, "\t/MatrixLMN [ # # # # # \r\t\t# # # #]\r", params.matrix);
    if (!allAre(params.gamma, kFixedOne))
        format(stm, "\t/DecodeLMN [{# exp}bind\r\t\t{# exp}bind\r\t\t{# exp}bind]\r", params.gamma);
}

void writeLab(KSStm stm, const GFCalParams& params) {
    // The ABC steps make the middle value (L* + 16) / 116, the first that plus a* / 500, and the
    // third that minus b* / 200. DecodeLMN then cubes values from 6/29 up, puts smaller ones on a
    // straight line, and scales the outer two by the white point. L* 100 with a* and b* 0 gives 1
    // each, thus white; L* 0 gives 4/29 each, which the line takes to 0.
    constexpr std::string_view kToXYZ =
        "\t/DecodeABC [{16 add 116 div} bind {500 div} bind {200 div} bind] \r"
        "\t/MatrixABC [1 1 1 1 0 0 0 0 -1]\r"
        "\t/DecodeLMN [\r"
        "\t\t{dup 6 29 div ge {dup dup mul mul}\r"
        "\t\t  {4 29 div sub 108 841 div mul} ifelse # mul} bind\r"
        "\t\t{dup 6 29 div ge {dup dup mul mul}\r"
        "\t\t  {4 29 div sub 108 841 div mul} ifelse} bind\r"
        "\t\t{dup 6 29 div ge {dup dup mul mul}\r"
        "\t\t  {4 29 div sub 108 841 div mul} ifelse # mul} bind]\r";
    format(stm, "\t/RangeABC [0 100 # # # #]\r", labRange(params));
    format(stm, kToXYZ, std::array{params.whitePoint[0], params.whitePoint[2]});
}

KSAtom uncalibrated(KSAtom family) {
    switch (family) {
    case "CalGray"_atom: return "DeviceGray"_atom;
    case "CalRGB"_atom:
    case "Lab"_atom: return "DeviceRGB"_atom;
    case "CalCMYK"_atom: return "DeviceCMYK"_atom;
    default: return family;
    }
}

}  // namespace

void PSEmitCIEColorSpace(const PSOutput& out, KSAtom family, const GFCalParams* params) {
    if (out.isLevel1() || !params) {
        PSWriteChar(out.stm, '/');
        return PSWriteAtomString(out.stm, uncalibrated(family));
    }

    PSWriteBytes(out.stm, family == "CalGray"_atom ? "[/CIEBasedA <<\r" : "[/CIEBasedABC <<\r");
    format(out.stm, "\t/WhitePoint [# # #]\r", params->whitePoint);
    if (!allAre(params->blackPoint, 0)) format(out.stm, "\t/BlackPoint [# # #]\r", params->blackPoint);
    (family == "CalGray"_atom ? writeCalGray : family == "CalRGB"_atom ? writeCalRGB : writeLab)(out.stm, *params);
    PSWriteBytes(out.stm, "\t>>]");
}

void PSEmitCIEColorSpace(const PSOutput& out, OvoObj space) {
    const bool isArray = objects::isArray(space);
    const KSAtom family = OvoNameValue(isArray ? OvoArrayGet(space, 0) : space);
    // Parameters are read only if they will be written, so at level 1 a calibrated array is judged
    // by its name alone.
    if (out.isLevel1() || !isArray || !isCalibrated(family)) return PSEmitCIEColorSpace(out, family, nullptr);
    const GFCalParams params = PDColorSpaceParseCal(space, family);
    PSEmitCIEColorSpace(out, family, &params);
}

}  // namespace vern::content
