// Which entries of each graphics state are in force while something that they apply to is painted. A state's entry
// is in force from its `gs` until a later `gs` or operator sets that entry again, or a `Q` restores what an earlier
// `q` saved; a form starts in the state of the content that draws it, and leaves that state as it found it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <vern/vern.h>

#include "host/content_names.h"

namespace vern::host {

// The entries of a graphics state that lose something only where they are in force over what they apply to.
enum class StateEntry : uint8_t { StrokeOpacity, FillOpacity, LineWidth, LineCap, LineJoin, MiterLimit, Dash };
constexpr size_t kStateEntries = 7;
// Of StateEntry, one bit each.
using EntrySet = uint8_t;
constexpr EntrySet bitOf(StateEntry entry) { return EntrySet(1u << uint8_t(entry)); }
constexpr EntrySet kEveryEntry = (1u << kStateEntries) - 1;

struct StateEntryKind {
    StateEntry entry;
    const char* key;    // in the graphics state's dictionary
    uint8_t appliesTo;  // the Painting that it changes
};
constexpr StateEntryKind kStateEntryKinds[kStateEntries] = {
    {StateEntry::StrokeOpacity, "CA", kStrokes}, {StateEntry::FillOpacity, "ca", kFills},
    {StateEntry::LineWidth, "LW", kStrokes},     {StateEntry::LineCap, "LC", kStrokes},
    {StateEntry::LineJoin, "LJ", kStrokes},      {StateEntry::MiterLimit, "ML", kStrokes},
    {StateEntry::Dash, "D", kStrokes},
};

class StatesInForce {
public:
    using NamesIn = std::function<const ContentNames&(OvoObj contents)>;

    // Follows the page's content, and that of the forms it draws, which the library looks up in the page's
    // resources. May raise.
    StatesInForce(const ContentNames& page, OvoObj pageResources, NamesIn namesIn);

    // The entries of the state, as the resources hold it, that were in force while something they apply to was
    // painted.
    EntrySet paintedUnder(OvoObj state) const;

private:
    static constexpr int32_t kNoState = -1;  // the entry is the content's own, or the default
    struct InForce {
        std::array<int32_t, kStateEntries> setBy;  // the index in states_ of the state whose entry is in force
        uint8_t textMode = 0;
        bool operator<(const InForce& other) const {
            return std::tie(setBy, textMode) < std::tie(other.setBy, other.textMode);
        }
    };

    void follow(const ContentNames& names, OvoObj resources, InForce now, int depth);
    void set(OvoObj state, InForce& now);
    void paint(const InForce& now, uint8_t painting);
    void draw(const std::string& name, OvoObj resources, const InForce& now, int depth);
    static uint64_t keyOf(OvoObj state);

    OvoObj pageResources_;
    NamesIn namesIn_;
    std::map<uint64_t, int32_t> indexOf_;
    std::vector<EntrySet> painted_;  // by the index of the state
    std::set<std::pair<int32_t, InForce>> formsFollowed_;
};

}  // namespace vern::host
