/*
 * Takes the one engine through its life. Directories, the temporary directory and the render
 * settings are stored first, and whichever comes first creates the engine. T1HandlerInit then
 * copies the client and builds the handler from all of these, and from there on engine() and
 * handler() give access to it. A reset rebuilds only the handler, while termination frees
 * everything.
 */
#include "fontengine/handler/handler.h"

namespace vern::fontengine {
namespace {

// Not an owner: if a host exits without shutting down, the file layer may be gone before our files could be closed.
T1Engine* gEngine = nullptr;

bool isStarted() { return gEngine && gEngine->handler; }

// Runs one of the steps that come before the start. False when memory runs out.
template <class Step>
bool setUp(Step step) {
    return caught([&] {
               if (!gEngine) gEngine = make<T1Engine>().release();
               step(*gEngine);
           }) == 0;
}

T1InitResult start(T1Engine& engine, const char** missingFont) {
    // The handler's presence is what counts as started, so every way out but the last must remove
    // it: a refused registration, a missing font or a raised error.
    ScopeExit stop([&] { engine.handler.reset(); });
    engine.handler.emplace(engine.directories, engine.client, engine.render);
    if (fonts::FSRegisterFontServer(kT1ServerProcs) < 0) return T1InitResult::Failed;
    for (const char* name : engine.client.requiredFonts) {
        if (engine.handler->store.findFontFile(name)) continue;
        if (missingFont) *missingFont = name;
        return T1InitResult::FontMissing;
    }
    stop.dismiss();
    return T1InitResult::Started;
}

}  // namespace

T1Engine& engine() {
    requireArgument(isStarted());
    return *gEngine;
}

T1Handler& handler() { return *engine().handler; }

uint16_t T1AddFontDirectory(const T1FontDirRec& directory) {
    // One more entry would get kNoDirectory itself as its index, which callers could not tell from
    // a failure.
    if (gEngine && gEngine->directories.size() == kNoDirectory) return kNoDirectory;
    if (!setUp([&](T1Engine& engine) { engine.directories.push_back(directory); })) return kNoDirectory;
    return uint16_t(gEngine->directories.size() - 1);
}

bool T1SetTempFontFileSys(const T1FontDirRec& directory) {
    return setUp([&](T1Engine& engine) { engine.tempDirectory = directory; });
}

bool T1SetRenderProcs(const T1RenderRec& render) {
    return setUp([&](T1Engine& engine) { engine.render = render; });
}

T1InitResult T1HandlerInit(const T1HandlerClientProcs* client, const char** missingFont) {
    if (isStarted()) return T1InitResult::Started;
    if (!gEngine || gEngine->directories.empty()) return T1InitResult::NoDirectory;
    if (!client || !client->sansFontName || !client->serifFontName) return T1InitResult::BadClient;
    gEngine->client = *client;
    // Stays the answer if start() raises before it can return one.
    T1InitResult result = T1InitResult::Failed;
    caught([&] { result = start(*gEngine, missingFont); });
    return result;
}

bool T1HandlerInitialize() { return isStarted(); }

bool T1HandlerReset() {
    // Before the start engine() raises inside caught(), which gives false. The old handler is
    // destroyed before the new one is built, so an error in between leaves the engine not started.
    return caught([] { engine().handler.emplace(gEngine->directories, gEngine->client, gEngine->render); }) == 0;
}

void T1HandlerTerminate() { const Owned<T1Engine> ended(std::exchange(gEngine, nullptr)); }

}  // namespace vern::fontengine
