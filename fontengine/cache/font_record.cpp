#include "fontengine/cache/font_record.h"

namespace vern::fontengine {

T1InstKey T1InstKeyNew() {
    static T1InstKey last = 0;
    return ++last;
}

}  // namespace vern::fontengine
