// Objects as PostScript literals.
#include <cstdio>

#include "objects/access.h"
#include "objects/filters/filters.h"
#include "objects/streams.h"
#include "support/scope.h"
#include "support/streams/postscript_writer.h"

namespace vern::objects {
namespace {

// References are written as their values, so a cycle would never end, and a few objects that each name the next
// twice would make more text than any disk holds.
constexpr int kMaxDepth = 64;
constexpr int32_t kMaxValues = 1 << 20;

// Writes a value and all that it holds by recursion: write picks the form by type, and the array
// and dictionary writers call it again for each part. One writer serves one call, since its
// counters run over the whole output.
class PostScriptWriter {
public:
    PostScriptWriter(KSStm stm, bool base85, bool binaryOK) : stm_(stm), base85_(base85), binaryOK_(binaryOK) {}

    void write(OvoObj obj) {
        const DepthGuard level(depth_, kMaxDepth, GeneralError::LimitExceeded);
        // Counts values over the whole output, where the depth above counts only the present
        // nesting. Together they stop both a cycle and a wide fan of shared references. Dictionary
        // keys are not counted.
        require(++values_ <= kMaxValues, GeneralError::LimitExceeded);
        switch (OvoObjGetType(obj)) {
        case OvoInteger: return PSWriteIntSp(stm_, OvoIntegerValue(obj));
        case OvoFixed: return PSWriteFixedSp(stm_, OvoFixedValue(obj));
        case OvoBoolean: return PSWriteBytes(stm_, OvoBooleanValue(obj) ? "true " : "false ");
        case OvoName: return writeName(OvoNameValue(obj));
        // The temporary LockedString lives until the call returns, so the bytes stay valid while
        // they are written.
        case OvoString: return PSWriteString(stm_, LockedString(obj).bytes(), binaryOK_);
        case OvoDict: return writeDictionary(obj);
        case OvoArray: return writeArray(obj);
        case OvoStream: return writeData(obj);
        default: return PSWriteBytes(stm_, "null ");
        }
    }

private:
    void writeName(KSAtom name) {
        PSWriteName(stm_, atomText(name));
        PSWriteSpace(stm_);
    }

    void writeDictionary(OvoObj dict) {
        PSWriteBytes(stm_, "<<");
        bool first = true;
        for (const DictPair pair : pairs(dict)) {
            // Puts a line break between pairs, but none before the first.
            if (!std::exchange(first, false)) PSWriteCR(stm_);
            writeName(pair.key);
            write(pair.value);
        }
        PSWriteBytes(stm_, ">> ");
    }

    void writeArray(OvoObj array) {
        PSWriteChar(stm_, '[');
        bool first = true;
        for (const OvoObj element : elements(array)) {
            if (!std::exchange(first, false)) PSWriteCR(stm_);
            write(element);
        }
        PSWriteChar(stm_, ']');
    }

    void writeData(OvoObj stream) {
        // Opened before the opening delimiter is written.
        const OwnedStream data(OvoStreamOpenStm(stream, OvoOpenFiltered));
        PSWriteBytes(stm_, base85_ ? " <~\r" : " <\r");
        OwnedStream encoder(base85_ ? A85StmWrOpen(stm_) : AHxStmWrOpen(stm_), stm_);
        copyData(data.get(), encoder.get());
        // Closing is checked by hand, because an encoder may hold back its last bytes until then,
        // and a failure to write them would otherwise pass unnoticed.
        require(encoder.close(), ObjectError::WriteFailed);
    }

    KSStm stm_;
    bool base85_;
    bool binaryOK_;
    int depth_ = 0;
    int32_t values_ = 0;
};

}  // namespace
}  // namespace vern::objects

using namespace vern;
using namespace vern::objects;

void OvoObjWritePS(OvoObj obj, KSStm stm, int16_t dataEncoding, KSBool binaryOK) {
    entry([&] {
        requireArgument(stm != nullptr);
        // An encoding of 2 or more selects base 85, and any lower one hexadecimal.
        PostScriptWriter(stm, dataEncoding >= 2, binaryOK != 0).write(obj);
    });
}

int32_t OvoObjGetPSName(OvoObj obj, char* buffer, KSBool withSlash) {
    return entry([&] {
        requireArgument(isIndirect(obj) && buffer != nullptr);
        // The buffer needs room for 10 bytes: slash, N, seven digits and the final zero. The
        // answer leaves out that zero, so "/N12" gives 4.
        return std::snprintf(buffer, sizeof "/N8388607", withSlash ? "/N%u" : "N%u", indexOf(obj.body));
    });
}
