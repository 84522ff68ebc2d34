#pragma once

#include <vern/types.h>

namespace vern::host {

// The PDAuthProc: tries VERN_PASSWORD, or without one asks on the terminal, if there is one.
KSBool authorizeByPassword(PDDoc doc);

// For a document that opened without a password: lets VERN_PASSWORD, if it is the owner's, add its permissions.
void offerPassword(PDDoc doc);

// Whether a document asked for a password to be opened. One whose user password is empty opens without.
bool passwordWasNeeded();

}  // namespace vern::host
