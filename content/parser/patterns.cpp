#include "content/parser/patterns.h"

#include "content/forms.h"
#include "content/machine.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using namespace objects;

constexpr int32_t kTilingPattern = 1;
constexpr int32_t kShadingPattern = 2;
constexpr int32_t kLastPaintType = 2;
constexpr int32_t kLastTilingType = 3;

bool isTilingPattern(Machine& machine, OvoObj pattern) {
    if (!isStream(pattern) && !isDict(pattern)) return false;
    const OvoObj type = OvoDictGet(pattern, "Type"_atom);
    if (!isNull(type) && !isName(type, "Pattern"_atom)) {
        machine.tell(ContentError::WrongResourceType, "Pattern");
        return false;
    }
    const int32_t kind = getInteger(pattern, "PatternType"_atom, 0);
    if (kind != kTilingPattern && kind != kShadingPattern) machine.tellNumber(ContentError::UnknownPatternType, kind);
    return kind == kTilingPattern;
}

// A shading pattern is of a kind that is known and left out, as sh is, so it is not reported: the pattern resources
// tell a host that asks.
bool isShadingPattern(OvoObj pattern) {
    return (isStream(pattern) || isDict(pattern)) && getInteger(pattern, "PatternType"_atom, 0) == kShadingPattern;
}

void requireChoice(OvoObj pattern, KSAtom key, int32_t last) {
    const int32_t choice = getInteger(pattern, key, 0);
    require(choice >= 1 && choice <= last, ContentError::BadPattern);
}

}  // namespace

bool PDPatternParse(Machine& machine, KSAtom name) {
    HashSet<KSAtom>& sound = machine.resources.patterns;
    if (sound.contains(name)) return true;
    const OvoObj pattern = machine.resources.find("Pattern"_atom, name);
    if (!isTilingPattern(machine, pattern)) {
        if (!isShadingPattern(pattern)) machine.tell(ContentError::PatternNotFound, KSAtomGetString(name));
        return false;
    }
    requireChoice(pattern, "PaintType"_atom, kLastPaintType);
    requireChoice(pattern, "TilingType"_atom, kLastTilingType);

    // Entered beforehand, so that a pattern which names itself is not read again.
    sound.insert(name);
    ScopeExit withdraw([&] { sound.erase(name); });
    parseAndMeasure(machine, pattern, ContentError::BadPattern);
    withdraw.dismiss();
    return true;
}

}  // namespace vern::content
