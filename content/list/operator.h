// The operators of the page-description language.
#pragma once

#include <cstdint>
#include <string_view>

namespace vern::content {

// X(enumerator, spelling, operands): `operands` counts the numbers of an operator that takes just so many.
// clang-format off
#define VERN_OPERATORS(X)                                                                                         \
    X(Save, "q", 0) X(Restore, "Q", 0) X(Concat, "cm", 6) X(LineWidth, "w", 1) X(Dash, "d", 0)                    \
    X(Flatness, "i", 1) X(LineJoin, "j", 0) X(LineCap, "J", 0) X(MiterLimit, "M", 1) X(Intent, "ri", 0)           \
    X(ExtGState, "gs", 0) X(PostScript, "PS", 0) X(XObject, "Do", 0) X(InlineImage, "BI", 0)                      \
    /* Colour */                                                                                                  \
    X(FillGray, "g", 0) X(StrokeGray, "G", 0) X(FillRGB, "rg", 0) X(StrokeRGB, "RG", 0) X(FillCMYK, "k", 0)       \
    X(StrokeCMYK, "K", 0) X(FillSpace, "cs", 0) X(StrokeSpace, "CS", 0) X(FillColor, "sc", 0)                     \
    X(StrokeColor, "SC", 0) X(FillPattern, "scn", 0) X(StrokePattern, "SCN", 0)                                   \
    /* Text and glyph procedures */                                                                               \
    X(BeginText, "BT", 0) X(EndText, "ET", 0) X(CharSpacing, "Tc", 1) X(WordSpacing, "Tw", 1)                     \
    X(HorizontalScale, "Tz", 1) X(Leading, "TL", 1) X(Font, "Tf", 0) X(RenderMode, "Tr", 0) X(Rise, "Ts", 1)      \
    X(MoveText, "Td", 2) X(MoveTextSetLeading, "TD", 2) X(TextMatrix, "Tm", 6) X(NextLine, "T*", 0)               \
    X(Show, "Tj", 0) X(ShowArray, "TJ", 0) X(NextLineShow, "'", 0) X(NextLineShowSpaced, "\"", 0)                 \
    X(GlyphWidth, "d0", 2) X(GlyphWidthAndBox, "d1", 6)                                                           \
    /* The segments of a path */                                                                                  \
    X(MoveTo, "m", 2) X(LineTo, "l", 2) X(CurveTo, "c", 6) X(CurveToV, "v", 4) X(CurveToY, "y", 4)                \
    X(ClosePath, "h", 0) X(Rectangle, "re", 4)                                                                    \
    /* Those that only the parser sees */                                                                         \
    X(Fill, "f", 0) X(CloseFill, "F", 0) X(EOFill, "f*", 0) X(Stroke, "S", 0) X(CloseStroke, "s", 0)              \
    X(FillStroke, "B", 0) X(EOFillStroke, "B*", 0) X(CloseFillStroke, "b", 0) X(CloseEOFillStroke, "b*", 0)       \
    X(EndPath, "n", 0) X(Clip, "W", 0) X(EOClip, "W*", 0) X(BeginArray, "[", 0) X(EndArray, "]", 0)               \
    X(BeginCompatibility, "BX", 0) X(EndCompatibility, "EX", 0)
// clang-format on

enum class Op : uint8_t {
#define VERN_OPERATOR(enumerator, spelling, operands) enumerator,
    // The order of the list is part of its meaning, because values are compared as ranges:
    // runElement in content/machine.cpp tells text, colour and state operators apart by where
    // BeginText and FillGray stand. A new operator has to go inside its own group.
    VERN_OPERATORS(VERN_OPERATOR)
#undef VERN_OPERATOR
    // A whole path with the way it is painted. It has no spelling.
    Path,
    // Like Path, this has no row in kOperators, which ends with the last operator of the list.
    Unknown,
};

// The names are made from string literals, which is where the zero after each comes from.
struct PDContentOp {
    std::string_view name;  // followed by a zero
    uint8_t numbers;
};

// Expanded from the same list as Op, so that the value of an operator is the index of its row:
// Save is 0, and row 0 is "q".
inline constexpr PDContentOp kOperators[] = {
#define VERN_OPERATOR(enumerator, spelling, operands) {spelling, operands},
    VERN_OPERATORS(VERN_OPERATOR)
#undef VERN_OPERATOR
};

// Path is the first value without a row, so this one comparison keeps both Path and Unknown from
// reading past the table.
constexpr std::string_view nameOf(Op op) { return op < Op::Path ? kOperators[size_t(op)].name : ""; }
// Has no such check, so `op` must stand before Path. Zero does not mean that there are no
// operands: rg has 0 here too. For a segment of a path it is twice the number of points, so the 6
// of CurveTo makes walkPath hand out three.
constexpr size_t numbersOf(Op op) { return kOperators[size_t(op)].numbers; }

// Holds only while the four operators from Show to NextLineShowSpaced stand side by side in the
// list.
constexpr bool showsText(Op op) { return op >= Op::Show && op <= Op::NextLineShowSpaced; }

}  // namespace vern::content
