/*
 * Keeps the library's settings in a small table searched from front to back, and starts and stops
 * the parts it relies on.
 */
#include <vern/support/notifications.h>
#include <vern/support/startup.h>

#include "support/atoms/atoms.h"
#include "support/files/files.h"
#include "support/memory/containers.h"
#include "support/upcalls.h"

using namespace vern;

namespace {

constexpr char kProduct[] = "Ondrel";

struct KSConfigEntry {
    KSAtom key;
    intptr_t value;
};
Vector<KSConfigEntry> configuration;

intptr_t* findValue(KSAtom key) {
    for (KSConfigEntry& setting : configuration) {
        if (setting.key == key) return &setting.value;
    }
    return nullptr;
}

}  // namespace

void KSInitialize() {
    entry([] {
        // Atoms come first, since the settings are keyed by them.
        KSAtomInitialize();
        KSSetConfiguration("CanEdit"_atom, false);
        KSSetConfiguration("Product"_atom, reinterpret_cast<intptr_t>(kProduct));
        extensions::start();
    });
}

void KSShutdown() {
    entry([] {
        extensions::stop();
        SetUpNotifications();
        // The keys are atoms, so the table is emptied before the atoms go.
        configuration = Vector<KSConfigEntry>();
        stopFiles();
        KSAtomShutdown();
    });
}

intptr_t KSGetConfiguration(KSAtom key) {
    const intptr_t* value = findValue(key);
    // An unknown key answers -1, which a stored -1 would look just like.
    return value ? *value : -1;
}

void KSSetConfiguration(KSAtom key, intptr_t value) {
    // A known key is overwritten in place, so the table holds one entry per key.
    if (intptr_t* stored = findValue(key))
        *stored = value;
    else
        entry([&] { configuration.push_back({key, value}); });
}
