#pragma once

#include "document/document.h"
#include "fonts/encodings.h"
#include "fonts/font.h"
#include "support/memory/hash_map.h"

namespace vern::fonts {

// Of fonts, and of custom encodings, in one document.
inline constexpr size_t kMaxListLength = 16383;

// A document's fonts. They keep their addresses and indexes until it closes.
class FontTable : public document::Attachment {
public:
    explicit FontTable(PDDoc doc) : doc_(doc) {}
    ~FontTable() override;

    // PDDocFindOrAddFont. The null object stands for Helvetica. Raises DocError::BadFont for a dictionary without a
    // usable /Subtype or name.
    PDFontRec& findOrAdd(OvoObj dictionary);
    // A font that has no dictionary.
    PDFontRec& addByName(std::string_view name);

    size_t size() const { return fonts_.size(); }
    PDFontRec& operator[](size_t index) const { return *fonts_[index]; }
    bool contains(PDFont font) const { return addresses_.contains(font); }

    // Frees the cache entries that are not in use, and answers whether there were any.
    bool purgeCacheEntries();

    CustomEncodings encodings;

private:
    Owned<PDFontRec> newFont(std::string_view name, KSAtom subtype) const;
    void classify(PDFontRec& font);
    PDFontRec& enter(Owned<PDFontRec> font);
    PDFontRec* findTwin(PDFontRec& font) const;
    PDFontRec& add(Owned<PDFontRec> font);

    PDDoc doc_;
    Vector<Owned<PDFontRec>> fonts_;
    HashSet<PDFont> addresses_;
    HashMap<uint64_t, PDFontRec*> byDictionary_;
    HashMap<uint64_t, Vector<PDFontRec*>> byLikeness_;  // of name, subtype and encoding
};

inline FontTable& fontTable(PDDoc doc) { return static_cast<FontTable&>(*doc->fonts); }

}  // namespace vern::fonts
