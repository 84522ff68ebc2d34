// The sixteen fonts that come with the library. tools/font_files makes their files during the build.
#pragma once

#include <string_view>

namespace vern::fonts {

inline constexpr char kSansSubstitutionFont[] = "ZarvoSansMM";
inline constexpr char kSerifSubstitutionFont[] = "ZarvoSerifMM";

// The program is baseName plus ".pfb"; the metrics lie in the PFM folder under metricsExtension.
// So "Courier" leads to com_____.pfb and PFM\com_____.pfm.
struct BuiltInFont {
    std::string_view name;
    std::string_view baseName;
    std::string_view metricsExtension = ".pfm";
};

// builtInPath compares these names exactly, case included, so an entry must be spelled as the
// engine asks for it.
inline constexpr BuiltInFont kBuiltInFonts[] = {
    {kSansSubstitutionFont, "zx______", ".mmm"},
    {kSerifSubstitutionFont, "zy______", ".mmm"},
    {"Courier", "com_____"},
    {"Courier-Bold", "cob_____"},
    {"Courier-BoldOblique", "cobo____"},
    {"Courier-Oblique", "coo_____"},
    {"Helvetica", "hv______"},
    {"Helvetica-Bold", "hvb_____"},
    {"Helvetica-BoldOblique", "hvbo____"},
    {"Helvetica-Oblique", "hvo_____"},
    {"Symbol", "sy______"},
    {"Times-Roman", "tir_____"},
    {"Times-Bold", "tib_____"},
    {"Times-BoldItalic", "tibi____"},
    {"Times-Italic", "tii_____"},
    {"ZapfDingbats", "zd______"},
};

}  // namespace vern::fonts
