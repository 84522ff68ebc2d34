// The names by which a page's content reaches its resources: "/F1 9 Tf" reaches the font F1. Only the operators that
// look a resource up by a name operand matter here, and nothing else of the content's syntax.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <vern/vern.h>

namespace vern::host {

// The operators that reach a resource by name, by the category that they look it up in.
enum class NameUse { GraphicsState, Shading, XObject, Pattern, Font };

// The decoded bytes of a content stream, or of an array of them joined by white space, as far as they can be read.
// A stream that cannot be read, as one whose filter the library lacks, is the drawing's to report: it adds nothing.
// Never raises.
std::string readContent(OvoObj contents);

// Calls `use` for each of those operators with the last name before it. Strings, comments and the samples of inline
// images are passed over.
void scanNames(std::string_view content, const std::function<void(NameUse, const std::string& name)>& use);

}  // namespace vern::host
