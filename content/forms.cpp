/*
 * Parses form XObjects into display lists and shares them within a document. PDFormXObjectAcquire
 * asks the document's cache first; on a miss it reads the form, with parseAndMeasure doing the
 * content, and adds the result. A form keeps the messages of its parse, so that a later hit can
 * repeat them. Callers and cache own a form together, and the cache gives one up only when it is
 * the last owner.
 */
#include "content/forms.h"

#include <algorithm>

#include "content/machine.h"
#include "document/document.h"
#include "objects/access.h"
#include "objects/filters/filters.h"
#include "support/files/errors.h"

namespace vern::content {
namespace {

using namespace objects;

constexpr int32_t kOnlyFormType = 1;

Fixed numberAt(OvoObj array, int32_t index) { return OvoFixedValue(OvoArrayGet(array, index)); }

HeldForm readForm(Machine& machine, OvoObj stream) {
    Vector<uint64_t>& beingRead = machine.formsBeingRead;
    // A form that draws itself, directly or through another, would be read without end. Its
    // identity is still in the list then, and the second reading raises.
    require(std::count(beingRead.begin(), beingRead.end(), identityOf(stream)) == 0, ContentError::AlreadyRunning);
    beingRead.push_back(identityOf(stream));
    // Set up after the push, so that each pop matches one, also when the reading raises.
    const ScopeExit leave([&] { beingRead.pop_back(); });

    const ScopedValue reading(machine.formBeingRead, stream);
    HeldForm form = makeShared<PDFormXObjectRec>();
    form->stream = stream;
    form->bbox = formBox(stream);
    form->matrix = formMatrix(stream);
    form->list = parseAndMeasure(machine, stream, ContentError::BadForm, &form->told);
    return form;
}

}  // namespace

int32_t formType(OvoObj stream) { return getInteger(stream, "FormType"_atom, kOnlyFormType); }

FixedRect formBox(OvoObj stream) {
    const OvoObj box = OvoDictGet(stream, "BBox"_atom);
    // The file gives two corners and the rectangle wants the second y before the first: [0 0 200
    // 100] becomes {0, 100, 200, 0}. The corners are not sorted.
    return {numberAt(box, 0), numberAt(box, 3), numberAt(box, 2), numberAt(box, 1)};
}

FixedMatrix formMatrix(OvoObj stream) {
    const OvoObj m = OvoDictGet(stream, "Matrix"_atom);
    if (isNull(m)) return kIdentityMatrix;
    return {numberAt(m, 0), numberAt(m, 1), numberAt(m, 2), numberAt(m, 3), numberAt(m, 4), numberAt(m, 5)};
}

// The name of the filter that the stream lacks, if it is its own.
const char* filterNotRead(OvoObj stream) {
    KSAtom filter = KSAtomNull;
    // A failure while looking for the name leaves it null, so the report goes out without one.
    caught([&] { filter = firstFilterNotRead(stream); });
    return filter == KSAtomNull ? nullptr : KSAtomGetString(filter);
}

DisplayList parseAndMeasure(Machine& machine, OvoObj stream, ContentError failure, Vector<Machine::Told>* told) {
    try {
        NestedRun measuring(machine, kRunBounds | kRunTextPositions);
        machine.state() = machine.initialState();
        DisplayList list = [&] {
            // Only what the list keeps: what a run finds missing depends on the page, and each run looks again.
            const ScopedValue recording(machine.toldWhileReading, told);
            return PDContentParseAll(machine, stream);
        }();
        measuring.run(list);
        return list;
    } catch (const Error& error) {
        // These two say nothing about the stream, so they pass unchanged instead of marking the
        // form as bad.
        if (error.isOutOfMemory() || error.is(FileError::Busy)) throw;
        // The caller sees only `failure`, so the real cause has to be told before it is raised.
        machine.tell(error.code, error.is(ObjectError::UnknownFilter) ? filterNotRead(stream) : nullptr);
        raise(failure);
    }
}

HeldForm PDFormXObjectAcquire(Machine& machine, OvoObj stream) {
    PDDocResCache& cache = documentResources(machine.doc);
    if (HeldForm form = cache.find(stream)) {
        // The page that drew it first was told what is wrong in it; this one may be another.
        for (const Machine::Told& told : form->told) machine.tell(told.code, told.text.get());
        return form;
    }

    // A form of type 2, say, is reported and not cached, so the next attempt reports it again.
    if (const int32_t type = formType(stream); type != kOnlyFormType) {
        machine.tellNumber(ContentError::UnknownFormType, type);
        return nullptr;
    }
    HeldForm form = readForm(machine, stream);
    cache.add(form);
    return form;
}

PDDocResCache& documentResources(PDDoc doc) { return static_cast<PDDocResCache&>(*doc->resources); }

HeldForm PDDocResCache::find(OvoObj stream) const {
    const auto found = forms_.find(identityOf(stream));
    return found == forms_.end() ? nullptr : found->second;
}

void PDDocResCache::add(const HeldForm& form) {
    // Growing the containers may itself ask for memory and so call purgeOne, which must not touch
    // them halfway through.
    const ScopedValue changing(changing_, true);
    // The key goes in first. If the map then fails to grow, a key without a form remains, and
    // purgeOne skips such keys.
    order_.push_back(identityOf(form->stream));
    forms_[order_.back()] = form;
}

void PDDocResCache::clear() {
    forms_.clear();
    order_.clear();
}

// Gives up the newest form that nobody holds, for memory.
bool PDDocResCache::purgeOne(int32_t) {
    if (changing_) return false;
    for (auto key = order_.rbegin(); key != order_.rend(); ++key) {
        const auto found = forms_.find(*key);
        // A count of 1 is the map's own share; more means that someone still uses the form.
        if (found == forms_.end() || found->second.use_count() > 1) continue;
        forms_.erase(found);
        // base() of a reverse iterator is one element further on, so the step by next makes it
        // point at the key itself.
        order_.erase(std::next(key).base());
        return true;
    }
    return false;
}

}  // namespace vern::content
