// The engine's state, and the handles by which the font server knows its fonts.
#pragma once

#include <list>
#include <optional>

#include "fontengine/handler/font_store.h"
#include "fontengine/handler/renderer.h"

namespace vern::fontengine {

struct T1FontHandle {
    using List = std::list<T1FontHandle, Allocator<T1FontHandle>>;

    Shared<const FontFile> file;
    OwnedFile writing;                   // while the font server is writing the program
    std::optional<T1Instance> instance;  // once it has finished
    List::iterator place;
};

// All that a reset throws away.
struct T1Handler {
    T1Handler(const Vector<T1FontDirRec>& directories, const T1HandlerClientProcs& client, const T1RenderRec& render)
        : store(directories, client), renderer(render) {}

    FontStore store;
    T1Renderer renderer;
    T1FontHandle::List handles;
};

struct T1Engine {
    T1RenderRec render;
    Vector<T1FontDirRec> directories;
    T1FontDirRec tempDirectory;
    T1HandlerClientProcs client;
    std::optional<T1Handler> handler;  // there while the engine is started
};

// Both raise unless the engine is started.
T1Engine& engine();
T1Handler& handler();

// Raises for a font that is still being written.
T1Instance& T1FontGetInstance(fonts::FontHandle handle);

bool T1HandlerInitialize();
bool T1HandlerReset();

// What the engine registers with the font server.
extern const fonts::FSFontServerProcs kT1ServerProcs;

// Sends a font to a PostScript device, through the client's procedures.
fonts::DownloadResult T1FontDownload(fonts::FontId id, void* context, fonts::FontHandle handle);

}  // namespace vern::fontengine
