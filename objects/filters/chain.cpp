/*
 * Builds the stack of streams that decodes or encodes a stream object's data, from the filter
 * names in its dictionary. Each name, full or short, is looked up in one table, and the opener
 * found there goes on top of the streams so far. An unknown name raises during building, so
 * firstFilterNotRead lets a caller ask without raising for it.
 */
#include "objects/access.h"
#include "objects/filters/filters.h"
#include "objects/resolve.h"
#include "support/streams/stream.h"

namespace vern::objects {
namespace {

// Reading through a chain takes a level of the stack for each filter. Real files use two at most.
constexpr int32_t kMaxFilters = 32;

// A row sets exactly one of the two decoders, and stack relies on that: without `decode` it calls
// `decodeWithParms` unchecked. A null `encode` marks a filter that can only be read.
struct Filter {
    KSAtom name;
    KSAtom abbreviation;
    KSStm (*decode)(KSStm);
    KSStm (*decodeWithParms)(KSStm, OvoObj);
    KSStm (*encode)(KSStm);
};

constexpr Filter kFilters[] = {
    {"ASCIIHexDecode"_atom, "AHx"_atom, AHxStmRdOpen, nullptr, AHxStmWrOpen},
    {"ASCII85Decode"_atom, "A85"_atom, A85StmRdOpen, nullptr, A85StmWrOpen},
    {"LZWDecode"_atom, "LZW"_atom, nullptr, LZWStmRdOpen, nullptr},
    {"RunLengthDecode"_atom, "RL"_atom, RLStmRdOpen, nullptr, nullptr},
    {"CCITTFaxDecode"_atom, "CCF"_atom, nullptr, CCFStmRdOpen, nullptr},
    {"DCTDecode"_atom, "DCT"_atom, nullptr, DCTStmRdOpen, nullptr},
};

const Filter* findFilter(KSAtom name) {
    for (const Filter& filter : kFilters) {
        if (name == filter.name || name == filter.abbreviation) return &filter;
    }
    return nullptr;
}

const Filter& filterNamed(KSAtom name) {
    const Filter* filter = findFilter(name);
    require(filter != nullptr, ObjectError::UnknownFilter);
    return *filter;
}

KSStm stack(const Filter& filter, OvoObj parms, bool decode, KSStm below) {
    if (!decode) {
        require(filter.encode != nullptr, ObjectError::UnknownFilter);
        return filter.encode(below);
    }
    return filter.decode ? filter.decode(below) : filter.decodeWithParms(below, isNull(parms) ? kNull : parms);
}

}  // namespace

bool OvoFilterTakesParams(KSAtom name) { return filterNamed(name).decodeWithParms != nullptr; }

// Entries that are not names are passed over. The null atom means that no unknown name was found.
KSAtom firstFilterNotRead(OvoObj streamOrDict) {
    const OvoObj filters = getEither(dictOf(streamOrDict), "Filter"_atom, "F"_atom);
    const auto isNotRead = [](OvoObj name) { return isName(name) && !findFilter(OvoNameValue(name)); };
    if (isNotRead(filters)) return OvoNameValue(filters);
    if (isArray(filters)) {
        for (const OvoObj filter : elements(filters)) {
            if (isNotRead(filter)) return OvoNameValue(filter);
        }
    }
    return KSAtomNull;
}

KSStm OvoStmBuildFilterChain(OvoObj streamOrDict, OvoObj parms, bool decode, KSStm base) {
    const OvoObj dict = dictOf(streamOrDict);
    const OvoObj filters = getEither(dict, "Filter"_atom, "F"_atom);
    if (isNull(filters)) return base;
    // Parameters given by the caller win over those in the dictionary.
    if (isNull(parms)) {
        parms = decode ? getEither(dict, "DecodeParms"_atom, "DP"_atom) : OvoDictGet(dict, "EncodeParms"_atom);
    }
    if (!isArray(filters)) return stack(filterNamed(OvoNameValue(filters)), parms, decode, base);

    const int32_t count = OvoArrayLength(filters);
    require(count <= kMaxFilters, GeneralError::LimitExceeded);
    // Holds the streams stacked so far, since a later filter may still raise.
    OwnedStream chain = OwnedStream::above(base);
    for (int32_t index = 0; index < count; ++index) {
        const Filter& filter = filterNamed(OvoNameValue(OvoArrayGet(filters, index)));
        // The first filter listed sits lowest: with A85 and then LZW, A85 reads the base and LZW
        // reads A85. Parameters are matched to filters by index.
        chain.push(stack(filter, isNull(parms) ? kNull : OvoArrayGet(parms, index), decode, chain.get()));
    }
    return chain.release();
}

}  // namespace vern::objects
