#include "content/postscript/image.h"

#include <algorithm>

#include "content/errors.h"
#include "content/images/decode.h"
#include "content/images/dictionary.h"
#include "content/machine.h"
#include "content/operators/color.h"
#include "content/postscript/color_spaces.h"
#include "content/postscript/data.h"
#include "objects/access.h"
#include "objects/filters/filters.h"
#include "objects/filters/jpeg/frame.h"
#include "support/scope.h"

namespace vern::content {
namespace {

using namespace objects;

constexpr size_t kMaxStringLength = 65535;
constexpr size_t kChunkBytes = size_t(16) << 10;

bool isDCT(OvoObj filter) { return isName(filter) && OvoNameValue(filter) == "DCTDecode"_atom; }

bool hasDCT(OvoObj filter) {
    if (!isArray(filter)) return isDCT(filter);
    for (int32_t index = 0; index < OvoArrayLength(filter); ++index)
        if (isDCT(OvoArrayGet(filter, index))) return true;
    return false;
}

// The JPEG of an image whose only filter is DCTDecode.
OvoObj soleJpegFilter(const PDImageRec& image) {
    OvoObj filter = image.hasStream() ? OvoDictGet(image.stream, "Filter"_atom) : kNull;
    if (isArray(filter) && OvoArrayLength(filter) == 1) filter = OvoArrayGet(filter, 0);
    return isDCT(filter) ? filter : kNull;
}

// The frame of the image's JPEG, where that is its only filter and the library's own decoder reads it.
std::optional<JpegFrame> frameOfJpeg(const PDImageRec& image) {
    if (isNull(soleJpegFilter(image))) return std::nullopt;
    const OwnedStream source(OvoStreamOpenStm(image.stream, OvoOpenUnfiltered));
    return readJpegFrame(source.get());
}

// The rows that a JPEG's samples fill, which its frame tells without decoding it: they run on from row to row.
std::optional<int32_t> rowsOfJpeg(const PDImageRec& image) {
    const std::optional<JpegFrame> frame = frameOfJpeg(image);
    if (!frame) return std::nullopt;
    const int64_t samples = int64_t(frame->width) * frame->height * frame->components;
    return int32_t(std::min<int64_t>(image.height, samples / image.rowBytes));
}

// Samples read from the image's stream before anything is written, so that one reading both counts the whole rows that
// are there and keeps them to be sent. An image too large to hold is read through once to count its rows, and again
// as it is sent.
constexpr size_t kMaxHeldBytes = size_t(4) << 20;

struct ImageData {
    int32_t rows;           // that the data fills
    Block<uint8_t[]> held;  // the samples, when they were read to count the rows
    size_t heldLength = 0;
    bool readToCount = false;  // rather than taken from memory or from a JPEG's frame
};

// The rows of the image that its data fills, as the screen counts them when it reads the image from its stream: the
// whole rows that are there, and a row cut short left out. (A small image that is kept in memory is filled out with
// zeros instead, on the screen and here alike.)
ImageData readImageData(const PDImageRec& image) {
    if (!image.data.empty() || image.rowBytes == 0) return {image.height, nullptr};
    if (const std::optional<int32_t> rows = rowsOfJpeg(image)) return {*rows, nullptr};
    const OwnedStream source(OvoStreamOpenStm(image.stream, OvoOpenFiltered));
    if (image.dataLength > kMaxHeldBytes)
        return {int32_t(source->skip(image.dataLength) / image.rowBytes), nullptr, 0, true};
    ImageData data{0, makeUninitialized<uint8_t>(image.dataLength), 0, true};
    data.heldLength = source->read(data.held.get(), image.dataLength);
    data.rows = int32_t(data.heldLength / image.rowBytes);
    return data;
}

bool jpegFitsImage(const PDImageRec& image) {
    constexpr int32_t kSampleBits = 8;
    if (image.bitsPerComponent != kSampleBits) return false;
    const std::optional<JpegFrame> frame = frameOfJpeg(image);
    return frame && *frame == JpegFrame{image.width, image.height, image.samplesPerPixel};
}

// Whether the stream's own data, decoded, fills the image. Samples kept in memory are filled out, and a JPEG's frame
// tells only its size, so those are decoded once more to tell.
bool streamFillsImage(const PDImageRec& image, const ImageData& data) {
    if (data.readToCount) return data.rows == image.height;
    const OwnedStream source(OvoStreamOpenStm(image.stream, OvoOpenFiltered));
    return source->skip(image.dataLength) == image.dataLength;
}

// Whether the printer can be given the stream as the file holds it, and left to undo its filters. That is only where
// its data fills the image: a printer leaves out, or stops the job at, what is missing, where the screen fills a small
// image out with black and draws no more of another than its whole rows; and where the screen could decode it, so that
// paper refuses what the screen refuses. A JPEG goes so only when the library reads it and its frame is the image.
bool canPassThrough(const PSOutput& out, const PDImageRec& image, const ImageData& data) {
    if (out.isLevel1() || !image.hasStream()) return false;
    const OvoObj filter = OvoDictGet(image.stream, "Filter"_atom);
    const OvoObj first = isArray(filter) ? OvoArrayGet(filter, 0) : filter;
    if (!isName(first) || !(out.binaryOK || atomText(OvoNameValue(first)).starts_with("ASCII"))) return false;
    if (hasDCT(filter) && !jpegFitsImage(image)) return false;
    return streamFillsImage(image, data);
}

class ImageWriter {
public:
    ImageWriter(const PSOutput& out, const PDImageRec& image, bool inProcedure)
        : out_(out),
          image_(image),
          inProcedure_(inProcedure),
          data_(readImageData(image)),
          passThrough_(!inProcedure && canPassThrough(out, image, data_)),
          hasDecode_(!PDImageDecodeIsDefault(image) || isLab()),
          applyDecode_(hasDecode_ && out.isLevel1() && !image.imageMask),
          rows_(data_.rows),
          dataLength_(rows_ == image.height ? image.dataLength : size_t(rows_) * image.rowBytes) {}

