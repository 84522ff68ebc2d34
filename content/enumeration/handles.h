// The records behind the handles that enumeration gives out. They live on the stack, for one call of a monitor.
#pragma once

#include <cstring>

#include <vern/content/enumeration.h>

#include "content/machine.h"
#include "fonts/font.h"

namespace vern::content {

// The first word of each of these records, and of a font.
enum class Tag : uint32_t { Text = 0, Path = 1, InlineImage = 3, Font = 10, XObject = 11, CharProc = 14 };

}  // namespace vern::content

struct PDGraphicRec {
    vern::content::Tag tag;
    vern::content::Machine& machine;
    vern::content::Element element;
};

struct PDXObjectResourceRec {
    vern::content::Tag tag = vern::content::Tag::XObject;
    OvoObj stream;
    PDPage page;  // from which the enumeration started
};

struct PDCharProcRec {
    vern::content::Tag tag = vern::content::Tag::CharProc;
    OvoObj stream;
    OvoObj resourceOwner;  // the dictionary whose resources held the font
};

namespace vern::content {

// A host may have cast the handle from any other, so it is read as plain bytes.
inline Tag tagOf(const void* handle) {
    requireArgument(handle != nullptr);
    Tag tag;
    std::memcpy(&tag, handle, sizeof tag);
    return tag;
}

// The record, if it has one of these tags.
template <class Record>
Record& tagged(Record* handle, std::same_as<Tag> auto... tags) {
    const Tag tag = tagOf(handle);
    require(((tag == tags) || ...), GeneralError::NotAvailable);
    return *handle;
}

// Makes a font fit for PDFontEnumCharProcs. Null stays null.
inline PDFont stamped(PDFont font, OvoObj resourceOwner) {
    if (font) {
        font->tag = uint32_t(Tag::Font);
        font->resourceOwner = resourceOwner;
    }
    return font;
}

// Calls a slot of a monitor, and answers whether to go on.
template <class... Parameters>
bool callSlot(KSBool (*slot)(Parameters...), auto... arguments) {
    return !slot || callHost(slot, arguments...);
}

}  // namespace vern::content
