#include "content/resources.h"

#include "content/forms.h"
#include "content/machine.h"
#include "document/cycle_guard.h"
#include "fonts/font_table.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using namespace objects;

// Null unless `holder` is a dictionary or a stream with a dictionary under `key`.
OvoObj dictUnder(OvoObj holder, KSAtom key) {
    if (!isDict(holder) && !isStream(holder)) return kNull;
    const OvoObj value = OvoDictGet(holder, key);
    return isDict(value) ? value : kNull;
}

PDFont usableFont(fonts::FontTable& table, OvoObj dictionary) {
    try {
        return isNull(dictionary) ? nullptr : &table.findOrAdd(dictionary);
    } catch (const Error& error) {
        // Only a bad font counts as missing; other errors go on to the caller.
        if (!error.is(DocError::BadFont)) throw;
        return nullptr;
    }
}

// "F1", or "F1, asked for by the form Fm0".
void tellMissing(Machine& machine, KSAtom font) {
    String missing(KSAtomGetString(font));
    if (machine.formName != KSAtomNull)
        missing.append(", asked for by the form ").append(KSAtomGetString(machine.formName));
    machine.tell(ContentError::FontNotInResources, missing.c_str());
}

}  // namespace

OvoObj PDDictGetInheritedResource(OvoObj dict, KSAtom category, KSAtom name) {
    // Ends the walk when the Parent entries form a loop.
    document::CycleGuard guard;
    for (; !isNull(dict) && !guard.revisits(dict); dict = dictUnder(dict, "Parent"_atom)) {
        const OvoObj entries = dictUnder(dictUnder(dict, "Resources"_atom), category);
        // The nearest dictionary with the category settles it: a name missing there is not sought
        // further up.
        if (!isNull(entries)) return OvoDictGet(entries, name);
    }
    return kNull;
}

OvoObj PDContentResCache::find(KSAtom category, KSAtom name) const {
    const OvoObj entries = dictUnder(dictionary, category);
    return isNull(entries) ? PDDictGetInheritedResource(owner, category, name) : OvoDictGet(entries, name);
}

PDFont PDContentFindFont(Machine& machine, KSAtom name) {
    PDContentResCache& cache = machine.resources;
    if (const auto known = cache.fontsByName.find(name); known != cache.fontsByName.end()) return known->second;

    const RaiseIfBusyScope quiet(machine.setup.stopWhenBusy ? machine.file : nullptr, true);
    fonts::FontTable& table = fonts::fontTable(machine.doc);
    PDFont font = usableFont(table, cache.find("Font"_atom, name));
    if (!font) {
        tellMissing(machine, name);
        // A reference, so that the font made on the next line is kept for later misses in the
        // document.
        PDFont& standIn = documentResources(machine.doc).standInFont;
        if (!standIn) standIn = &table.addByName("Helvetica");
        font = standIn;
    }
    cache.fonts.push_back({name, font});
    // If emplace raises, the entry just added is taken back, so fonts and fontsByName stay in
    // step.
    ScopeExit withdraw([&] { cache.fonts.pop_back(); });
    cache.fontsByName.emplace(name, font);
    withdraw.dismiss();
    return font;
}

}  // namespace vern::content
