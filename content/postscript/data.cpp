/*
 * Writes strings and dictionary entries in the form that the level and channel in PSOutput call
 * for, and copies stream data without regard to either.
 */
#include "content/postscript/data.h"

#include "objects/access.h"
#include "objects/filters/filters.h"
#include "objects/streams.h"

namespace vern::content {

void PSEmitData(const PSOutput& out, Bytes bytes) {
    if (out.binaryOK) return PSWriteString(out.stm, bytes, true);

    PSWriteBytes(out.stm, out.isLevel1() ? "<\r" : "<~\r");
    OwnedStream encoder(out.isLevel1() ? objects::AHxStmWrOpen(out.stm) : objects::A85StmWrOpen(out.stm), out.stm);
    PSWriteBytes(encoder.get(), bytes);
    // Closed by hand, so that a failure while the encoder finishes its output raises.
    require(encoder.close(), ObjectError::WriteFailed);
}

void PSCopyStream(KSStm stm, OvoObj stream, OvoStreamOpenMode mode) {
    const OwnedStream source(OvoStreamOpenStm(stream, mode));
    objects::copyData(source.get(), stm);
}

void PSEmitEntries(const PSOutput& out, OvoObj dict, std::initializer_list<KSAtom> keys) {
    for (const KSAtom key : keys) {
        const auto value = objects::lookUp(dict, key);
        // A key that dict lacks gets no def, so in the printer the name keeps whatever meaning it
        // had.
        if (!value) continue;
        PSWriteName(out.stm, atomText(key));
        PSWriteSpace(out.stm);
        OvoObjWritePS(*value, out.stm, out.level, out.binaryOK);
        PSWriteBytes(out.stm, "\rdef\r");
    }
}

}  // namespace vern::content
