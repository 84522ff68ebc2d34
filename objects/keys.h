#pragma once

#include "objects/crypt/crypt.h"
#include "objects/errors.h"
#include "objects/value.h"
#include "support/memory/containers.h"

namespace vern::objects {

// A document's key, and those it had before. What goes to the spill file is encrypted as it would be in the document's
// own, and notes the number of the key, so that it can still be read after the key has changed.
class Keys {
public:
    void set(const DocumentKey& key) { current_ = key; }

    ObjectKey forObject(OvoObj obj) const { return derive(current_, obj); }

    int32_t currentNumber() {
        if (used_.empty() || used_.back() != current_) used_.push_back(current_);
        return int32_t(used_.size() - 1);
    }
    ObjectKey forSpilled(int32_t keyNumber, OvoObj obj) const {
        require(size_t(keyNumber) < used_.size(), ObjectError::ReadFailed);
        return derive(used_[size_t(keyNumber)], obj);
    }

private:
    static ObjectKey derive(const DocumentKey& key, OvoObj obj) {
        if (key == DocumentKey()) return {};
        return isIndirect(obj) ? key.forObject(indexOf(obj.body), generationOf(obj)) : key.forObject(0, 0);
    }

    DocumentKey current_;
    Vector<DocumentKey> used_;
};

}  // namespace vern::objects
