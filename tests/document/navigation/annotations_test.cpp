/*
 * Reads and changes the annotations of one page and checks what is announced about it. The fixture
 * loads a page with a note, a link and a damaged annotation and keeps a handle on each. Notices
 * are gathered as texts such as "will C", "did C" and "failed Rect", and heard() hands over those
 * that came in since it was last asked. Setters check their arguments first and then the
 * permission, and after that announce the change, make it and announce the outcome, except that
 * the highlight setters announce nothing.
 */
#include "tests/common/limits.h"
#include "tests/common/qpdf.h"
#include "tests/document/navigation/fixture.h"

namespace vern::test {
namespace {

using namespace objects;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

constexpr PDColorValue kRed{kPDDeviceRGB, {kFixedOne, 0, 0}};

class AnnotationTest : public NavigationFixture {
protected:
    static std::string file() {
        return fileWith({"<< /Subtype /Text /Rect [10 20 30 40] /T (Ann) /Contents (Look here) /M (D:19960307) /F 4 >>",
                         "<< /Subtype /Link /Rect [0 0 1 1] /C [0 0 1] /Dest /There /A << /S /Launch >> /H /P /T 5"
                         "   /Border [2 3 4 [1 2 3 4 5 6 7 8 9 10 11 12 13 14]] /Range [[1 2] [65539 4]] >>",
                         "<< /Contents 7 /M 7 >>"},
                        "/Annots [5 0 R 6 0 R 7 0 R]");
    }

    // Hides the fixture's load so that the handles follow the file. A direct call of
    // NavigationFixture::load leaves them on the previous one.
    void load(std::string bytes = file()) {
        NavigationFixture::load(std::move(bytes));
        note = PDPageGetAnnot(page, 0);
        link = PDPageGetAnnot(page, 1);
        broken = PDPageGetAnnot(page, 2);
    }

    static PDColorValue colorOf(PDAnnot annot) {
        PDColorValue color;
        PDAnnotGetColor(annot, &color);
        return color;
    }

