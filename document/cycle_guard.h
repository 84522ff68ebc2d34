#pragma once

#include "objects/value.h"

namespace vern::document {

// Notices, without allocating, that a walk along links such as Parent or Next has begun to go round in a circle.
// This is Brent's method: it may let the walk go round a few times first.
class CycleGuard {
public:
    // Call it with each object of the walk.
    bool revisits(OvoObj obj) {
        const uint64_t identity = objects::identityOf(obj);
        if (steps_ != 0 && identity == landmark_) return true;
        if ((steps_ & (steps_ + 1)) == 0) landmark_ = identity;
        ++steps_;
        return false;
    }

private:
    uint64_t landmark_ = 0;
    uint64_t steps_ = 0;
};

}  // namespace vern::document
