/*
 * Finds, mends, caches and writes a font's metrics. Loading takes the numbers from the font's
 * descriptor, else from the built-in standard font of its name, else from Helvetica.
 * PDFontRec::metrics() keeps the loaded result in metrics_ and applies the serif preference to a
 * copy at each call; the exported getters for flags, stems and heights go through it. setMetrics()
 * writes the same table of fields back to the descriptor and refreshes the cache.
 */
#include <algorithm>

#include <vern/document.h>
#include <vern/support/strings.h>

#include "fonts/reading.h"
#include "resources/base14.h"

namespace vern::fonts {
namespace {

using namespace objects;

// PDFontGetMetrics copies raw bytes to its callers, so the layout is part of the interface: 4 for
// the flags, 16 for the box, 22 for eleven 16-bit values and 2 spare.
static_assert(sizeof(PDFontMetrics) == 44);

enum class SubstFontsPreference : uint32_t { SansOnly = 1, SerifOnly = 2 };

// One table serves both ways: readDescriptor() stores through the member pointer, and setMetrics()
// fetches through it.
struct Field {
    KSAtom key;
    int16_t PDFontMetrics::*value;  // null for /Flags, which is wider
    bool isRequired;
};

// In the order in which they are written.
constexpr Field kFields[] = {
    {"Ascent"_atom, &PDFontMetrics::ascent, true},
    {"CapHeight"_atom, &PDFontMetrics::capHeight, true},
    {"Descent"_atom, &PDFontMetrics::descent, true},
    {"Flags"_atom, nullptr, true},
    {"ItalicAngle"_atom, &PDFontMetrics::italicAngle, true},
    {"StemV"_atom, &PDFontMetrics::stemV, true},
    {"AvgWidth"_atom, &PDFontMetrics::avgWidth, false},
    {"Leading"_atom, &PDFontMetrics::leading, false},
    {"MaxWidth"_atom, &PDFontMetrics::maxWidth, false},
    {"MissingWidth"_atom, &PDFontMetrics::missingWidth, false},
    {"StemH"_atom, &PDFontMetrics::stemH, false},
    {"XHeight"_atom, &PDFontMetrics::xHeight, false},
};

// Values meet members by position, and most are 16-bit neighbours, so one in the wrong place would
// still compile.
PDFontMetrics PDBase14LoadMetrics(const resources::Base14Font& f) {
    const FixedRect box{intToFixed(f.left), intToFixed(f.top), intToFixed(f.right), intToFixed(f.bottom)};
    return {f.flags,  box,       f.missingWidth, f.stemV,    f.stemH,    f.capHeight,  f.xHeight,
            f.ascent, f.descent, f.leading,      f.maxWidth, f.avgWidth, f.italicAngle};
}

PDFontMetrics readDescriptor(OvoObj descriptor) {
    PDFontMetrics metrics{};
    for (const Field& field : kFields) {
        const int32_t value = field.isRequired ? OvoIntegerValue(OvoDictGet(descriptor, field.key))
                                               : getInteger(descriptor, field.key, 0);
        // Numbers too large are held at the type's limit: 40000 becomes 32767 and does not wrap
        // round to a negative.
        if (field.value) {
            metrics.*field.value = saturate<int16_t>(value);
        } else {
            metrics.flags = value;
        }
    }
    // A descriptor without a readable box fails as a whole, whatever else it states.
    const auto box = getFontBBox(descriptor);
    require(box.has_value(), DocError::BadFont);
    metrics.bbox = *box;
    return metrics;
}

// Producers write all sorts of things; a substitute has to be drawn from these numbers.
PDFontMetrics mended(const PDFontRec& font, PDFontMetrics m) {
    constexpr int16_t kLongest = 4000, kHighestDescent = 1000, kMostLeading = 2000;
    constexpr int16_t kUsualStem = 100, kUsualAscent = 1000, kUsualDescent = -800, kUsualCapHeight = 900;
    constexpr FixedRect kRoomyBox{intToFixed(-500), intToFixed(1500), intToFixed(1500), intToFixed(kUsualDescent)};

    // Zero marks a length as unusable. A stemV of 5000 becomes 0 here and 100 below, while stemH
    // and xHeight have no usual value and stay 0.
    for (int16_t* length : {&m.stemV, &m.stemH, &m.capHeight, &m.xHeight, &m.ascent}) {
        if (*length < 0 || *length > kLongest) *length = 0;
    }
    if (m.descent < -kLongest || m.descent > kHighestDescent) m.descent = -kLongest;
    if (m.leading < 0 || m.leading > kMostLeading) m.leading = 0;

    // With neither kind stated, the flags are replaced whole, other bits included. The italic bit
    // must therefore be added after this step.
    if (!(m.flags & (kPDFontSymbolic | kPDFontNonsymbolic))) {
        m.flags = kPDFontSerif | kPDFontNonsymbolic;
        warnOnce(font, DocError::BadFontFlags);
    }
    // A box of zeros is replaced silently, any other empty one with a warning. Only here does a
    // descent of 0 become -800, the bottom of the new box; beside a usable box it stays 0.
    if (isEmpty(m.bbox)) {
        if (m.bbox != FixedRect{}) warnOnce(font, DocError::BadFontBBox);
        m.bbox = kRoomyBox;
        if (m.descent == 0) m.descent = kUsualDescent;
    }

    if (m.stemV == 0) m.stemV = kUsualStem;
    if (m.ascent == 0) m.ascent = kUsualAscent;
    if (m.capHeight == 0) m.capHeight = kUsualCapHeight;
    if (m.italicAngle != 0) m.flags |= kPDFontItalic;
    return m;
}

PDFontMetrics helveticaMetrics() { return PDBase14LoadMetrics(*resources::findBase14Font("Helvetica")); }

PDFontMetrics PDFontLoadDescriptor(const PDFontRec& font) {
    if (const OvoObj descriptor = font.descriptor(); !isNull(descriptor)) {
        return mended(font, readDescriptor(descriptor));
    }
    const resources::Base14Font* standard = resources::findBase14Font(font.nameText());
    return standard ? PDBase14LoadMetrics(*standard) : helveticaMetrics();
}

OvoObj addDescriptor(const PDFontRec& font) {
    // Twelve fields and /Type make 13 entries.
    const OvoObj descriptor = OvoNewDict(OvoObjGetDoc(font.dictionary), true, int32_t(std::size(kFields)) + 1);
    OvoDictPut(descriptor, "Type"_atom, directName("FontDescriptor"_atom));
    OvoDictPut(font.dictionary, "FontDescriptor"_atom, descriptor);
    return descriptor;
}

template <auto field>
auto metric(PDFont font) {
    return entry([&] { return checked(font).metrics().*field; });
}

}  // namespace
}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

