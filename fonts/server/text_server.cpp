/*
 * Turns calls on a text server handle into requests to the fonts of the database. Strings for a
 * device context and for a bitmap both become an FSShowRequest and meet in FSShowTextCore, which
 * resolves the font, lets adaptToVariant choose the font and codes that can really be shown, and
 * scales the advances to device space; outlines take the same path without advances. Translated
 * codes and scaled advances lie in the FontServer's shared buffers, so a Run is good only until
 * the next string is prepared. The platform's callbacks are optional, and each is tested before it
 * is called.
 */
#include <vern/fonts/text_server.h>

#include "fonts/glyph_ink.h"
#include "fonts/server/binding.h"
#include "fonts/server/font_server.h"
#include "fonts/translation.h"
#include "support/geometry/geometry.h"
#include "support/scope.h"

namespace vern::fonts {
namespace {

using Codes = ServerFont::Codes;

// The handle given to callers points at the base part, and self() casts it back, so it must come
// from FSTextServerCreateRaster. A null dc marks a bitmap server. platformData belongs to the
// platform's callbacks and is only passed along here.
struct TextServer : FSTextServerRec {
    void* dc = nullptr;
    void* platformData = nullptr;
};

TextServer& self(FSTextServer server) { return static_cast<TextServer&>(required(server)); }

FSColorKind colorKindOf(KSAtom colorSpace) {
    switch (colorSpace) {
    case "DeviceGray"_atom: return FSColorKind::DeviceGray;
    case "DeviceRGB"_atom: return FSColorKind::DeviceRGB;
    case "DeviceCMYK"_atom: return FSColorKind::DeviceCMYK;
    case "CalGray"_atom: return FSColorKind::CalGray;
    case "CalRGB"_atom: return FSColorKind::CalRGB;
    case "Lab"_atom: return FSColorKind::Lab;
    default: return FSColorKind::Other;
    }
}

// The buffer only grows, which spares later strings an allocation. Growing may move it, so
// pointers from an earlier call on the same buffer are then stale.
template <class T>
T* withRoom(Vector<T>& buffer, size_t count) {
    if (buffer.size() < count) buffer.resize(count);
    return buffer.data();
}

// A string in the codes of the font that will show it.
struct Run {
    const ServerFont* font;
    Codes codes;
    // Null, or one for each code.
    const FixedPoint* advances;
};

// A variant shows a font's codes only if its servers have taken the encoding. Otherwise its base shows host codes.
Run adaptToVariant(ServerFont& variant, PDFontRec& font, Run run, const FSShowRequest& request) {
    const PDEncodingRec* encoding = font.encoding();
    if (!encoding) return run;
    FontServer& server = fontServer();
    const size_t count = run.codes.size();

    // The cheapest way comes first: if every code has an exact host code, the count stays the same
    // and the caller's advances still fit, so the base can show the string without re-encoding.
    if (variant.mayTranslate(request.target, request.targetIsDC)) {
        uint8_t* hostCodes = withRoom(server.codeBuffer, count);
        if (translateExactly(*encoding, run.codes, hostCodes)) return {variant.base, {hostCodes, count}, run.advances};
    }
    // The encoding is offered when it is first needed, and success is remembered in the variant,
    // so later strings skip this step. Servers with kNoEncodingArrays must never be offered one.
    if (!variant.hasEncoding && !variant.serverHas(FSFontServerProcs::kNoEncodingArrays)) {
        variant.hasEncoding = variant.setEncoding(ServerEncoding(font).get());
    }
    if (variant.hasEncoding) return run;

    // One code may turn into two host codes, so 10 codes need room for 20, and as many advances.
    // Null advances stay null.
    uint8_t* hostCodes = withRoom(server.codeBuffer, 2 * count);
    FixedPoint* hostAdvances = run.advances ? withRoom(server.advanceBuffer, 2 * count) : nullptr;
    const Expansion expansion = translateExpanding(font, run.codes, run.advances, hostCodes, hostAdvances);
    // Lost glyphs are only logged; what could be translated is still shown.
    if (expansion.lostGlyphs) logUntranslatable(font, run.codes);
    return {variant.base, {hostCodes, expansion.count}, hostAdvances};
}

// The run's advances may be in the buffer already.
const FixedPoint* deviceAdvances(const Run& run, const FixedMatrix& matrix) {
    if (!run.advances) return nullptr;
    // After an expansion the advances already lie in this buffer, which then has room for twice
    // the original count. It does not grow here, so run.advances stays valid and is scaled in
    // place.
    FixedPoint* scaled = withRoom(fontServer().advanceBuffer, run.codes.size());
    for (size_t i = 0; i < run.codes.size(); ++i) {
        // Read before the store, which may overwrite this very element. Only the horizontal
        // advance counts: 0.5 with a = 12 and b = 0 becomes (6, 0), and with a = 0 and b = 12, a
        // quarter turn, (0, 6).
        const Fixed advance = run.advances[i].h;
        scaled[i] = {fixedMul(advance, matrix.a), fixedMul(advance, matrix.b)};
    }
    return scaled;
}

// The request comes by value because its font and reach are filled in here. Its matrix must not be
// null.
bool FSShowTextCore(FontId id, PDFontRec& font, Codes codes, const FixedPoint* advances, FSShowRequest request) {
    ServerFont* bound = resolve(id, font);
    if (!bound) return false;
    Run run{bound, codes, advances};
    // Only a re-encoded variant has a base; other fonts show the codes as they came.
    if (bound->base) run = adaptToVariant(*bound, font, run, request);

    request.font = run.font->id;
    FSGlyphReach reach;
    request.reach = &reach;
    const ShowResult result = run.font->show(run.codes, deviceAdvances(run, *request.matrix), request);
    // Logs the caller's codes, not the translated ones. The string still counts as shown, so the
    // answer is true.
    if (result == ShowResult::Untranslatable) logUntranslatable(font, codes);
    // Whoever drew them, the font's next strings are sized to hold these glyphs.
    learnGlyphReach(font, reach, *request.matrix);
    return result != ShowResult::Failed;
}

KSBool FSTextServerShowString(FSTextServer server, int32_t id, PDFont font, const uint8_t* codes, int32_t count,
                              const FixedMatrix* matrix, const FixedRect*, Fixed charSpacing, Fixed wordSpacing, KSBool,
                              const FixedPoint* advances, int32_t clipMode, const Rect16* clip, KSBool isBlack,
                              KSAtom colorSpace, const Fixed* color) {
    return entry([&] {
        const TextServer& text = self(server);
        // Only a device context can be drawn to here, with no clip or a rectangular one. A
        // negative count must be refused before the cast to size_t, which would make it huge.
        if ((clipMode != kFSClipNone && clipMode != kFSClipRect) || !text.dc || count < 0) return false;
        // An empty string succeeds before the platform's callbacks run or the font is looked at.
        if (count == 0) return true;

        if (platSpec().beginShow) callHost(platSpec().beginShow, text.platformData);
        // Set up once beginShow has returned, so that endShow follows on every way out, an error
        // included.
        const ScopeExit endShow([&] {
            if (platSpec().endShow) callHost(platSpec().endShow, text.platformData);
        });
        return FSShowTextCore(id, required(font), {&required(codes), size_t(count)}, advances,
                              {.matrix = &required(matrix),
                               .clip = clip,
                               .target = text.dc,
                               .targetIsDC = true,
                               .noColor = isBlack != 0,
                               .colorKind = colorKindOf(colorSpace),
                               .color = color,
                               .charSpacing = charSpacing,
                               .wordSpacing = wordSpacing});
    });
}

KSBool FSTextServerShowToBitmap(FSTextServer, uint8_t* bits, const Rect16* bounds, int32_t rowBytes, int32_t id,
                                PDFont font, const uint8_t* codes, int32_t count, const FixedMatrix* matrix,
                                const FixedRect*, Fixed charSpacing, Fixed wordSpacing, KSBool,
                                const FixedPoint* advances) {
    static constexpr Fixed kInk = kFixedOne;  // In a one-bit bitmap it is white that sets the bits.
    return entry([&] {
        FSBitmapTarget target{required(bounds), rowBytes, &required(bits)};
        FixedMatrix moved = required(matrix);
        // Shifts the origin so that the top left pixel of the bounds falls on (0, 0), as
        // FSBitmapTarget demands: with left = 100, an h of 130 becomes 30. Saturation keeps
        // extreme values from wrapping round.
        moved.h = saturatingSub(moved.h, intToFixed(bounds->left));
        moved.v = saturatingSub(moved.v, intToFixed(bounds->yMin));
        return count >= 0 && FSShowTextCore(id, required(font), {&required(codes), size_t(count)}, advances,
                                            {.matrix = &moved,
                                             .target = &target,
                                             .colorKind = FSColorKind::DeviceGray,
                                             .color = &kInk,
                                             .charSpacing = charSpacing,
                                             .wordSpacing = wordSpacing});
    });
}

// Stands between a server, through which nothing may be raised, and the caller's procedures, which may raise.
struct OutlineRelay {
    // Made once for each outline procedure. The first error is kept, and from then on the caller's
    // procedures are not called again: every further segment gets false, which tells the server to
    // stop.
    template <auto proc, class... Points>
    static bool pass(void* client, Points... points) {
        auto& relay = *static_cast<OutlineRelay*>(client);
        bool goOn = false;
        if (relay.error == 0)
            relay.error = caught([&] { goOn = callHost(relay.procs->*proc, relay.procs, points...); });
        return goOn;
    }

