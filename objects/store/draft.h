#pragma once

#include "objects/store/body.h"
#include "support/memory/containers.h"

namespace vern::objects {

// An object that the store does not know yet. Where a direct composite would have an id, here it has an index into
// `bodies`. Parsing into one of these means that a failure halfway leaves nothing to undo.
struct Draft {
    OvoObj value = kNull;
    Vector<BodyPtr> bodies;

    OvoObj add(BodyPtr body) {
        const OvoObj part = {uint32_t(body->type), uint32_t(bodies.size())};
        bodies.push_back(std::move(body));
        return part;
    }
};

}  // namespace vern::objects
