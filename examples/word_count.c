/* A plug-in: counts the words of each document that the host opens, and offers that to other plug-ins.
 *
 *     cc -shared -fPIC word_count.c $(pkg-config --cflags --libs vern32) -o word_count.so
 *     vern info sample.pdf --plugin word_count.so */

#include <stdio.h>

#include <vern/plugin.h>

static KSExtension self;
static HFT core, support, objects, model;

/* ---- Our own table, "WordCount", has one entry. ---- */

enum { kWordCountVersion = 1, kCountWordsSelector = 1 };
static HFT ownTable;
static HFTServer ownServer;

static KSBool countOne(PDWordFinder finder, PDWord word, int32_t page, void* count) {
    (void)finder, (void)word, (void)page;
    ++*(int32_t*)count;
    return 1;
}

static int32_t CountWords(PDDoc doc) {
    int32_t count = 0;
    PDWordFinder finder = VERN_CALL(model, PDDocGetWordFinder)(doc, 0);
    for (int32_t page = 0; page < VERN_CALL(model, PDDocGetNumPages)(doc); ++page)
        VERN_CALL(model, PDWordFinderEnumWords)(finder, page, countOne, &count);
    return count;
}

static HFT provide(HFTServer server, uint32_t version, void* unused) {
    (void)server, (void)unused;
    return version <= kWordCountVersion ? ownTable : NULL;
}

/* ---- Its use ---- */

static HFT lookUp(const char* name, uint32_t version) {
    return VERN_CALL(core, KSGetHFTByNameAndVersion)(VERN_CALL(core, KSAtomFromString)(name), version);
}

static void documentOpened(KVWord document, KVWord error, void* unused) {
    (void)error, (void)unused;
    PDDoc doc = (PDDoc)document;
    OvoObj catalog = VERN_CALL(objects, OvoDocGetRoot)(VERN_CALL(model, PDDocGetOvoDoc)(doc));
    KSBool hasOutline = VERN_CALL(objects, OvoDictKnown)(catalog, VERN_CALL(core, KSAtomFromString)("Outlines"));

    HFT wordCount = lookUp("WordCount", kWordCountVersion); /* as any other plug-in would find it */
    printf("%d words, %s outline\n", VERN_CALL(wordCount, CountWords)(doc), hasOutline ? "an" : "no");
}

/* ---- The passes: first every plug-in publishes its tables, then all look up those of the others. ---- */

static KSBool publish(void) {
    support = lookUp("KestSupport", kKestSupportHFTVersion);
    ownServer = VERN_CALL(support, HFTServerNew)("WordCount", provide, NULL, NULL);
    ownTable = VERN_CALL(support, HFTNew)(ownServer, 1);
    KSCallback callback = VERN_CALL(core, KSCallbackCreate)(self, (KSProc)CountWords);
    VERN_CALL(support, HFTReplaceEntry)(ownTable, kCountWordsSelector, callback, kHFTEntryReplaceable);
    return 1;
}

static KSBool importTables(void) {
    objects = lookUp("Ovo", kOvoHFTVersion);
    model = lookUp("PDModel", kPDModelHFTVersion);
    return objects && model;
}

static KSBool subscribe(void) {
    KVExtensionMgrRegisterNotification(kKVDocDidOpen, self, (KSProc)documentOpened, NULL);
    return 1;
}

static void unload(void) {
    KVExtensionMgrUnregisterNotification(kKVDocDidOpen, self, (KSProc)documentOpened, NULL);
    VERN_CALL(support, HFTServerDestroy)(ownServer);
    VERN_CALL(support, HFTDestroy)(ownTable);
}

static KSBool introduce(uint32_t version, KSExtensionPassProcs* procs) {
    (void)version;
    procs->extensionName = VERN_CALL(core, KSAtomFromString)("WordCount");
    procs->pass1 = publish;
    procs->pass2 = importTables;
    procs->pass3 = subscribe;
    procs->unload = unload;
    return 1;
}

KSBool VernPlugInMain(uint32_t version, KSExtensionHandshake* handshake) {
    self = handshake->extension;
    core = handshake->core;
    handshake->secondStage = introduce;
    return version == kKSHandshakeVersion;
}
