// The index file of the disk cache: a header, then a line for each entry, the least recently used first.
#pragma once

#include "support/memory/containers.h"

struct PCacheEntryRec {
    vern::String key;
    vern::String attributes;
    vern::String fileName;
    vern::String date;  // of the last use
    int32_t size = 0;
};

namespace vern {

// Skips the lines that make no sense. Raises for a wrong header, and when memory runs out.
Vector<PCacheEntryRec> PCacheReadIndex(KSStm stm);

void PCacheWriteIndex(KSStm stm, const Vector<PCacheEntryRec>& entries);

}  // namespace vern
