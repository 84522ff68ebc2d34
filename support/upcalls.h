// What the support layer calls in the layers above it.
#pragma once

namespace vern::extensions {

// Starts the extension manager, with the servers of the Core and KestSupport tables.
void start();
void stop();

}  // namespace vern::extensions
