// The dictionary of an image, inline or XObject.
#pragma once

#include "content/images/image.h"

namespace vern::content {

// The family that an image's short name stands for; any other name as it is.
KSAtom PDColorSpaceFromAbbrev(KSAtom name);
// A colour space's name, or the first element of its array. Raises BadImage if that is no name.
KSAtom familyName(OvoObj space);
bool isIndexedSpace(OvoObj space);

// Fills in all of `image` but its stream and its samples. False, after a word to the log, for a colour space or a
// Decode array that cannot be used. Raises for sizes that no image can have.
bool readImageDictionary(Machine& machine, OvoObj dict, PDImageRec& image);

// The code under which an error is passed on that came up while reading an image's data.
KSErrorCode imageErrorCode(const Error& error);
// Tells of such an error, with what the image lacks where that is known: the filter that is not read, or the kind of
// JPEG image that is not decoded. Only in the catch block of that error.
void tellImageError(Machine& machine, const Error& error, OvoObj stream);

}  // namespace vern::content
