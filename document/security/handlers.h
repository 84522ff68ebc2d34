// The security handlers that a document may name as its Filter.
#pragma once

#include <optional>

#include <vern/document.h>

#include "support/memory/containers.h"

namespace vern::document {

struct PDCryptHandlerEntry {
    bool operator==(const PDCryptHandlerEntry&) const = default;

    const PDCryptHandler* procs = nullptr;  // the host's own record; null for no handler
    KSAtom filter = KSAtomNull;
    KSAtom userName = KSAtomNull;
};

class CryptHandlerRegistry {
public:
    // Raises if either name is taken.
    void add(const PDCryptHandlerEntry& handler);
    std::optional<PDCryptHandlerEntry> find(KSAtom filter) const;
    const Vector<PDCryptHandlerEntry>& entries() const { return entries_; }

private:
    Vector<PDCryptHandlerEntry> entries_;  // oldest first
};

// The password handler. It is not registered, but serves "Standard" unless a host's handler does.
extern const PDCryptHandler kStandardHandler;

}  // namespace vern::document
