// What the support layer calls in the layers above it.
#pragma once

#include <optional>

#include "support/memory/containers.h"

namespace vern::objects {

// For the disk cache: the next token if it is a string, and the filter that encodes its entries.
std::optional<String> readStringToken(KSStm stm);
KSStm A85StmWrOpen(KSStm target);

}  // namespace vern::objects

namespace vern::extensions {

// Starts the extension manager, with the servers of the Core and KestSupport tables.
void start();
void stop();

}  // namespace vern::extensions
