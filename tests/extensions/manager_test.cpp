/*
 * Runs six scripted plug-ins through the extension manager and compares the log that each has
 * gathered. The handler's load receives the Script and parks it in loading, because the handshake
 * callbacks get no Script of their own and read that variable instead. This holds only while a
 * plug-in's handshake runs before the next load. The begin and failure callbacks and the handler's
 * unload write the logs.
 */
#include <gmock/gmock.h>

#include <sstream>

#include <vern/extensions.h>

#include "tests/common/support_fixture.h"

namespace vern::test {
namespace {

// How a plug-in behaves.
struct Script {
    const char* label;
    // Follows the label unless set. The default may read label because that member is declared,
    // and so initialized, first.
    const char* name = label;
    bool loads = true;
    uint32_t version = kKSHandshakeVersion;
    bool hasHandshake = true;
    KSBool (*pass2)() = nullptr;
    std::ostringstream log;
};
Script* loading = nullptr;

KSBool secondStage(uint32_t, KSExtensionPassProcs* procs) {
    procs->extensionName = KSAtomFromString(loading->name);
    procs->pass2 = loading->pass2;
    // Raises on purpose: the log of good must show no error code for it and still end in
    // "unloaded".
    procs->unload = [] { KSRaise(1); };
    return true;
}

KSBool firstStage(uint32_t, KSExtensionHandshake* handshake) {
    handshake->secondStage = secondStage;
    return handshake->core != nullptr;
}

KSExtensionHandler handler{
    .size = sizeof handler,
    .load = [](KSExtensionHandler*, void* script, KSHandshakeProc* handshake, uint32_t* version) -> KSBool {
        loading = static_cast<Script*>(script);
        *handshake = loading->hasHandshake ? firstStage : nullptr;
        *version = loading->version;
        return loading->loads;
    },
    .unload = [](KSExtensionHandler*, void* script) { static_cast<Script*>(script)->log << " unloaded"; },
};

using Manager = SupportFixture;

TEST_F(Manager, AFailingPlugInIsReportedAndUnloadedWhileTheOthersGoOn) {
    Script scripts[] = {{.label = "good", .pass2 = []() -> KSBool { return true; }},
                        {.label = "unloadable", .loads = false},
                        {.label = "old", .version = 1},
                        {.label = "mute", .hasHandshake = false},
                        {.label = "twin", .name = "good"},
                        {.label = "unwilling", .pass2 = []() -> KSBool { return false; }}};
    const KSAtom handlerName = KSAtomFromString("PlugInFile");
    KSRegisterExtensionHandlerByName(handlerName, &handler);
    EXPECT_RAISES(GeneralError::NameRegistered, KSRegisterExtensionHandlerByName(handlerName, &handler));

    // Static, since the two lambdas below use it without a capture. The keys are the handles that
    // KSExtensionNew answers, and each leads back to the script whose log is to be written.
    static std::map<KSExtension, Script*> scriptOf;
    for (Script& script : scripts) scriptOf[KSExtensionNew(handlerName, &script)] = &script;
    const auto begin = [](KSExtension extension, int32_t pass, void*) { scriptOf[extension]->log << pass; };
    const auto failure = [](KSExtension extension, int32_t, KSErrorCode error, void*) {
        scriptOf[extension]->log << ' ' << std::hex << error;
    };
    KSExtensionMgrInitAllExtensions(begin, failure, nullptr);
    KSExtensionMgrUnloadAllExtensions(begin, failure, nullptr);
    // Unloading again must add nothing, so "unloaded" stands once in each expected log.
    KSExtensionMgrUnloadAllExtensions(begin, failure, nullptr);

    std::vector<std::string> logs;
    for (const Script& script : scripts) logs.push_back(script.log.str());
    // Single digits are passes and the long hexadecimal numbers are error codes. The script good
    // goes through passes 0, 2 and 4. The script unwilling fails in pass 2, where its pass2
    // answers false, and the other four fail in pass 0.
    EXPECT_THAT(logs, testing::ElementsAre("024 unloaded", "0 400b0008 unloaded", "0 400b0003 unloaded",
                                           "0 400b0008 unloaded", "0 400b0005 unloaded", "02 400b0004 unloaded"));

    // Room for two characters and the terminator, so the name is cut to "Ho", and the answer of 2
    // leaves the terminator out.
    char name[3];
    EXPECT_EQ(KSExtensionGetUIName(gKSExtension, name, sizeof name), 2);
    EXPECT_STREQ(name, "Ho");
}

}  // namespace
}  // namespace vern::test