    FSOutlineProcs* procs;
    KSErrorCode error = 0;
};

// The entries must follow the order of FSPathProcs. A new path is simply agreed to, without a call
// to the caller.
constexpr FSPathProcs kRelayProcs{
    [](void*) { return true; },
    OutlineRelay::pass<&FSOutlineProcs::moveTo>,
    OutlineRelay::pass<&FSOutlineProcs::lineTo>,
    OutlineRelay::pass<&FSOutlineProcs::curveTo>,
    OutlineRelay::pass<&FSOutlineProcs::closePath>,
};

KSBool FSTextServerGetOutline(FSTextServer, int32_t id, PDFont font, uint8_t code, const FixedMatrix* matrix,
                              FSOutlineProcs* procs) {
    return entry([&] {
        ServerFont* bound = resolve(id, required(font));
        if (!bound) return false;
        // No target is set, so mayTranslate is asked about a null target that is not a device
        // context.
        FSShowRequest request{.matrix = &required(matrix), .noColor = true};
        Run run{bound, {&code, 1}, nullptr};
        if (bound->base) run = adaptToVariant(*bound, *font, run, request);

        request.font = run.font->id;
        OutlineRelay relay{&required(procs)};
        const bool delivered = run.font->getOutline(run.codes.front(), kRelayProcs, &relay, request);
        // Raised only now that the server has returned, so the error never passes through the
        // server's own frames.
        raiseIfError(relay.error);
        return delivered;
    });
}

KSBool FSTextServerFillRect(FSTextServer server, const Rect16* rect, KSAtom colorSpace, const Fixed* color) {
    return entry([&] {
        return platSpec().fillRect && callHost(platSpec().fillRect, self(server).platformData, self(server).dc, rect,
                                               uint32_t(colorKindOf(colorSpace)), color);
    });
}

int32_t FSTextServerGetKind(FSTextServer server) {
    return entry([&] { return self(server).dc ? kFSTextServerDC : kFSTextServerBitmap; });
}

// Copied into every TextServer, in the order of FSTextServerRec's members; the slot before the
// last is left zeroed.
constexpr FSTextServerRec kTextServerProcs{
    FSTextServerShowString, FSTextServerShowToBitmap, FSTextServerGetOutline, FSTextServerFillRect, {},
    FSTextServerGetKind,
};

}  // namespace
}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

