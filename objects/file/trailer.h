#pragma once

#include "objects/value.h"

namespace vern::objects {

// What a document keeps of its trailer.
class Trailer {
public:
    explicit Trailer(OvoDocRec& doc) : doc_(doc) {}

    // Parses the dictionary that comes next in the file. What it lacks stays as an earlier one had it. No other object
    // is read, so the table need not be complete.
    void read();
    // Hands the file identifier to the document. Raises if it is an array that does not begin with two strings.
    void storeIdentifier();

private:
    OvoObj* fieldFor(OvoObj key);
    void discard(OvoObj value);

    OvoDocRec& doc_;
    OvoObj identifier_ = kNull;
};

}  // namespace vern::objects
