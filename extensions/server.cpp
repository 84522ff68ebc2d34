#include "extensions/server.h"

#include "support/atoms/atoms.h"
#include "support/memory/containers.h"
#include "support/scope.h"

using namespace vern;
using extensions::BuiltInTable;

using OwnedTable = std::unique_ptr<KSCallback, Calls<HFTDestroy>>;

struct HFTServerRec {
    KSAtom name = KSAtomNull;
    bool withdrawn = false;

    HFTServerProvideProc provide = nullptr;
    HFTServerDestroyProc destroy = nullptr;
    void* clientData = nullptr;

    // In place of those, for the library's own.
    const BuiltInTable* builtIn = nullptr;
    OwnedTable built;
};

namespace {

// The oldest first. Withdrawn servers stay until shutdown, since plug-ins may still hold them.
Vector<Owned<HFTServerRec>> servers;

HFTServer addServer(const char* name) {
    auto server = make<HFTServerRec>();
    server->name = intern(name);
    return servers.emplace_back(std::move(server)).get();
}

HFT provideBuiltIn(HFTServerRec& server, uint32_t version) {
    const BuiltInTable& description = *server.builtIn;
    if (version > description.highestVersion) return nullptr;
    if (!server.built) {
        OwnedTable table(HFTNew(&server, description.selectors));
        for (const auto [selector, function] : description.entries)
            HFTReplaceEntry(table.get(), selector, function, kHFTEntryFinal);
        server.built = std::move(table);
    }
    return server.built.get();
}

}  // namespace

HFTServer extensions::serve(const BuiltInTable& table) {
    const HFTServer server = addServer(table.name);
    server->builtIn = &table;
    return server;
}

HFTServer HFTServerNew(const char* name, HFTServerProvideProc provide, HFTServerDestroyProc destroy, void* clientData) {
    return entry([&] {
        HFTServerRec unlisted{.provide = provide, .destroy = destroy, .clientData = clientData};
        ScopeExit onFailure([&] { HFTServerDestroy(&unlisted); });
        requireArgument(name != nullptr);
        const HFTServer server = addServer(name);
        onFailure.dismiss();
        unlisted.name = server->name;
        *server = std::move(unlisted);
        return server;
    });
}

void HFTServerDestroy(HFTServer server) {
    if (!server) return;
    server->withdrawn = true;
    server->built.reset();
    if (server->destroy) entry([&] { callHost(server->destroy, server, server->clientData); });
}

KSAtom HFTServerGetName(HFTServer server) { return server ? server->name : KSAtomNull; }

HFT HFTServerGetHFT(HFTServer server, uint32_t version) {
    return entry([&]() -> HFT {
        if (!server) return nullptr;
        if (server->builtIn) return provideBuiltIn(*server, version);
        return server->provide ? callHost(server->provide, server, version, server->clientData) : nullptr;
    });
}

HFT KSGetHFTByNameAndVersion(KSAtom name, uint32_t version) {
    for (auto server = servers.rbegin(); server != servers.rend(); ++server) {
        if ((*server)->name == name && !(*server)->withdrawn) return HFTServerGetHFT(server->get(), version);
    }
    return nullptr;
}

void HFTServerShutdown() { servers = decltype(servers)(); }
