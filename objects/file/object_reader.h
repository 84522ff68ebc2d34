#pragma once

#include "objects/store/draft.h"
#include "objects/store/entry_table.h"

namespace vern::objects {

// Parses the object that `entry` places in the document's file or in the spill file, and leaves that file's stream
// where it stood. If the entry knows the type, the object must have it.
Draft readObject(OvoDocRec& doc, ObjectId id, const Entry& entry);

}  // namespace vern::objects