// Looks only in the font's own dictionary; the descendant of a Type0 font is not followed.
OvoObj PDFontRec::descriptor() const {
    return isNull(dictionary) ? kNull : OvoDictGet(dictionary, "FontDescriptor"_atom);
}

// Only the first descendant counts. Another subtype, a missing or empty array, or an entry that is
// not a dictionary gives the null object.
OvoObj PDFontRec::descendant() const {
    if (subtype != "Type0"_atom || !isDict(dictionary)) return kNull;
    const OvoObj descendants = OvoDictGet(dictionary, "DescendantFonts"_atom);
    const OvoObj first = isArray(descendants) && OvoArrayLength(descendants) > 0 ? OvoArrayGet(descendants, 0) : kNull;
    return isDict(first) ? first : kNull;
}

PDFontMetrics PDFontRec::metrics() {
    if (!metrics_) {
        const Error failure{caught([&] { metrics_ = PDFontLoadDescriptor(*this); })};
        // A lasting failure is settled by storing Helvetica's numbers. After a transient one
        // metrics_ stays empty, so this call answers with Helvetica but the next tries the
        // descriptor again.
        if (!metrics_ && !isTransient(failure)) metrics_ = helveticaMetrics();
    }
    // The preference changes this copy and not the cache, so a new preference takes effect at the
    // next call.
    PDFontMetrics metrics = metrics_ ? *metrics_ : helveticaMetrics();
    const auto preference = SubstFontsPreference(PDPrefGetSubstFonts());
    if (preference == SubstFontsPreference::SansOnly) metrics.flags &= ~kPDFontSerif;
    if (preference == SubstFontsPreference::SerifOnly) metrics.flags |= kPDFontSerif;
    return metrics;
}

