// The filters, and the chains that a stream's dictionary makes of them. Each constructor stacks a new stream on the
// one it is given; closing the new one closes that too, unless it is named as the base.
#pragma once

#include <vern/types.h>

namespace vern::objects {

// Stacks on `base` the filters that a stream, or the dictionary of an inline image, names. Null `parms` are taken from
// the dictionary. Answers `base` itself when there is no filter; after a failure `base` is still open.
KSStm OvoStmBuildFilterChain(OvoObj streamOrDict, OvoObj parms, bool decode, KSStm base);

// Whether the filter of this full or abbreviated name has parameters. Raises for a name that is not a filter's.
bool OvoFilterTakesParams(KSAtom name);
// The first filter that a stream, or the dictionary of an inline image, names and that no decoder here reads, so that
// a reader can say which it lacks; null if there is none. May raise for a dictionary that cannot be read.
KSAtom firstFilterNotRead(OvoObj streamOrDict);

// Decoders. `decodeParms` is a dictionary or null.
KSStm AHxStmRdOpen(KSStm source);
KSStm A85StmRdOpen(KSStm source);
KSStm RLStmRdOpen(KSStm source);
KSStm LZWStmRdOpen(KSStm source, OvoObj decodeParms);
KSStm CCFStmRdOpen(KSStm source, OvoObj decodeParms);
KSStm DCTStmRdOpen(KSStm source, OvoObj decodeParms);

struct LZWParams {
    uint16_t predictor = 1;
    uint16_t columns = 1;
    uint16_t colors = 1;
    uint16_t bitsPerComponent = 8;
    uint16_t earlyChange = 1;
};

// Encoders. Each writes its end marker when it is closed.
KSStm AHxStmWrOpen(KSStm target);
KSStm A85StmWrOpen(KSStm target);
KSStm LZWStmWrOpen(KSStm target, const LZWParams* params = nullptr);

}  // namespace vern::objects
