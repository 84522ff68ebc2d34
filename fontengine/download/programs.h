// The PostScript by which a printer makes one font of another that it has.
#pragma once

#include <initializer_list>
#include <string_view>

#include "fontengine/handler/instance.h"

namespace vern::fontengine {

// A font's name as a single token, which can also stand inside a string.
String printerNameOf(std::string_view name);

// The same font under a second name.
String renamingProgram(std::string_view name, std::string_view source);

// A copy of the font under `name`, with the glyphs of `codeMap` as its encoding.
String reencodingProgram(std::string_view name, std::string_view source, const LoadedFont& font,
                         const CodeMap& codeMap);

// An instance of a multiple-master font, blended from `base` with the instance's weights.
String blendingProgram(std::string_view name, std::string_view base, const T1Instance& instance);

// A substitute font made from `base`, its glyphs fitted as the instance fits them.
String substitutionProgram(std::string_view name, std::string_view base, T1Instance& instance);

// `form` with the next of `values` in the place of each @.
String filledIn(std::string_view form, std::initializer_list<std::string_view> values);

}  // namespace vern::fontengine
