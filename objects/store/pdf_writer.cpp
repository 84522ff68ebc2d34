/*
 * Turns one loaded tree of objects into the text that goes to the spill file. write() puts the key
 * number first, then walks the tree with open_, a stack of containers and how many of their slots
 * are written. writeSlot() writes scalars and references at once and hands a part to begin(),
 * which writes a string whole or pushes a container for the loop to go on with. The key chosen for
 * the root serves every string in the tree.
 */
#include "objects/store/pdf_writer.h"

#include <array>
#include <cstdio>
#include <optional>

#include "objects/document.h"
#include "objects/lexer.h"
#include "support/atoms/atoms.h"
#include "support/geometry/fixed.h"
#include "support/streams/postscript_writer.h"

namespace vern::objects {
namespace {

// Spells a name as the lexer reads it back: a byte that would end the name, and a '#' that would begin an escape, are
// written as escapes. None for a name that no spelling brings back: the empty one, one with a zero byte, one too long.
std::optional<std::string_view> spelledName(std::string_view text, std::array<char, kMaxWordLength>& room) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    size_t length = 0;
    for (const char character : text) {
        const auto byte = uint8_t(character);
        const bool isPlain = isPlainInName(byte);
        // An escape takes three bytes: a space, 0x20, becomes #20. Stopping short of
        // kMaxWordLength keeps the writes inside `room`.
        if (byte == 0 || length + (isPlain ? 1 : 3) >= kMaxWordLength) return std::nullopt;
        if (isPlain) {
            room[length++] = character;
        } else {
            room[length++] = '#';
            room[length++] = kDigits[byte >> 4];
            room[length++] = kDigits[byte & 0xF];
        }
    }
    if (length == 0) return std::nullopt;
    return std::string_view(room.data(), length);
}

// Walks with a stack of its own, since a file can nest containers as deeply as it likes.
class PdfWriter {
public:
    PdfWriter(Store& store, KSStm stm) : store_(store), stm_(stm) {}

    void write(OvoObj root) {
        const bool indirect = isIndirect(root);
        const int32_t keyNumber = store_.doc().keys.currentNumber();
        key_ = store_.doc().keys.forSpilled(keyNumber, root);
        PSWriteIntSp(stm_, keyNumber);
        if (indirect) writeNumbered(root, "obj\r");

        // Needs the root's body in memory. A string root is written here and opens nothing, so the
        // loop is skipped.
        begin(root.body, *store_.table(root.body).peek(indexOf(root.body))->body);
        while (!open_.empty()) {
            Open& open = open_.back();
            if (open.written < open.body->count) {
                // The count goes up before the call, because writeSlot() may push onto open_ and
                // move the element that `open` refers to.
                writeSlot(open.id, open.body->slots()[open.written++]);
            } else {
                end(*open.body);
                open_.pop_back();
            }
        }
        PSWriteBytes(stm_, indirect ? "\rendobj\r" : "\r");
    }

private:
    struct Open {
        ObjectId id;
        // Stays good through the walk when spilling: trim() and unload() set trimming_ first,
        // which keeps a nested trim() from dropping the tree.
        Body* body;
        size_t written;
    };

    // A stream gets no opening mark: its slots come first, and end() adds the word and the numbers
    // after them.
    void begin(ObjectId id, Body& body) {
        if (body.type == OvoString) return writeString(body.text());
        if (body.type != OvoStream) PSWriteBytes(stm_, body.type == OvoDict ? "<< " : "[ ");
        open_.push_back({id, &body, 0});
    }

    void end(Body& body) {
        if (body.type != OvoStream) return PSWriteBytes(stm_, body.type == OvoDict ? ">> " : "] ");
        PSWriteBytes(stm_, "\rstream ");
        const StreamData& data = body.stream();
        for (const int32_t number : {int32_t(data.spilled), data.start, data.length, data.keyNumber}) {
            PSWriteIntSp(stm_, number);
        }
    }

    void writeSlot(ObjectId container, OvoObj value) {
        // A reference is written, not followed, so the walk stays in this tree: index 12 of
        // generation 0 gives 12 0 R.
        if (isIndirect(value)) return writeNumbered(value, "R ");
        // A stale handle to a part fails this test, falls to the default below and is written as
        // null.
        if (const Entry* part = store_.partOf(container, value)) return begin(value.body, *part->body);

        switch (statedType(value)) {
        case OvoInteger: return PSWriteIntSp(stm_, int32_t(value.body));
        case OvoFixed: return writeReal(Fixed(value.body));
        case OvoBoolean: return PSWriteBytes(stm_, value.body != 0 ? "true " : "false ");
        case OvoName: return writeName(KSAtom(value.body));
        default: return PSWriteBytes(stm_, "null ");
        }
    }

    void writeNumbered(OvoObj obj, std::string_view keyword) {
        PSWriteIntSp(stm_, int32_t(indexOf(obj.body)));
        PSWriteIntSp(stm_, generationOf(obj));
        PSWriteBytes(stm_, keyword);
    }

    // Six decimals tell every Fixed from its neighbours.
    void writeReal(Fixed value) {
        // The sign is written apart, or -0.5 would lose it: its whole part is 0, and half of
        // kFixedOne gives 500000 millionths, so the text is -0.500000.
        const uint32_t size = magnitude(value);
        const auto millionths = uint32_t(uint64_t(size % kFixedOne) * 1000000 / kFixedOne);
        char text[sizeof "-32768.000000 "];
        std::snprintf(text, sizeof text, "%s%hu.%06u ", value < 0 ? "-" : "", uint16_t(size / kFixedOne), millionths);
        PSWriteBytes(stm_, text);
    }

    void writeName(KSAtom atom) {
        std::array<char, kMaxWordLength> room;
        if (const auto spelled = spelledName(atomText(atom), room)) {
            PSWriteChar(stm_, '/');
            PSWriteBytes(stm_, *spelled);
        } else {
            PSWriteIntSp(stm_, atom);
            PSWriteBytes(stm_, kAtomKeyword);
        }
        PSWriteChar(stm_, ' ');
    }

    void writeString(std::string_view text) {
        if (!key_) return PSWriteString(stm_, asBytes(text), false);
        // Encrypts into a copy, so the loaded body keeps its plain text. RC4 does not change the
        // length.
        Vector<uint8_t> encrypted(text.size());
        OvoRC4Buffer(asBytes(text), encrypted.data(), key_.bytes());
        PSWriteString(stm_, encrypted, false);
    }

    Store& store_;
    KSStm stm_;
    ObjectKey key_;
    Vector<Open> open_;
};

}  // namespace

void OvoObjWritePDF(Store& store, OvoObj root, KSStm stm) { PdfWriter(store, stm).write(root); }

}  // namespace vern::objects
