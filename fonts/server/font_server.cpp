/*
 * Runs the life of the one FontServer that holds the registered servers, the font database and the
 * default font. The first call to fontServer() creates it; start() lets the platform hook register
 * servers before it initialises them, restart() and stop() empty the database before they turn to
 * the servers, and FSShutdown destroys it. The platform hooks and the KestFSPlatSpec live outside
 * it, so they carry over to a later start.
 */
#include "fonts/server/font_server.h"

#include "fonts/font.h"
#include "support/scope.h"

namespace vern::fonts {
namespace {

constexpr std::string_view kDefaultFontSources[] = {"Helvetica", "Arial", "ZarvoSansMM", "ZarvoSerifMM"};
constexpr std::string_view kDefaultFontName = " ";

// The platform describes itself before start-up, once for the life of the process.
FSPlatformHooks gHooks;
KestFSPlatSpec gPlatSpec{};

FontServer* gServer = nullptr;

}  // namespace

FontServer& fontServer() {
    if (!gServer) [[unlikely]]
        gServer = make<FontServer>().release();
    return *gServer;
}

const KestFSPlatSpec& platSpec() { return gPlatSpec; }

int32_t FontServer::registerServer(const FSFontServerProcs& procs) {
    // Each server gets its own allocation because fonts keep raw pointers to it, which must stay
    // good when this vector grows.
    servers_.push_back(make<FSFontServerProcs>(procs));
    const auto index = int32_t(servers_.size() - 1);
    if (started_ && procs.init) procs.init();
    return index;
}

bool FontServer::start() {
    if (started_) return true;
    // Runs while started_ is still false, so servers registered by the hook are not initialised on
    // registration but once, in the loop below.
    if (gHooks.init) gHooks.init();
    bool succeeded = true;
    for (const auto& server : servers_) {
        // There is no short circuit: a server that fails does not keep the later ones from
        // starting.
        if (server->init) succeeded &= server->init();
    }
    started_ = true;
    return succeeded;
}

void FontServer::dropFonts() {
    database.clear();
    defaultFont_ = kNoFont;
}

void FontServer::restart() {
    dropFonts();
    if (gHooks.reinit) gHooks.reinit();
    for (const auto& server : servers_) {
        if (server->reinit) server->reinit();
    }
}

void FontServer::stop() {
    dropFonts();
    for (const auto& server : servers_) {
        if (server->shutdown) server->shutdown();
    }
    if (gHooks.shutdown) gHooks.shutdown();
}

ServerFont* FontServer::defaultFont() {
    if (ServerFont* font = database.byId(defaultFont_); font && !font->isClosed()) return font;
    for (const std::string_view source : kDefaultFontSources) {
        Owned<ServerFont> font = ServerFont::find(servers_, source, nullptr);
        if (!font) continue;
        // A completed copy under the default name is preferred. If none can be derived or
        // completed, the opened source font itself stands in.
        Owned<ServerFont> copy = font->derive(nullptr);
        if (copy && copy->complete(kDefaultFontName)) font = std::move(copy);
        font->origin = Origin::Default;
        ServerFont* kept = database.add(std::move(font)).release();
        defaultFont_ = kept->id;
        defaultFontSource_ = source;
        return kept;
    }
    return nullptr;
}

void FSSetPlatformHooks(const FSPlatformHooks& hooks) { gHooks = hooks; }

int32_t FSRegisterFontServer(const FSFontServerProcs& procs) {
    int32_t index = -1;
    caught([&] { index = fontServer().registerServer(procs); });
    return index;
}

int32_t FSFontGetName(FontId id, char* buffer, int32_t size) {
    const ServerFont* font = gServer ? gServer->database.byId(id) : nullptr;
    return font && buffer ? copyName(font->name(), buffer, size) : 0;
}

bool FSInitialize() { return fontServer().start(); }

void FSShutdown() {
    // Clears gServer and destroys the object even when stop() raises.
    const ScopeExit forget([] { Owned<FontServer>(std::exchange(gServer, nullptr)); });
    if (gServer) gServer->stop();
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

void FSReinitialize() {
    entry([] {
        if (gServer) gServer->restart();
    });
}

void KestFSRgstPlatSpec(const KestFSPlatSpec* spec) {
    entry([&] { gPlatSpec = required(spec); });
}
