/*
 * Reads a JPEG source as markers, as segments of bounded length and as the bits of coded data. A
 * marker met among the bits waits in pending_ until marker fetches it. Bits may run ahead in the
 * source's buffer, so settle or drop must report their progress before the source is read in
 * another way.
 */
#include "objects/filters/jpeg/input.h"

namespace vern::objects::jpeg {

void refuse(JpegFault fault) {
    constexpr KSErrorCode kCode = codeOf(ObjectError::BadJpeg);
    gExceptionErrorCode = kCode;
    throw JpegError{{kCode}, fault};
}

uint8_t Input::byte() {
    const int value = source_.get();
    check(value != KSStmRec::kEnd);
    return value;
}

// Passes over repeated prefix bytes. The answer may also be zero or the end of the source.
int Input::codeAfterPrefix() {
    int code = kMarkerPrefix;
    while (code == kMarkerPrefix) code = source_.get();
    return code;
}

uint8_t Input::marker() {
    int code = std::exchange(pending_, kNoMarker);
    if (code == kNoMarker) {
        while (byte() != kMarkerPrefix) {
        }
        code = codeAfterPrefix();
    }
    check(code != KSStmRec::kEnd);
    // Stays pending, so that asking again does not read past the image.
    if (code == kEndOfImage) pending_ = code;
    return code;
}

void Input::settle(Bits& bits) {
    if (bits.next) source_.consume(bits.next - source_.buffered().data());
    bits.next = bits.end = nullptr;
}

void Input::drop(Bits& bits) {
    settle(bits);
    bits = {};
}

Bits Input::refillByBytes(Bits bits) {
    settle(bits);
    // Up to 56 bits held leave room for a whole byte. With 10 held, the next is shifted by 46 and
    // lands right behind them.
    while (pending_ == kNoMarker && bits.count <= 56) {
        const int value = source_.get();
        // A data byte of 0xFF is followed by a zero, which is no marker.
        pending_ = value == kMarkerPrefix ? codeAfterPrefix() : value == KSStmRec::kEnd ? value : kNoMarker;
        if (pending_ != kNoMarker) break;
        bits.word |= uint64_t(value) << (56 - bits.count);
        bits.count += 8;
    }
    // Once a marker or the end is pending no bits are added, so running dry raises here.
    check(bits.count > 0);
    // The buffer is offered for direct reading only while no marker is pending.
    if (pending_ == kNoMarker) {
        const Bytes buffered = source_.buffered();
        bits.next = buffered.data();
        bits.end = buffered.data() + buffered.size();
    }
    return bits;
}

Segment::Segment(Input& input) : input_(input) {
    const int length = word();
    // The length counts its own two bytes: 2 is an empty segment, and 0 or 1 raises.
    left_ = length - 2;
    check(left_ >= 0);
}

uint8_t Segment::byte() {
    check(left_-- > 0);
    return input_.byte();
}

uint16_t Segment::word() {
    // Read in its own statement, as the operands of | have no fixed order.
    const uint8_t high = byte();
    return high << 8 | byte();
}

std::pair<uint8_t, uint8_t> Segment::nibbles() {
    const uint8_t both = byte();
    return {both >> 4, both & 0xF};
}

void Segment::skip(int count) {
    while (count-- > 0) byte();
}

}  // namespace vern::objects::jpeg
