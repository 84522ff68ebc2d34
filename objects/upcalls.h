// What the object system calls in the layers above it.
#pragma once

namespace vern::extensions {

// Publishes the "Ovo" table. The last step of OvoInit.
void OvoRegisterOvoHFTServer();

}  // namespace vern::extensions
