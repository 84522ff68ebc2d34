// The Ovo table.

#include <vern/objects.h>

#include "extensions/server.h"
#include "objects/upcalls.h"

namespace vern::extensions {
namespace {

const BuiltInTable::Entry kEntries[] = {
#include <vern/tables/ovo.def>
};

const BuiltInTable kOvo{"Ovo", kOvoHFTVersion, std::size(kEntries), kEntries};

}  // namespace

void OvoRegisterOvoHFTServer() { serve(kOvo); }

}  // namespace vern::extensions