FSTextServer FSTextServerCreateRaster(void* dc) {
    return entry([&]() -> FSTextServer {
        Owned<TextServer> server;
        // A failed allocation yields null here and is not raised to the caller.
        if (caught([&] { server = make<TextServer>(TextServer{kTextServerProcs, dc}); })) return nullptr;
        // The platform gets the address of platformData to fill in, and true as the last argument
        // when there is no device context. Until release() the record is freed if anything raises;
        // afterwards it is the caller's, to be given to FSTextServerDestroy.
        if (platSpec().createTextServer) callHost(platSpec().createTextServer, &server->platformData, dc, !dc);
        return server.release();
    });
}

// Without a dc the server reports itself as a bitmap server and refuses FSTextServerShowString.
FSTextServer FSTextServerCreateBitmap() { return FSTextServerCreateRaster(nullptr); }

FSTextServer FSTextServerCreateLVR() { return nullptr; }

void FSTextServerReset(FSTextServer server) {
    entry([&] {
        // Passes the address, so the platform may replace its data.
        if (server && platSpec().resetTextServer) callHost(platSpec().resetTextServer, &self(server).platformData);
    });
}

void FSTextServerDestroy(FSTextServer server) {
    entry([&] {
        // Takes ownership first, so the record outlasts the platform's callback and is freed even
        // if that raises. A null server is accepted, and the device context is not closed here.
        const Owned<TextServer> owned(static_cast<TextServer*>(server));
        if (owned && platSpec().destroyTextServer) callHost(platSpec().destroyTextServer, owned->platformData);
    });
}
