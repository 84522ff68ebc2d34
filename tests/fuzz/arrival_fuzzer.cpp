// Takes a whole file the way a viewer takes one that is still arriving: the bytes come in pieces, in an order and of
// sizes that the file's own last bytes choose, and the first pages are opened and drawn as soon as they can be. An
// encrypted file is offered a password, and one page's fonts are sent to a printer.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include <vern/vern.h>

#include "document/page.h"
#include "support/streams/stream.h"
#include "tests/content/drawn_page.h"

namespace {

using namespace vern;

constexpr int32_t kMaxPages = 2;
constexpr size_t kMaxPieces = 48;
constexpr size_t kSeedBytes = 8;
// Enough for a whole page at once: a slice ends at bytes that have not arrived, not on the clock.
constexpr int32_t kSliceTicks = 600;
constexpr int kMaxSlices = 4 * kMaxPieces;

// A small generator, so that one input always arrives the same way.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(mixed(seed) | 1) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    bool coin() { return next() & 1; }

private:
    // The first numbers of nearby seeds would be alike without this.
    static uint32_t mixed(uint32_t value) {
        value = (value ^ value >> 16) * 0x45D9F3Bu;
        value = (value ^ value >> 16) * 0x45D9F3Bu;
        return value ^ value >> 16;
    }

    uint32_t state_;
};

uint32_t seedOf(const uint8_t* data, size_t size) {
    uint32_t seed = 2166136261u ^ uint32_t(size);
    for (size_t at = size - std::min(size, kSeedBytes); at < size; ++at) seed = (seed ^ data[at]) * 16777619u;
    return seed;
}

// How the bytes come: front to back, from the back, shuffled, or only as the library asks for them.
enum class Order { Forward, Backward, Shuffled, AskedOnly };

class Arrival {
public:
    Arrival(test::ProgressiveFileSys& server, uint32_t seed) : server_(server), dice_(seed) {
        const auto order = Order(dice_.next() % 4);
        server_.lengthKnown = dice_.next() % 16 != 0;
        const size_t size = server_.contents.size();
        const size_t typical = std::max<size_t>(size_t{64} << (dice_.next() % 8), size / kMaxPieces + 1);
        if (order != Order::AskedOnly) {
            for (size_t offset = 0; offset < size;) {
                const size_t length = std::min(size - offset, typical / 2 + 1 + dice_.next() % typical);
                pieces_.push_back({int32_t(offset), int32_t(length)});
                offset += length;
            }
        }
        if (order == Order::Backward) std::reverse(pieces_.begin(), pieces_.end());
        if (order == Order::Shuffled) {
            for (size_t i = pieces_.size(); i > 1; --i) std::swap(pieces_[i - 1], pieces_[dice_.next() % i]);
        }
        server_.onYield = [this] {
            if (!more()) KSRaise(kFileErrorTimedOut);
        };
    }

    ~Arrival() { server_.onYield = nullptr; }
    Arrival(const Arrival&) = delete;

    // Delivers something more: what was asked for, or the next piece. False when all has been delivered.
    bool more() {
        const bool asked = !server_.outstanding.empty();
        if (asked && (next_ == pieces_.size() || dice_.coin())) return server_.deliverAll();
        if (next_ < pieces_.size()) {
            server_.deliver(pieces_[next_++]);
            if (next_ == pieces_.size()) server_.lengthKnown = true;
            return true;
        }
        // The host learns the length last of all.
        return !std::exchange(server_.lengthKnown, true);
    }

    // Runs `body` until it no longer raises the busy error, delivering more after each.
    template <class Body>
    KSErrorCode untilArrived(Body&& body) {
        for (;;) {
            const KSErrorCode error = caught(body);
            bool delivered = false;
            if (error != kFileErrorBusy || caught([&] { delivered = more(); }) != 0 || !delivered) return error;
        }
    }

private:
    test::ProgressiveFileSys& server_;
    Dice dice_;
    std::vector<KSByteRange> pieces_;
    size_t next_ = 0;
};

