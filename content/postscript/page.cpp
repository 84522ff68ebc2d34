// A page in PostScript: what its content refers to, and then the content.
#include "document/page.h"

#include <algorithm>

#include <vern/content/postscript.h>

#include "content/forms.h"
#include "content/operators/color.h"
#include "content/page_content.h"
#include "content/postscript/color_spaces.h"
#include "content/postscript/data.h"
#include "content/postscript/list_writer.h"
#include "content/postscript/type3_font.h"
#include "objects/access.h"
#include "resources/postscript.h"
#include "support/files/errors.h"

namespace vern::content {
namespace {

using namespace objects;

// Defines what the content calls by name before writing the content itself. noteForms queues the
// forms drawn by the page's list, by forms already written and by glyphs; writeForms empties the
// queue, and runs twice because glyphs are loaded only after the first round.
class PageWriter {
public:
    PageWriter(const PSOutput& out, PDContentRec& content) : out_(out), content_(content) {}

    void write() {
        // Runs on a raise as well, so no codes are left over for a later call.
        const ScopeExit forgetCodes([&] { machine_.resources.type3Codes.clear(); });
        PDContentParseContents(content_);
        writeCropClip();
        // Such a page is left with just its crop clip.
        if (content_.unreadable) return;
        // A list that is still being built is never printed in part.
        require(content_.driver.isFinished(), FileError::Busy);

        const DisplayList& list = content_.driver.list();
        noteForms(list);
        // Comes before the colour spaces, which give way to the form names noted so far.
        writeForms();
        document::PDPageEnumResourceCategory(content_.page, "ColorSpace"_atom, [&](KSAtom name, OvoObj space) {
            PSEmitColorSpace(name, space);
            return true;
        });
        writeType3Fonts();
        writeForms();  // those that glyphs draw
        PSEmitPageList(out_, list, content_.mediaRect);
    }

private:
    struct NamedForm {
        KSAtom name;
        OvoObj stream;
    };

    void put(std::string_view text) const { PSWriteBytes(out_.stm, text); }
    void putName(KSAtom name) const {
        PSWriteName(out_.stm, atomText(name));
        PSWriteSpace(out_.stm);
    }

    void writeCropClip() const {
        const Rect16 box = content_.cropRect;
        // The plus signs widen to int, so that the braces hold a single type. A box from (10, 20)
        // to (110, 220) gives 10 20 100 200 RC.
        for (const int number : {+box.left, +box.yMin, box.right - box.left, box.yMax - box.yMin})
            PSWriteIntSp(out_.stm, number);
        put("RC\r");
    }

    // Pages often share their resources, so only the forms that are drawn are written.
    void noteForms(const DisplayList& list) {
        list.forEach([&](Element element) {
            if (element.op() != Op::XObject) return;
            const PDXObjectRec& xobject = element.xobject();
            if (xobject.subtype == "Form"_atom && formNames_.insert(xobject.name).second)
                forms_.push_back({xobject.name, xobject.stream});
        });
    }

    // A form may add others.
    void writeForms() {
        while (formsWritten_ < forms_.size()) PSEmitForm(forms_[formsWritten_++]);
    }

    // Taken by value, because noteForms below may grow forms_ and move its elements. For the same
    // reason writeForms goes by index.
    void PSEmitForm(NamedForm named) {
        // Declared first so that it runs last, after the holder of the form is gone.
        const ScopeExit unload([&] { OvoObjUnloadTree(named.stream); });
        // While this is set, tellMissing can say which form asked for a missing font.
        const ScopedValue naming(machine_.formName, named.name);
        const HeldForm form = PDFormXObjectAcquire(machine_, named.stream);
        if (!form) return;
        put("userdict ");
        putName(named.name);
        put("6 dict dup begin\r");
        PSEmitEntries(out_, named.stream, {"FormType"_atom, "XUID"_atom, "BBox"_atom, "Matrix"_atom});
        // The pop drops the form dictionary passed to PaintProc. The inner brace is the one that a
        // cut by "} exec {" closes and reopens, so that the pieces run one after another between a
        // single save and restore.
        put("/PaintProc { pop save {\r");
        PSEmitProcedureList(out_, form->list, PageError::FormTooLong);
        put("} exec restore } bind def\rend put\r");
        noteForms(form->list);
    }

    // Forms share userdict with colour spaces, and have more to lose.
    void PSEmitColorSpace(KSAtom name, OvoObj space) const {
        // A colour space is a name or an array that starts with one; anything else is passed over.
        const bool hasFamily = isName(isArray(space) ? OvoArrayGet(space, 0) : space);
        if (name == KSAtomNull || !hasFamily || formNames_.contains(name)) return;
        put("userdict ");
        putName(name);
        // The prolog's own name for a space whose colours paint nothing.
        PDColorSpacePaintsNothing(space) ? put("/None") : PSEmitCIEColorSpace(out_, space);
        put(" put\r");
    }

    void writeType3Fonts() {
        // Copies, because loading a glyph may add to both.
        auto fonts = machine_.resources.fonts;
        auto codes = machine_.resources.type3Codes;
        // The fonts that remain have an entry in codes, so the lookup by font below does not add
        // an empty one.
        std::erase_if(fonts, [&](auto named) { return !named.font->isType3() || !codes.contains(named.font); });

        for (auto named = fonts.begin(); named != fonts.end(); ++named) {
            PDFontRec& font = *named->font;
            PSEmitType3Font(out_, machine_, font, codes[&font], [&](const DisplayList& list) { noteForms(list); });
            // definefont replaces an earlier font of the same name, so a font with a namesake
            // still to come goes to PinType3 while the shared name still means it. If F1 and F2
            // are different fonts of one name, F1 is pinned and F2, the last, is not.
            const auto isNamesake = [&](auto other) { return other.font != &font && other.font->name == font.name; };
            if (std::none_of(named, fonts.end(), isNamesake)) continue;
            putName(named->name);
            putName(font.name);
            put("PinType3\r");
        }
    }

    const PSOutput& out_;
    PDContentRec& content_;
    // Reads content_, so it must stay declared after it.
    Machine& machine_ = content_.driver.machine;
    Vector<NamedForm> forms_;
    HashSet<KSAtom> formNames_;
    // Forms before this index are written; the second call of writeForms takes up from here.
    size_t formsWritten_ = 0;
};

}  // namespace
}  // namespace vern::content

using namespace vern;
using namespace vern::content;

const char* VernGetPostScriptProlog() { return resources::kProlog.data(); }

void PDPageEmitPS(PDPage page, KSStm stm, int16_t level, KSBool binaryOK) {
    entry([&] {
        requireArgument(stm != nullptr);
        const HeldContent content = holdContent(page);
        // The writer keeps a reference to the temporary PSOutput, which lives just to the end of
        // this statement.
        PageWriter({stm, level, binaryOK != 0, &content->driver.machine}, *content).write();
    });
}
