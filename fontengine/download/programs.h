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

// T1DownloadReencoded
String reencodingProgram(std::string_view name, std::string_view source, const LoadedFont& font,
                         const CodeMap& codeMap);

// T1DownloadMMInstance
String blendingProgram(std::string_view name, std::string_view base, const T1Instance& instance);

// T1DownloadSubstFont
String substitutionProgram(std::string_view name, std::string_view base, T1Instance& instance);

// `form` with the next of `values` in the place of each @.
String filledIn(std::string_view form, std::initializer_list<std::string_view> values);

}  // namespace vern::fontengine
