/*
 * Decides which file and which record stand behind a font name. An ordinary name leads through its
 * base to a file, and to a record that the instances of that base share. Only when no file is
 * found can a description lead to the sans or serif substitution font, which is loaded on first
 * need and then kept. A font that is missing or does not parse gives an empty answer, while file
 * errors pass through to the caller.
 */
#include "fontengine/handler/font_store.h"

#include "fontengine/handler/font_names.h"

namespace vern::fontengine {

using fonts::FSSubstFontDesc;

FontStore::FontStore(const Vector<T1FontDirRec>& directories, const T1HandlerClientProcs& client)
    : directories_(directories), sans_{client.sansFontName}, serif_{client.serifFontName} {
    // This has to come before the first load, because a font's code map is filled in while it
    // loads.
    if (client.getEncodingNames) loader_.setStandardNames(StandardNames(client.getEncodingNames()));
}

Shared<const FontFile> FontStore::findFontFile(const char* name) const {
    for (const T1FontDirRec& directory : directories_)
        if (auto file = FontFile::find(directory, name)) return file;
    return nullptr;
}

// The file of a name's base serves the whole name: "Symbol_MT" is Symbol, and "MyFontMM_400" an instance of MyFontMM.
std::optional<OpenFont> FontStore::open(const char* name, const FSSubstFontDesc* description) {
    if (isVariantName(name)) return std::nullopt;
    const String base(T1ParseInstanceName(name).base);
    if (auto file = base.empty() ? nullptr : findFontFile(base.c_str())) {
        auto record = openFontRecord(base, *file);
        // A file that is there but does not load ends the attempt; no substitute is tried.
        if (!record) return std::nullopt;
        // The record goes by the base, but the instance gets the whole name with its coordinates.
        return OpenFont{std::move(file), {std::move(record), name}};
    }
    return description ? openSubstitute(name, *description) : std::nullopt;
}

std::optional<T1Instance> FontStore::openWritten(const char* name, const FontFile& file) {
    if (isVariantName(name)) return std::nullopt;
    // The record is not added to records_, so opening the same name later does not find it there.
    Shared<const T1FontRec> record = readFontFile(name, file);
    if (!record) return std::nullopt;
    return T1Instance(std::move(record), name);
}

Shared<T1FontRec> FontStore::readFontFile(std::string_view name, const FontFile& file) {
    std::optional<LoadedFont> font = loader_.loadFontProgram(file.readProgram());
    return font ? makeShared<T1FontRec>(name, std::move(*font)) : nullptr;
}

Shared<const T1FontRec> FontStore::openFontRecord(std::string_view name, const FontFile& file) {
    Shared<const T1FontRec> record = records_.findByName(name);
    if (record) return record;
    record = readFontFile(name, file);
    // A failure is not remembered, so the next request reads the file again.
    if (record) records_.add(record);
    return record;
}

std::optional<OpenFont> FontStore::openSubstitute(const char* name, const FSSubstFontDesc& description) {
    if (!description.isLatinText) return std::nullopt;
    T1SubstRec& substitute = description.flags & FSSubstFontDesc::kSerif ? serif_ : sans_;
    // A failed attempt leaves the record null and is repeated at the next request.
    if (!substitute.record && !openSubstFont(substitute)) return std::nullopt;
    return OpenFont{substitute.file, {substitute.record, name, description}};
}

// The record is the substitution's own: a failure here cannot touch the one that is shown under the font's name.
bool FontStore::openSubstFont(T1SubstRec& substitute) {
    auto file = findFontFile(substitute.name);
    // Asked before the program is read, since substitution cannot do without the widths.
    if (!file || !file->directory().loadMetrics) return false;
    Shared<T1FontRec> record = readFontFile(substitute.name, *file);
    if (!record || record->axisCount() == 0) return false;

    const T1FontDirRec& directory = file->directory();
    auto widths = directory.loadMetrics(*directory.fileSys, directory.path, substitute.name, record->font);
    if (!widths) return false;
    record->widths = std::move(*widths);
    record->capitals = T1CaseMapBuild(record->font.names());

    // The record is what openSubstitute tests, so it is set only after the widths and capitals are
    // in place; an earlier return leaves `substitute` as it was.
    substitute.file = std::move(file);
    substitute.record = std::move(record);
    return true;
}

}  // namespace vern::fontengine
