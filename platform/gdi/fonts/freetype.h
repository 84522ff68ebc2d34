// FreeType, loaded when a TrueType face is first opened. Most documents have none, and linking it would cost each of
// them half a dozen shared libraries at start-up.
#pragma once

#include <freetype/freetype.h>
#include <freetype/ftmodapi.h>
#include <freetype/ftoutln.h>
#include <freetype/tttables.h>

#include <memory>

namespace vern::gdi {

#define VERN_FREETYPE_FUNCTIONS(X) \
    X(FT_Init_FreeType)            \
    X(FT_Done_FreeType)            \
    X(FT_Get_Module)               \
    X(FT_Open_Face)                \
    X(FT_Done_Face)                \
    X(FT_Get_Postscript_Name)      \
    X(FT_Load_Sfnt_Table)          \
    X(FT_Get_CMap_Format)          \
    X(FT_Set_Charmap)              \
    X(FT_Get_Char_Index)           \
    X(FT_Get_Name_Index)           \
    X(FT_Set_Pixel_Sizes)          \
    X(FT_Load_Glyph)               \
    X(FT_Outline_EmboldenXY)       \
    X(FT_Outline_Transform)        \
    X(FT_Outline_Translate)        \
    X(FT_Outline_Get_CBox)         \
    X(FT_Outline_Get_Bitmap)       \
    X(FT_Outline_Decompose)

// A running instance of the library, with its functions under their own names.
class FreeType {
public:
    // The one that is running, or a new one. Null when FreeType is not installed.
    static std::shared_ptr<const FreeType> acquire();

    FreeType() = default;
    FreeType(const FreeType&) = delete;
    ~FreeType();

    FT_Library library() const { return library_; }
    // Only the TrueType driver is shown the font, whatever it claims to be. Null when the driver refuses it.
    FT_Face openFace(FT_Open_Args source) const;

#define VERN_DECLARE(name) decltype(&::name) name = nullptr;
    VERN_FREETYPE_FUNCTIONS(VERN_DECLARE)
#undef VERN_DECLARE

private:
    bool start();

    FT_Library library_ = nullptr;
};

}  // namespace vern::gdi