    void write() const {
        if (rows_ < image_.height && out_.machine) out_.machine->tell(ContentError::ImageDataTooShort);
        if (rows_ == 0) return;
        if (rows_ < image_.height) placeTopRows();
        put("BI\r");
        writeEntry("Width", image_.width);
        writeEntry("Height", rows_);
        writeEntry("BitsPerComponent", image_.bitsPerComponent);
        if (hasDecode_ && !applyDecode_) writeDecode();
        if (!image_.imageMask) writeColorSpace();
        if (!inProcedure_) passThrough_ ? writeOwnFilters() : writeFilters();
        writeOptions();

        if (inProcedure_) writeDataSource();
        put(out_.binaryOK && !inProcedure_ ? "ID " : "ID\r");
        if (!inProcedure_) passThrough_ ? PSCopyStream(out_.stm, image_.stream, OvoOpenUnfiltered) : writeSamples();
        put("    \rEI\r");
        if (rows_ < image_.height) put("Q\r");
    }

private:
    // The screen draws the rows that the data fills where they belong, and leaves the rest of the image out.
    void placeTopRows() const {
        const Fixed share = fixedDiv(rows_, image_.height);
        put("q 1 0 0 ");
        PSWriteFixedSp(out_.stm, share);
        put("0 ");
        PSWriteFixedSp(out_.stm, kFixedOne - share);
        put("cm\r");
    }

    bool isLab() const { return image_.colorSpace == "Lab"_atom && image_.calibration && !image_.isIndexed(); }

    void put(std::string_view text) const { PSWriteBytes(out_.stm, text); }
    void put(OvoObj obj) const { OvoObjWritePS(obj, out_.stm, out_.level, out_.binaryOK); }

    void writeEntry(std::string_view key, int32_t value) const {
        put("\t/");
        put(key);
        put(" ");
        PSWriteInt(out_.stm, value);
        put("\r");
    }

    void writeDecode() const {
        put("\t/Decode [");
        if (isLab() && !image_.hasDecode) {
            put("0 100");
            for (const Fixed limit : labRange(*image_.calibration)) {
                put(" ");
                PSWriteFixed(out_.stm, limit);
            }
        } else {
            const DecodeArray decode = effectiveDecode(image_);
            for (const Fixed limit : std::span(decode).first(2 * size_t(image_.samplesPerPixel)))
                PSWriteFixedSp(out_.stm, limit);
        }
        put("]\r");
    }

    void writeColorSpace() const {
        put(image_.isIndexed() ? "\t/ColorSpace [/Indexed " : "\t/ColorSpace ");
        const bool isPlainGray = image_.spaceComponents == 1 && !image_.calibration;
        PSEmitCIEColorSpace(out_, isPlainGray ? "DeviceGray"_atom : image_.colorSpace, image_.calibration.get());
        if (image_.isIndexed()) {
            LookupBuffer buffer;
            put(" ");
            PSWriteIntSp(out_.stm, image_.hival);
            PSEmitData(out_, effectiveLookup(image_, buffer));
            put("]");
        }
        put("\r");
    }

    // Those that undo `openEncoders`.
    void writeFilters() const {
        if (!out_.isLevel1())
            put(out_.binaryOK ? "\t/Filter /LZWDecode\r" : "\t/Filter [/ASCII85Decode /LZWDecode]\r");
        else if (!out_.binaryOK)
            put("\t/Filter /ASCIIHexDecode\r");
    }

