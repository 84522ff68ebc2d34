/*
 * Reports a document's fonts to a host, either those in the resources of a range of pages or those
 * already loaded. Both walks hold the document while the host's callback runs, and stop when it
 * answers false.
 */
#include "document/page.h"
#include "document/upcalls.h"
#include "support/atoms/atoms.h"
#include "support/memory/hash_map.h"

using namespace vern;
using namespace vern::document;

namespace {

// Tells a host's monitor, if there is one, of a job that lasts as long as this does.
class Progress {
public:
    // The monitor is copied, and a missing one becomes a struct of null procedures, which tell()
    // skips.
    Progress(const PDProgressMonitor* monitor, void* clientData)
        : monitor_(monitor ? *monitor : PDProgressMonitor{}), clientData_(clientData) {
        tell(monitor_.begin);
    }
    ~Progress() {
        // An error raised by the host must not escape from a destructor.
        caught([&] { tell(monitor_.end); });
    }
    Progress(const Progress&) = delete;

    void setDuration(int32_t count) const { tell(monitor_.setDuration, count); }
    void setValue(int32_t value) const { tell(monitor_.setValue, value); }

private:
    void tell(auto* proc, auto... arguments) const {
        if (proc) callHost(proc, arguments..., clientData_);
    }

    PDProgressMonitor monitor_;
    void* clientData_;
};

}  // namespace

void PDDocEnumFonts(PDDoc doc, int32_t firstPage, int32_t lastPage, PDFontEnumProc proc, void* clientData,
                    const PDProgressMonitor* monitor, void* monitorData) {
    entry([&] {
        const HeldDocument held = hold(checked(doc));
        requireArgument(proc != nullptr);
        const PageRange range = PDDocNormalizePageRange(*doc, firstPage, lastPage);
        // The monitor hears nothing of a single page. For pages 4 to 6 the duration is 3 and the
        // values are 0, 1 and 2. Being declared after `held`, this tells the end before the
        // document is let go.
        const Progress progress(range.first < range.last ? monitor : nullptr, monitorData);
        progress.setDuration(range.last - range.first + 1);

        HashSet<PDFont> reported;
        const auto report = [&](KSAtom, OvoObj dict) {
            const PDFont font = fonts::fontOf(doc, dict);
            // A font met before answers true, which continues the walk without calling the host
            // again.
            return !reported.insert(font).second || callHost(proc, font, nullptr, clientData);
        };
        for (int32_t number = range.first; number <= range.last; ++number) {
            progress.setValue(number - range.first);
            if (!PDPageEnumResourceCategory(holdPage(doc, number).get(), "Font"_atom, report)) break;
        }
    });
}

void PDDocEnumLoadedFonts(PDDoc doc, PDFontEnumProc proc, void* clientData) {
    entry([&] {
        const HeldDocument held = hold(checked(doc));
        requireArgument(proc != nullptr);
        for (size_t index = 0; const PDFont font = fonts::loadedFont(doc, index); ++index) {
            if (!callHost(proc, font, nullptr, clientData)) break;
        }
    });
}
