/*
 * Loads FreeType at run time and shares one instance: acquire() hands out the one that runs or
 * starts another, and the last holder to let go shuts it down.
 */
#include "platform/gdi/fonts/freetype.h"

#include <dlfcn.h>

#include "platform/system/module.h"

namespace vern::gdi {

std::shared_ptr<const FreeType> FreeType::acquire() {
    static std::weak_ptr<const FreeType> running;
    if (auto shared = running.lock()) return shared;

    auto started = std::make_shared<FreeType>();
    if (!started->start()) return nullptr;
    // Held weakly, so that this static does not itself keep the library running.
    running = started;
    return started;
}

bool FreeType::start() {
    static void* const module = dlopen("libfreetype.so.6", RTLD_LAZY | RTLD_LOCAL);
#define VERN_FIND(name)                                                           \
    name = reinterpret_cast<decltype(name)>(platform::findSymbol(module, #name)); \
    if (!name) return false;
    VERN_FREETYPE_FUNCTIONS(VERN_FIND)
#undef VERN_FIND
    return FT_Init_FreeType(&library_) == 0;
}

FreeType::~FreeType() {
    // A start that lacked a function leaves library_ null, and there is nothing to shut down.
    if (library_) FT_Done_FreeType(library_);
}

FT_Face FreeType::openFace(FT_Open_Args source) const {
    source.flags |= FT_OPEN_DRIVER;
    source.driver = FT_Get_Module(library_, "truetype");
    FT_Face face = nullptr;
    return source.driver && FT_Open_Face(library_, &source, 0, &face) == 0 ? face : nullptr;
}

}  // namespace vern::gdi
