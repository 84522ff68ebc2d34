#include "host/states_in_force.h"

#include <utility>

#include "host/objects.h"

namespace vern::host {
namespace {

// The operators w, J, j, M and d set what these entries set.
constexpr StateEntry entryOf(LineStyle style) {
    switch (style) {
    case LineStyle::Width: return StateEntry::LineWidth;
    case LineStyle::Cap: return StateEntry::LineCap;
    case LineStyle::Join: return StateEntry::LineJoin;
    case LineStyle::MiterLimit: return StateEntry::MiterLimit;
    case LineStyle::Dash: return StateEntry::Dash;
    }
    return StateEntry::Dash;
}

}  // namespace

StatesInForce::StatesInForce(const ContentNames& page, OvoObj pageResources, NamesIn namesIn)
    : pageResources_(pageResources), namesIn_(std::move(namesIn)) {
    InForce defaults;
    defaults.setBy.fill(kNoState);
    follow(page, pageResources, defaults, 0);
}

EntrySet StatesInForce::paintedUnder(OvoObj state) const {
    if (!isA(state, OvoDict)) return 0;
    const auto found = indexOf_.find(keyOf(state));
    return found == indexOf_.end() ? 0 : painted_[size_t(found->second)];
}

// A direct dictionary's number is not an object number, so the two are kept apart.
uint64_t StatesInForce::keyOf(OvoObj state) {
    return uint64_t(OvoObjIsIndirect(state) ? 1 : 0) << 32 | uint32_t(OvoObjGetID(state));
}

void StatesInForce::follow(const ContentNames& names, OvoObj resources, InForce now, int depth) {
    using Action = ContentNames::Action;
    std::vector<InForce> saved;
    for (const ContentNames::Step& step : names.steps) {
        switch (step.action) {
        case Action::Saves: saved.push_back(now); break;
        case Action::Restores:
            // A restore without its save is the drawing's to report; what is in force stays.
            if (!saved.empty()) {
                now = saved.back();
                saved.pop_back();
            }
            break;
        case Action::SetsState: set(named(resources, "ExtGState", names.uses[step.use].name), now); break;
        case Action::SetsTextMode: now.textMode = step.value; break;
        case Action::SetsLineStyle: now.setBy[size_t(entryOf(LineStyle(step.value)))] = kNoState; break;
        case Action::Paints:
            paint(now, step.painting | (step.showsText ? kTextModePainting[now.textMode] : uint8_t(kPaintsNothing)));
            break;
        case Action::Draws: draw(names.uses[step.use].name, resources, now, depth); break;
        }
    }
}

// The state's entries replace those in force; what it leaves out stays as it was.
void StatesInForce::set(OvoObj state, InForce& now) {
    if (!isA(state, OvoDict)) return;
    const auto [at, isNew] = indexOf_.try_emplace(keyOf(state), int32_t(painted_.size()));
    if (isNew) painted_.push_back(0);
    for (const StateEntryKind& kind : kStateEntryKinds) {
        if (!isA(entryOf(state, kind.key), OvoNull)) now.setBy[size_t(kind.entry)] = at->second;
    }
}

void StatesInForce::paint(const InForce& now, uint8_t painting) {
    for (const StateEntryKind& kind : kStateEntryKinds) {
        const int32_t state = now.setBy[size_t(kind.entry)];
        if (state != kNoState && (painting & kind.appliesTo) != 0) painted_[size_t(state)] |= bitOf(kind.entry);
    }
}

// An image is a fill; a form paints what its content does, in the state it is drawn in. A form drawn again in the
// same state paints nothing new, and one that draws itself is not followed again.
void StatesInForce::draw(const std::string& name, OvoObj resources, const InForce& now, int depth) {
    const OvoObj xobject = named(pageResources_, "XObject", name);
    if (!isA(xobject, OvoStream)) return;
    const OvoObj dict = OvoStreamDict(xobject);
    if (hasName(dict, "Subtype", "Image")) return paint(now, kFills);
    if (!hasName(dict, "Subtype", "Form") || depth >= kDeepestForm) return;
    if (!formsFollowed_.emplace(OvoObjGetID(xobject), now).second) return;
    const OvoObj own = entryOf(dict, "Resources");
    follow(namesIn_(xobject), isA(own, OvoDict) ? own : resources, now, depth + 1);
}

}  // namespace vern::host
