// The PDModel table.

#include <vern/content.h>
#include <vern/document.h>
#include <vern/fonts.h>
#include <vern/text.h>

#include "document/upcalls.h"
#include "extensions/server.h"

namespace vern::extensions {
namespace {

constexpr int32_t kSelectors = 265;  // not all of which are set

const BuiltInTable::Entry kEntries[] = {
#include <vern/tables/pd_model.def>
};

const BuiltInTable kPDModel{"PDModel", kPDModelHFTVersion, kSelectors, kEntries};

}  // namespace

void PDRegisterPDModelHFTServer() { serve(kPDModel); }

}  // namespace vern::extensions
