// The DCT filter: one row a fill, from our own decoder or from the host's module.

#include <algorithm>

#include <vern/jpeg_module.h>

#include "objects/access.h"
#include "objects/filters/filters.h"
#include "objects/filters/jpeg/image.h"
#include "platform/system/module.h"
#include "support/scope.h"

namespace vern::objects {
namespace {

using jpeg::ColorTransform;

// Set by the host at any time, and kept for as long as the library is loaded.
struct {
    void* handle = nullptr;
    DCTStepProc step = nullptr;
} externalModule;

// The image says all the rest itself, so the other parameters are only checked.
ColorTransform readParams(OvoObj dict) {
    if (!isDict(dict)) return ColorTransform::Unknown;
    getInteger(dict, "Columns"_atom, 0);
    getInteger(dict, "Rows"_atom, 0);
    getFixed(dict, "QFactor"_atom, 0);
    for (const KSAtom key : {"HSamples"_atom, "VSamples"_atom}) {
        const auto factors = lookUp(dict, key);
        if (!factors) continue;
        jpeg::check(OvoArrayLength(*factors) <= jpeg::kMaxComponents);
        for (const OvoObj factor : elements(*factors)) OvoIntegerValue(factor);
    }
    const ColorTransform usual =
        getInteger(dict, "Colors"_atom, 0) == 3 ? ColorTransform::YCC : ColorTransform::Unknown;
    const auto stated = ColorTransform(getInteger(dict, "ColorTransform"_atom, int32_t(usual)));
    return stated == ColorTransform::None || stated == ColorTransform::YCC ? stated : ColorTransform::Unknown;
}

class DCTDecoder final : public KSStmRec {
public:
    DCTDecoder(KSStm source, ColorTransform transform) : KSStmRec(source), image_(source, transform) {
        if (!externalModule.step) return;
        external_ = make<DCTCodecState>();
        external_->stream = this;
        external_->source = source;
        external_->colorTransform = int32_t(transform);
    }

private:
    // The end of the image is flagged like a failure, and hosts expect that.
    Bytes fill() override {
        ScopeExit stop([&] { setFailed(); });
        const Bytes row = external_ ? externalRow() : ownRow();
        if (!row.empty()) stop.dismiss();
        return row;
    }

    Bytes ownRow() {
        try {
            return image_.nextRow();
        } catch (const Error& error) {
            jpeg::check(!error.is(GeneralError::Exhausted));
            throw;
        }
    }

    Bytes externalRow() {
        if (callHost(externalModule.step, external_.get()) != 0) return {};
        const int64_t size = std::min<int64_t>(int64_t(external_->width) * external_->components, external_->rowBytes);
        jpeg::check(external_->row && size > 0);
        return {external_->row, size_t(size)};
    }

    jpeg::Image image_;
    Owned<DCTCodecState> external_;
};

}  // namespace

KSStm DCTStmRdOpen(KSStm source, OvoObj decodeParms) {
    if (!externalModule.step)
        externalModule.step =
            reinterpret_cast<DCTStepProc>(platform::findSymbol(externalModule.handle, "_J32DCTDFilBuf"));
    return newStream<DCTDecoder>(source, readParams(decodeParms));
}

}  // namespace vern::objects

void PDSetJpeg32Handle(void* module) { vern::objects::externalModule.handle = module; }
