#pragma once

#include <span>

#include <vern/extensions.h>

namespace vern::extensions {

// One of the library's own tables. Its entries are final; the selectors that it leaves out stay replaceable.
struct BuiltInTable {
    struct Entry {
        int32_t selector;
        KSProc function;
    };

    const char* name;
    uint32_t highestVersion;
    int32_t selectors;
    std::span<const Entry> entries;
};

// Turns the lines of include/vern/tables/ into entries.
#define VERN_ENTRY(selector, function) {selector, reinterpret_cast<KSProc>(function)},

// Registers a server that builds the table when it is first asked for.
HFTServer serve(const BuiltInTable& table);

HFTServer KSRegisterCoreHFTServer();
HFTServer KSRegisterKestSupportHFTServer();

}  // namespace vern::extensions