void PDFontRec::setMetrics(PDFontMetrics wanted) {
    // The box is not written, so a new descriptor could not be read back: the values are kept here as well.
    wanted.bbox = metrics().bbox;
    wanted.spare = 0;
    OvoObj target = descriptor();
    if (isNull(target)) target = addDescriptor(*this);
    // Emptied before the first write, so that if one fails halfway, metrics() reads the descriptor
    // again and does not answer with the old numbers.
    metrics_.reset();
    for (const Field& field : kFields) {
        // The descriptor gets the values as given, and only the cache is mended: a stemV of 0 is
        // written as 0 but read back as 100.
        OvoDictPut(target, field.key, directInteger(field.value ? wanted.*field.value : wanted.flags));
    }
    metrics_ = mended(*this, wanted);
}

void PDFontGetMetrics(PDFont font, PDFontMetrics* metrics, int32_t size) {
    entry([&] {
        requireArgument(metrics != nullptr);
        const PDFontMetrics all = checked(font).metrics();
        // A caller with a shorter structure gets just its leading part: a size of 20 yields the
        // flags and the box. No more than 44 bytes are written, however large the size.
        KSmemcpy(metrics, &all, std::min<int32_t>(size, sizeof all));
    });
}

void PDFontSetMetrics(PDFont font, const PDFontMetrics* metrics, int32_t size) {
    entry([&] {
        requireArgument(metrics != nullptr && size >= int32_t(sizeof *metrics) && !checked(font).isType3());
        font->setMetrics(*metrics);
    });
}

int32_t PDFontGetFlags(PDFont font) { return metric<&PDFontMetrics::flags>(font); }
int16_t PDFontGetStemV(PDFont font) { return metric<&PDFontMetrics::stemV>(font); }
int16_t PDFontGetStemH(PDFont font) { return metric<&PDFontMetrics::stemH>(font); }
int16_t PDFontGetCapHeight(PDFont font) { return metric<&PDFontMetrics::capHeight>(font); }
int16_t PDFontGetXHeight(PDFont font) { return metric<&PDFontMetrics::xHeight>(font); }
int16_t PDFontGetAscent(PDFont font) { return metric<&PDFontMetrics::ascent>(font); }
int16_t PDFontGetDescent(PDFont font) { return metric<&PDFontMetrics::descent>(font); }
int16_t PDFontGetLeading(PDFont font) { return metric<&PDFontMetrics::leading>(font); }
int16_t PDFontGetMaxWidth(PDFont font) { return metric<&PDFontMetrics::maxWidth>(font); }
int16_t PDFontGetAvgWidth(PDFont font) { return metric<&PDFontMetrics::avgWidth>(font); }
int16_t PDFontGetItalicAngle(PDFont font) { return metric<&PDFontMetrics::italicAngle>(font); }

// A Type3 font keeps its box in its own dictionary, and gets a box of zeros if none can be read;
// other fonts answer from their metrics.
void PDFontGetBBox(PDFont font, FixedRect* bbox) {
    entry([&] {
        requireArgument(bbox != nullptr);
        *bbox = checked(font).isType3() ? getFontBBox(font->dictionary).value_or(FixedRect{}) : font->metrics().bbox;
    });
}

void PDFontGetFontMatrix(PDFont font, FixedMatrix* matrix) {
    entry([&] {
        requireArgument(matrix && required(font).isType3());
        const auto found = getFontMatrix(font->dictionary);
        require(found.has_value(), PageError::BadFontMatrix);
        *matrix = *found;
    });
}