// The password that the corpus's encrypted file has, and then the empty one.
KSBool offerPasswords(PDDoc doc) {
    for (const char* password : {"reader", ""}) {
        if (PDDocAuthorize(doc, kPDPermOpen, const_cast<char*>(password)) & kPDPermOpen) return true;
    }
    return false;
}

// Either all at once, returning at missing bytes, or a slice at a time as a viewer paints while the file arrives.
void drawAsItArrives(Arrival& arrival, const test::Sheet& sheet, PDPage page, bool inSlices) {
    if (!inSlices) {
        arrival.untilArrived([&] { sheet.draw(page, kPDDrawEraseFirst | kPDDrawStopWhenBusy); });
        return;
    }
    PDContent content = nullptr;
    if (caught([&] { content = PDPageAcquireContent(page); }) != 0) return;
    for (int slice = 0; slice < kMaxSlices; ++slice) {
        bool done = false;
        if (caught([&] { done = sheet.drawSlice(content, kSliceTicks); }) != 0 || done) break;
        if (caught([&] { arrival.more(); }) != 0) break;
    }
    caught([&] { PDContentRelease(content); });
}

// As a print job does: each font is sent, or bound as a Type 3 font, and then the host asks how to reach its glyphs.
void sendFontsToPrinter(PDPage page, bool withResidentFonts) {
    const OwnedStream stream(KSNullStmOpen());
    const HDC printer = VernPrinterDCCreate(stream.get());
    if (!printer) return;
    if (withResidentFonts) {
        for (const char* family : {"Helvetica", "Times"}) {
            VernLogFont face{};
            std::snprintf(face.faceName, sizeof face.faceName, "%s", family);
            face.weight = 400;
            VernPrinterDCAddFont(printer, &face, family);
        }
    }
    if (WFBeginFontDownloading(printer)) {
        std::vector<PDFont> fonts;
        caught([&] {
            PDPageEnumFonts(
                page,
                [](PDFont font, const char*, void* list) -> KSBool {
                    static_cast<std::vector<PDFont>*>(list)->push_back(font);
                    return true;
                },
                &fonts);
        });
        for (const PDFont font : fonts) {
            caught([&] {
                const KSAtom subtype = PDFontGetSubtype(font);
                if (subtype != KSAtomFromString("Type3") && !WFDownloadPostScriptFont(font, subtype)) return;
                std::array<Fixed, 256> advances;
                VernFontGetAdvances(font, advances.data());
                char name[kWFFontNameSize];
                PDFontGetAlias(font, name, sizeof name);
                PDFontGetName(font, name, sizeof name);
                FSGetFontInfo(font, nullptr, 0, nullptr);
                WFGetEncodingType(font);
                PDFontXlateTableRelease(PDFontAcquireXlateTable(font));
            });
        }
        caught([&] { PDPageEmitPS(page, stream.get(), 2, false); });
    }
    WFEndFontDownloading();
    VernDCDestroy(printer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    test::RunningLibrary library;
    test::ProgressiveFileSys& server =
        library.serve(std::string(asText({data, size})), test::ProgressiveFileSys::Kind::Progressive);
    Arrival arrival(server, seedOf(data, size));
    Dice dice(seedOf(data, size) * 7);

    KSFile file = nullptr;
    if (caught([&] { file = server.open(); }) != 0) return 0;
    PDDoc doc = nullptr;
    arrival.untilArrived([&] { doc = PDDocOpenFromKSFile(file, offerPasswords, true); });
    if (doc) {
        const test::Sheet sheet;
        int32_t count = 0;
        caught([&] { count = std::min(PDDocGetNumPages(doc), kMaxPages); });
        const int32_t printed = count > 0 ? int32_t(dice.next() % uint32_t(count)) : -1;
        for (int32_t index = 0; index < count; ++index) {
            PDPage page = nullptr;
            arrival.untilArrived([&] { page = PDDocAcquirePage(doc, index); });
            if (!page) continue;
            drawAsItArrives(arrival, sheet, page, dice.coin());
            if (index == printed) sendFontsToPrinter(page, dice.coin());
            PDPageRelease(page);
        }
        PDDocClose(doc);
    }
    KSFileClose(file);
    return 0;
}