    PDAnnot note{}, link{}, broken{};
};

TEST_F(AnnotationTest, NotesAreRead) {
    load();
    EXPECT_EQ(PDPageGetNumAnnots(page), 3);
    EXPECT_EQ(PDPageGetAnnotIndex(page, link), 1);
    FixedRect rect;
    PDAnnotGetRect(note, &rect);
    // The file gives left, bottom, right, top, while FixedRect holds left, top, right, bottom.
    EXPECT_THAT(rect, FieldsAre(10 * kFixedOne, 40 * kFixedOne, 30 * kFixedOne, 20 * kFixedOne));
    // Without /C a note is yellow, with 0x9999, about 0.6, for blue.
    EXPECT_THAT(colorOf(note).value, ElementsAre(0x10000, 0x10000, 0x9999, 0));
    PDTimeRec time;
    ASSERT_TRUE(PDAnnotGetDate(note, &time));
    EXPECT_EQ(time.day, 7);
    EXPECT_EQ(PDAnnotGetFlags(note), 4);
    EXPECT_EQ(PDAnnotGetHandlerType(note), "Rect"_atom);
    EXPECT_EQ(PDAnnotGetHighlightType(note), "I"_atom);

    char text[] = "????";
    // With no buffer the full length comes back. A size of 0 leaves the buffer alone, and one of 5
    // bytes takes 4 characters and the closing zero.
    EXPECT_EQ(PDTextAnnotGetContents(note, nullptr, 0), 9);
    EXPECT_EQ(PDTextAnnotGetContents(note, text, 0), 0);
    EXPECT_STREQ(text, "????");
    EXPECT_EQ(PDTextAnnotGetContents(note, text, sizeof text), 4);
    EXPECT_STREQ(text, "Look");
    // The title in the file is the number 5. It reads as an empty text, whereas a number under
    // /Contents raises.
    EXPECT_EQ(PDAnnotGetTitle(link, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(AnnotationTest, LinksAreRead) {
    load();
    PDLinkAnnotBorder border;
    PDLinkAnnotGetBorder(note, &border);
    EXPECT_THAT(border, FieldsAre(0, 0, 1, 0, testing::_));
    PDLinkAnnotGetBorder(link, &border);
    // The file lists 14 dash lengths, and the count stops at kPDLinkMaxDashes.
    EXPECT_THAT(border, FieldsAre(2, 3, 4, kPDLinkMaxDashes, testing::Contains(12 * kFixedOne)));

    // The link has both /Dest and /A, and /Dest wins.
    EXPECT_STREQ(OvoNameString(PDLinkAnnotGetAction(link)), "There");
    EXPECT_STREQ(OvoNameString(PDLinkAnnotGetMouseAction(link, intern("MU"))), "There");
    EXPECT_FALSE(PDLinkAnnotHasMouseAction(link, intern("MD")));
    EXPECT_EQ(PDAnnotGetHandlerType(link), "P"_atom);
}

TEST_F(AnnotationTest, DamageRaisesItsOwnCode) {
    load();
    PDTimeRec time;
    EXPECT_FALSE(PDAnnotIsValid(broken));
    // A missing subtype is no error here, but an annotation that is no dictionary is.
    EXPECT_EQ(PDAnnotGetSubtype(broken), KSAtomNull);
    EXPECT_EQ(PDAnnotGetHandlerType(directInteger(1)), "Rect"_atom);
    EXPECT_RAISES(DocError::BadAnnotation, PDAnnotFromOvoObj(broken));
    EXPECT_RAISES(DocError::BadAnnotation, PDAnnotGetSubtype(directInteger(1)));
    EXPECT_RAISES(DocError::BadAnnotation, PDAnnotGetDate(broken, &time));
    EXPECT_RAISES(ObjectError::ExpectedString, PDTextAnnotGetContents(broken, nullptr, 0));
    EXPECT_RAISES(ObjectError::ExpectedDict, PDAnnotGetHighlightType(broken));
    EXPECT_RAISES(ObjectError::WrongKindOfObject, PDAnnotSetHighlightType(broken, "O"_atom));

    NavigationFixture::load(fileWith({}));
    EXPECT_EQ(PDPageGetNumAnnots(page), 0);
    EXPECT_RAISES(ObjectError::ExpectedArray, PDPageGetAnnot(page, 0));
}

TEST_F(AnnotationTest, OnlyARealChangeOfColorIsAnnounced) {
    load();
    // nearlyYellow is off from the default by 0x100 in red and 0x67 in blue, which is close enough
    // to count as the same color.
    const PDColorValue nearlyYellow{kPDDeviceRGB, {0xFF00, 0x10000, 0x9A00}}, gray{kPDDeviceGray, {}};
    PDAnnotSetColor(note, &nearlyYellow);
    EXPECT_RAISES(DocError::BadAnnotationColor, PDAnnotSetColor(note, &gray));
    EXPECT_THAT(heard(), IsEmpty());
    EXPECT_FALSE(isDirty());

    for (const PDAnnot annot : {note, link}) {
        PDAnnotSetColor(annot, &kRed);
        PDAnnotSetColor(annot, &kRed);
        EXPECT_THAT(heard(), ElementsAre("will C", "did C"));
        EXPECT_THAT(colorOf(annot).value, ElementsAre(kFixedOne, 0, 0, 0));
    }
    // Going back to the default is done by removing /C. That is a change now, though the same call
    // was none while the note had no color of its own.
    PDAnnotSetColor(note, &nearlyYellow);
    EXPECT_THAT(heard(), ElementsAre("will C", "did C"));
    EXPECT_FALSE(OvoDictKnown(note, "C"_atom));
    EXPECT_TRUE(isDirty());
}

TEST_F(AnnotationTest, OpeningANoteIsNoChangeToTheDocument) {
    load();
    // The note starts out closed, so the two zeros change nothing. 2 differs from the stored 1 and
    // is announced again.
    for (const KSBool open : {0, 0, 1, 2}) PDTextAnnotSetOpen(note, open);
    EXPECT_THAT(heard(), ElementsAre("will Open", "did Open", "will Open", "did Open"));
    EXPECT_TRUE(PDTextAnnotIsOpen(note));
    EXPECT_FALSE(isDirty());
}

TEST_F(AnnotationTest, AFailedChangeIsAnnouncedAndThenRaised) {
    load();
    const FixedRect rect{kFixedOne, 4 * kFixedOne, 3 * kFixedOne, 2 * kFixedOne};
    PDAnnotSetRect(note, &rect);
    FixedRect stored;
    PDAnnotGetRect(note, &stored);
    EXPECT_THAT(stored, FieldsAre(rect.left, rect.top, rect.right, rect.bottom));
    {
        // The block ends before heard() is asked, so that just the setter runs without memory. The
        // rectangle is the one already stored, and setting it is announced all the same.
        const FailingAllocations failing(0);
        EXPECT_RAISES(GeneralError::Exhausted, PDAnnotSetRect(note, &rect));
    }
    EXPECT_THAT(heard(), ElementsAre("will Rect", "did Rect", "will Rect", "failed Rect"));
}

TEST_F(AnnotationTest, AHostAnnouncesItsOwnChanges) {
    PDAnnotNotifyWillChange(kNull, "T"_atom);
    PDAnnotNotifyDidChange(kNull, "T"_atom, kGeneralErrorNoMemory);
    EXPECT_THAT(heard(), ElementsAre("will T", "failed T"));
}

TEST_F(AnnotationTest, AListenerMayCloseTheDocument) {
    load();
    PDPageRelease(page);
    // A lambda without captures can become a plain function pointer, so the document travels as
    // the client data. The listener runs before the change is made, and the setter must then find
    // that its annotation is gone instead of writing to it.
    const auto close = [](PDAnnot, KSAtom, void* closing) { PDDocClose(static_cast<PDDoc>(closing)); };
    KVExtensionMgrRegisterNotification(kPDAnnotWillChange, nullptr, reinterpret_cast<KSProc>(+close), doc);
    EXPECT_RAISES(ObjectError::WrongKindOfObject, PDAnnotSetColor(note, &kRed));
}

TEST_F(AnnotationTest, HighlightsAreStoredWithoutNotice) {
    load();
    PDHiliteEntry ranges[2] = {};
    // The result is the number of ranges in the file, not the number copied, so 2 comes back
    // though there was room for 1.
    EXPECT_EQ(PDAnnotGetTextHilites(link, ranges, 1), 2);
    EXPECT_THAT(ranges, ElementsAre(FieldsAre(1, 2), FieldsAre(0, 0)));
    PDAnnotGetTextHilites(link, ranges, 5);
    PDAnnotSetTextHilites(note, ranges, 2);
    PDAnnotSetHighlightType(note, "O"_atom);

    PDHiliteEntry copied[2] = {};
    PDAnnotGetTextHilites(note, copied, 2);
    // The 65539 in the file is 65536 + 3 and is cut to 16 bits, which leaves 3.
    EXPECT_THAT(copied, ElementsAre(FieldsAre(1, 2), FieldsAre(3, 4)));
    EXPECT_EQ(PDAnnotGetHighlightType(note), "O"_atom);
    // A null list with -1 takes the highlights away, while a null list with a count of 1 is a bad
    // argument.
    PDAnnotSetTextHilites(note, nullptr, -1);
    EXPECT_EQ(PDAnnotHasTextSelect(note), 0);
    EXPECT_EQ(PDAnnotGetTextSelect(note, page), nullptr);
    EXPECT_THAT(heard(), IsEmpty());
}

// Without the right to edit, a change is refused only after its arguments have been checked, and a call that
// would change nothing is no change.
TEST_F(AnnotationTest, EveryEditButOpeningNeedsThePermission) {
    load(rewrittenByQpdf(file(), "--encrypt '' boss 40 --modify=n --"));
    const FixedRect rect{};
    const PDColorValue gray{kPDDeviceGray, {}}, noteYellow = colorOf(note), linkBlue = colorOf(link);
    EXPECT_RAISES(GeneralError::BadArgument, PDAnnotSetRect(note, nullptr));
    EXPECT_RAISES(GeneralError::BadArgument, PDAnnotSetColor(note, nullptr));
    EXPECT_RAISES(DocError::BadAnnotationColor, PDAnnotSetColor(note, &gray));
    EXPECT_RAISES(DocError::BadAnnotation, PDAnnotSetRect(directInteger(1), &rect));
    EXPECT_RAISES(ObjectError::WrongKindOfObject, PDAnnotSetHighlightType(broken, "O"_atom));
    EXPECT_RAISES(GeneralError::BadArgument, PDAnnotSetTextHilites(note, nullptr, 1));
    // Both colors are already in force, the note's by default and the link's from its /C. The note
    // has no selection either, so a null one changes nothing.
    PDAnnotSetColor(note, &noteYellow);
    PDAnnotSetColor(link, &linkBlue);
    PDAnnotSetTextSelect(note, nullptr);
    EXPECT_THAT(heard(), IsEmpty());

    EXPECT_RAISES(DocError::NotPermitted, PDAnnotSetRect(note, &rect));
    EXPECT_RAISES(DocError::NotPermitted, PDAnnotSetColor(note, &kRed));
    // The default color would remove the link's /C, which is a change.
    EXPECT_RAISES(DocError::NotPermitted, PDAnnotSetColor(link, &noteYellow));
    EXPECT_RAISES(DocError::NotPermitted, PDAnnotSetHighlightType(note, "O"_atom));
    EXPECT_RAISES(DocError::NotPermitted, PDAnnotSetTextHilites(note, nullptr, 0));
    EXPECT_RAISES(DocError::NotPermitted, PDFileSpecNewFromKSPath(doc, nullptr, nullptr, nullptr));
    EXPECT_THAT(heard(), IsEmpty());
    PDTextAnnotSetOpen(note, true);
    EXPECT_THAT(heard(), ElementsAre("will Open", "did Open"));
}

// A file named by a path that needs no converting is not guarded. What a presentation reads is part of the page, and
// is guarded as the rest of it.
TEST_F(AnnotationTest, PathStringsNeedNoPermissionAndTransitionsDo) {
    load(rewrittenByQpdf(file(), "--encrypt '' boss 40 --modify=n --"));
    const PDTrans wipe = PDTransNew(doc, intern("Wipe"), 0, 0, "Unknown"_atom, "Unknown"_atom);
    // Making the transition is allowed; attaching it to the page is what needs the right.
    EXPECT_RAISES(DocError::NotPermitted, PDPageSetTransition(page, wipe));
    EXPECT_FALSE(PDPageHasTransition(page));

    char path[8] = "";
    EXPECT_EQ(PDFileSpecGetDIPath(PDFileSpecNewFromDIPath(doc, nullptr, "a.pdf"), path, sizeof path), 5);
    EXPECT_STREQ(path, "a.pdf");
}

}  // namespace
}  // namespace vern::test