    OwnedStream openEncoders() const {
        OwnedStream chain = OwnedStream::above(out_.stm);
        if (!out_.binaryOK) chain.push(out_.isLevel1() ? AHxStmWrOpen(chain.get()) : A85StmWrOpen(chain.get()));
        if (!out_.isLevel1()) chain.push(LZWStmWrOpen(chain.get()));
        return chain;
    }

    void writeOwnFilters() const {
        const OvoObj filter = OvoDictGet(image_.stream, "Filter"_atom);
        const OvoObj parms = OvoDictGet(image_.stream, "DecodeParms"_atom);
        put("\t/Filter ");
        put(filter);
        put("\r");

        if (isArray(filter)) {
            put("\t/DecodeParms [ \r");
            for (int32_t index = 0; index < OvoArrayLength(filter); ++index) {
                put("\t\t");
                writeParms(OvoArrayGet(filter, index), isNull(parms) ? kNull : OvoArrayGet(parms, index));
            }
            put("\t]\r");
        } else if (OvoFilterTakesParams(OvoNameValue(filter)) || !isNull(parms)) {
            put("\t/DecodeParms ");
            writeParms(filter, parms);
        }
    }

    void writeParms(OvoObj filter, OvoObj parms) const {
        const bool takesParms = OvoFilterTakesParams(OvoNameValue(filter));
        isNull(parms) ? put(takesParms ? "nulldict" : "null") : put(parms);
        put("\r");
    }

    void writeOptions() const {
        if (image_.imageMask) put("\t/ImageMask true\r");
        if (image_.interpolate) put("\t/Interpolate true\r");
        if (image_.intent == 0) return;
        put("\t/Intent /");
        PSWriteAtomString(out_.stm, image_.intent);
        put("\r");
    }

    void writeDataSource() const {
        require(dataLength_ <= kMaxStringLength, ContentError::ImageTooLargeForProcedure);
        put("\t/DataSource ");
        forEachChunk(dataLength_, [&](Bytes samples) { PSEmitData(out_, samples); });
        put("\r");
    }

    void writeSamples() const {
        OwnedStream encoders = openEncoders();
        const size_t wholeRows = (kChunkBytes / image_.rowBytes + 1) * image_.rowBytes;
        forEachChunk(wholeRows, [&](Bytes samples) { PSWriteBytes(encoders.get(), samples); });
        require(encoders.close(), ObjectError::WriteFailed);
    }

    // The chunks add up to exactly the rows sent: the printer would take more for program, and make up less from it.
    template <class Take>
    void forEachChunk(size_t chunkBytes, Take take) const {
        const uint8_t* const memory = !image_.data.empty() ? image_.data.data() : data_.held.get();
        const OwnedStream source(memory ? nullptr : OvoStreamOpenStm(image_.stream, OvoOpenFiltered));
        // Samples in memory go as they are, unless a Decode must be applied to a copy of them.
        const bool sendsMemory = memory && !applyDecode_;
        Block<uint8_t[]> buffer;
        if (!sendsMemory) buffer = makeUninitialized<uint8_t>(chunkBytes);
        for (size_t done = 0; done < dataLength_; done += chunkBytes) {
            const size_t size = std::min(chunkBytes, dataLength_ - done);
            if (sendsMemory) {
                take(Bytes(memory + done, size));
                continue;
            }
            const MutableBytes chunk(buffer.get(), size);
            if (memory) {
                std::copy_n(memory + done, chunk.size(), chunk.data());
            } else {
                // Only the rows that were counted are asked for.
                require(source->read(chunk.data(), chunk.size()) == chunk.size(), ContentError::ImageDataTooShort);
            }
            if (applyDecode_) PDImageApplyDecode(image_, chunk);
            take(chunk);
        }
    }

    const PSOutput& out_;
    const PDImageRec& image_;
    bool inProcedure_;
    ImageData data_;
    bool passThrough_;
    bool hasDecode_;    // one that the printer would not assume
    bool applyDecode_;  // to the samples, because level 1 has no Decode
    int32_t rows_;      // that the data fills
    size_t dataLength_;
};

}  // namespace

void PSEmitImage(const PSOutput& out, const PDImageRec& image, bool inProcedure) {
    // A mask in such a colour is left out by the prolog, which knows the colour only when it paints.
    const bool paintsNothing = image.paintsNothing && !image.imageMask;
    if (paintsNothing || image.dataLength == 0 || (image.data.empty() && !image.hasStream())) return;
    const ScopeExit unload([&] {
        if (image.hasStream()) OvoObjUnloadTree(image.stream);
    });
    try {
        ImageWriter(out, image, inProcedure).write();
    } catch (const Error& error) {
        // The page is not printed, and its log says what the image lacks, as when it is drawn.
        if (!out.machine || !error.is(ObjectError::UnknownFilter, ObjectError::BadJpeg)) throw;
        tellImageError(*out.machine, error, image.stream);
        raise(imageErrorCode(error));
    }
}

}  // namespace vern::content
