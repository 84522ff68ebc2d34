// Making, changing, destroying, copying and writing objects.
#include <vector>

#include "support/streams/stream.h"
#include "tests/common/objects_fixture.h"

namespace vern::objects {
namespace {

using std::string;
using test::describe;
using test::PdfBuilder;

// Google Test builds a new fixture for each test, so doc starts empty every time and an edit made
// in one test cannot reach another.
class Objects : public test::ObjectsFixture {
protected:
    // The texts become objects numbered from 1 in the order given, so a text can name a later one,
    // as "2 0 R" does for the second.
    OvoDoc fileOf(std::initializer_list<string> texts) {
        PdfBuilder pdf;
        for (const string& text : texts) pdf.add(text);
        return open(pdf.finish());
    }

    OvoDoc doc = OvoNewDoc(false);
};

TEST_F(Objects, ScalarsConvertAndCompare) {
    // 0x28000 is 2.5 in 16.16 fixed point. It gives 3 while -2.5 gives -2, so halves go up rather
    // than away from zero.
    EXPECT_EQ(OvoIntegerValue(OvoNewFixed(doc, true, 0x28000)), 3);
    EXPECT_EQ(OvoIntegerValue(directFixed(-0x28000)), -2);
    EXPECT_EQ(OvoFixedValue(directInteger(-32768)), kFixedMin);
    EXPECT_EQ(OvoFixedValue(directInteger(32767)), 0x7FFF0000);
    EXPECT_RAISES(ObjectError::ExpectedNumber, OvoFixedValue(OvoNewName(doc, true, "A"_atom)));
    EXPECT_RAISES(ObjectError::ExpectedBoolean, OvoBooleanValue(kNull));
    EXPECT_RAISES(ObjectError::WrongKindOfObject, OvoObjGetID(directInteger(1)));
    EXPECT_RAISES(ObjectError::WrongKindOfObject, OvoChangeIntegerValue(directInteger(1), 2));

    // Both handles carry 5 but differ in type, so equality cannot rest on the payload alone. The
    // two indirect integers below hold the same value and still differ, because an indirect object
    // equals only itself.
    EXPECT_FALSE(OvoObjEqual(directInteger(5), directName(5)));
    EXPECT_FALSE(OvoObjEqual(OvoNewInteger(doc, true, 5), OvoNewInteger(doc, true, 5)));
    EXPECT_TRUE(OvoObjEqual(parse("null"), kNull));
}

TEST_F(Objects, ArraysGrowShiftAndShrink) {
    const OvoObj array = OvoNewArray(doc, false, 0);
    const OvoObj text = newString(doc, "s");
    // Putting at 5 in an empty array fills 0 to 4 with nulls. An insertion before the start goes
    // to the front and one past the end is appended, so -3 puts 1 first, 6 puts 2 just before the
    // string, and 99 puts 3 last. Removing kNull then takes out one of the five nulls, which
    // leaves the string at 6.
    OvoArrayPut(array, 5, text);
    OvoArrayInsert(array, -3, directInteger(1));
    OvoArrayInsert(array, 6, directInteger(2));
    OvoArrayInsert(array, 99, directInteger(3));
    OvoArrayRemove(array, kNull);
    EXPECT_EQ(describe(array), "[1 null null null null 2 (s) 3]");
    EXPECT_EQ(OvoArrayFind(array, text), 6);
    EXPECT_TRUE(isNull(OvoArrayGet(array, -1)) && isNull(OvoArrayGet(array, 8)));
    EXPECT_RAISES(ObjectError::BadContainer, OvoArrayPut(array, 0, text)) << "still linked after being moved";

    // Cutting the array and growing it again must show a null at 1, not what was there before. The
    // string that was cut off stays a usable object of its own, even after the array is unloaded.
    OvoArraySetLength(array, 1);
    OvoArraySetLength(array, 2);
    OvoObjUnload(array);
    EXPECT_EQ(describe(array) + describe(text), "[1 null](s)");
}

TEST_F(Objects, DictionariesKeepTheirOrder) {
    const OvoObj dict = parse("<< /A (a) /B [1] /C 3 >>");
    const OvoObj a = OvoDictGet(dict, "A"_atom), b = OvoDictGet(dict, "B"_atom);
    // Removing takes the entry away, while unhooking leaves the key behind with a null, which
    // OvoDictKnown does not count. Either way the value is free to be linked elsewhere, as the
    // next puts do with a and b.
    OvoDictRemove(dict, "A"_atom);
    OvoDictUnhook(dict, "B"_atom);
    EXPECT_FALSE(OvoDictKnown(dict, "B"_atom));
    OvoArrayPut(b, 1, a);
    OvoDictPut(dict, "D"_atom, b);
    // The value is already linked, but by this very entry, so putting it there again is accepted.
    OvoDictPut(dict, "D"_atom, b);
    OvoDictSetInfoEntry(dict, "Title", "t", 1);
    // These are left 1.5, top 4, right 3 and bottom 2. The array holds left, bottom, right, top as
    // rounded integers, hence [2 2 3 4], and reading must put top back in its own field.
    const FixedRect rect = {.left = 0x18000, .top = 0x40000, .right = 0x30000, .bottom = 0x20000};
    OvoDictPutRect(OvoObjGetDoc(dict), dict, "Rect"_atom, &rect);
    EXPECT_EQ(describe(dict), "<</C 3 /B null /D [1 (a)] /Title (t) /Rect [2 2 3 4]>>");
    EXPECT_TRUE(OvoDocIsDirty(OvoObjGetDoc(dict)));

    FixedRect read;
    OvoDictGetRect(dict, "Rect"_atom, &read);
    EXPECT_EQ(read.top, rect.top);
    EXPECT_STREQ(OvoDictGetInfoEntry(dict, "Title", nullptr), "t");
    EXPECT_EQ(OvoDictGetInfoEntry(dict, "C", nullptr), nullptr);
}

TEST_F(Objects, IntegersPastTheFixedRangeStopAtItsEnds) {
    // A page box several times the size of the range must not wrap round into a small, wrong one.
    const OvoObj box = parse("[-100000 0 612 792 65537]");
    FixedRect read;
    OvoDictGetRect(parse("<< /MediaBox [-100000 0 612 792] >>"), "MediaBox"_atom, &read);
    EXPECT_EQ(read.left, kFixedMin);
    EXPECT_EQ(read.right, 612 * kFixedOne);
    Fixed numbers[5];
    // The conversion of a plain array keeps the same limits at both ends: -100000 becomes
    // kFixedMin, 65537 becomes kFixedMax, and 612 between them is exact.
    OvoArrayToFixedVec(box, numbers, 5);
    EXPECT_EQ(numbers[0], kFixedMin);
    EXPECT_EQ(numbers[2], 612 * kFixedOne);
    EXPECT_EQ(numbers[4], kFixedMax);
}

TEST_F(Objects, ARefusedChangeChangesNothing) {
    const OvoObj outer = OvoNewArray(doc, false, 0), inner = OvoNewDict(doc, false, 0);
    OvoArrayPut(outer, 0, inner);
    const OvoObj foreign = parse("7");

    // In turn: a direct object that already has a container, and an object of another document.
    EXPECT_RAISES(ObjectError::BadContainer, OvoArrayPut(outer, 1, inner));
    EXPECT_RAISES(ObjectError::BadContainer, OvoArrayInsert(outer, 0, foreign));
    EXPECT_RAISES(ObjectError::BadContainer, OvoDictPut(inner, "A"_atom, outer)) << "it would contain itself";
    EXPECT_RAISES(GeneralError::BadArgument, OvoArrayPut(outer, -1, kNull));
    // Index 32766 would need a length of 32767, which is also the length that OvoNewArray refuses
    // below.
    EXPECT_RAISES(ObjectError::ContainerFull, OvoArrayPut(outer, 32766, kNull));
    EXPECT_RAISES(ObjectError::ExpectedDict, OvoDictPut(outer, "A"_atom, kNull));
    EXPECT_EQ(describe(outer), "[<<>>]");

    EXPECT_RAISES(ObjectError::ContainerFull, OvoNewArray(doc, false, 32767));
    EXPECT_RAISES(ObjectError::ContainerFull, OvoNewDict(doc, false, INT32_MAX));
    EXPECT_RAISES(SyntaxError::StringTooLong, OvoNewString(doc, false, nullptr, 65536));
}

TEST_F(Objects, ADestroyedObjectIsNullEvenWhenItsEntryIsReused) {
    OvoDoc file = fileOf({"[(part) [(inner)] 2 0 R]", "(two)"});
    const OvoObj array = object(file, 1), part = OvoArrayGet(array, 0), nested = OvoArrayGet(array, 1);
    const OvoObj inner = OvoArrayGet(nested, 0);
    // Holds the characters of the string past the destruction of the object, which the last check
    // relies on.
    const LockedString locked(part);
    OvoObjDestroy(part);
    OvoObjDestroy(nested);
    OvoObjDestroy(object(file, 2));

    // The new integer takes over number 2, which the destruction above set free. The old reference
    // in the array is still written as 2 R but must give null, not the 9.
    EXPECT_EQ(OvoObjGetID(OvoNewInteger(file, true, 9)), 2);
    OvoArrayPut(array, 3, newString(file, "new"));
    // Destroying the outer array did not destroy the string within it, which can now be linked
    // into another container.
    OvoArrayPut(array, 4, inner);
    OvoObjUnload(array);
    EXPECT_EQ(describe(array), "[null null 2 R (new) (inner)]");
    EXPECT_TRUE(isNull(OvoArrayGet(array, 2)));
    EXPECT_EQ(locked.text(), "part");
}

TEST_F(Objects, DestroyingATreeEndsAtCyclesAndAtDepth) {
    PdfBuilder pdf;
    // Array n refers to n + 1 and then twenty times each to object 1 and to itself. A walk that
    // followed every reference would never end. The chain is 14 deep, and the expected result is
    // that objects 1 to 12 go while 13 and 14 stay.
    for (int number = 1; number <= 14; ++number) {
        string text = "[" + PdfBuilder::ref(number + 1);
        for (int again = 0; again < 20; ++again) text += " 1 0 R " + PdfBuilder::ref(number);
        pdf.add(text + "]");
    }
    OvoDoc file = open(pdf.finish());
    OvoObjDestroyTree(object(file, 1));
    for (int number = 1; number <= 14; ++number) EXPECT_EQ(isNull(object(file, number)), number <= 12) << number;
}

TEST_F(Objects, EnumerationSurvivesUnloadingAndStops) {
    // Static, because the callback is passed as a plain function pointer and so cannot capture a
    // local variable.
    static OvoObj dict;
    dict = parse("<< /A (a) /B 2 /C 3 >>");
    string seen;
    const auto visit = [](OvoObj key, OvoObj value, void* text) -> KSBool {
        // Unloading comes before the key and value are used, so both handles and the place in the
        // enumeration must outlast it. The integer 2 under /B makes the callback return false, so
        // /C is not visited and OvoObjEnum returns false too.
        OvoObjUnload(dict);
        *static_cast<string*>(text) += describe(key) + describe(value);
        return !isInteger(value);
    };
    EXPECT_FALSE(OvoObjEnum(dict, visit, &seen));
    EXPECT_EQ(seen, "/A(a)/B2");
}

TEST_F(Objects, ACopyKeepsSharingCyclesAndData) {
    OvoDoc file = fileOf({"<< /A 1 0 R /B [2 0 R 2 0 R (s)] /C 3 0 R >>", "[1.5]",
                          "<< /Length 4 0 R /Filter /AHx >>\nstream\n4142>\nendstream", "5"});
    const OvoObj copy = OvoObjCopyTree(object(file, 1), doc, nullptr, nullptr);
    const OvoObj array = OvoDictGet(copy, "B"_atom);
    // This copy takes in one object without following its references, which become null. The
    // Length of a stream is the exception: 4 0 R becomes the number 5, without which the data
    // could not be measured.
    EXPECT_EQ(describe(OvoObjCopyMe(object(file, 1), file)), "<</A null /B [null null (s)] /C null>>");
    EXPECT_EQ(describe(OvoObjCopyMe(object(file, 3), file)), "<</Length 5 /Filter /AHx>>{AB}");
    // The source goes before the copy is looked at, so the copy may not lean on the source
    // document for anything, its stream data included.
    OvoDocDispose(file);

    // The reference of the object to itself must lead to the copy, and the two references to
    // object 2 to one shared array. 98304 is 1.5 in fixed point.
    EXPECT_TRUE(OvoObjEqual(OvoDictGet(copy, "A"_atom), copy));
    EXPECT_TRUE(OvoObjEqual(OvoArrayGet(array, 0), OvoArrayGet(array, 1)));
    EXPECT_EQ(describe(OvoArrayGet(array, 0)), "[98304f]");
    EXPECT_EQ(test::dataOf(OvoDictGet(copy, "C"_atom)), "AB");
}

TEST_F(Objects, TheClientSteersACopy) {
    OvoDoc file = fileOf({"<< /A 3 0 R /B [0 2 0 R 4 0 R] /F 2 0 R >>", "2", "3", "4"});
    const OvoObjCopyProcs procs = {
        [](void*, OvoObj child, OvoObj, KSAtom, int32_t, OvoObj* replacement) {
            *replacement = directBoolean(true);
            // The number stored in the child picks its treatment. Under 3 the replacement is taken
            // silently, under 2 it is taken and the third procedure is called, and under 4 the
            // child is copied, which makes it object 2 of the new document.
            return OvoIntegerValue(child);
        },
        [](void* log, OvoObj source, OvoObj) { *static_cast<string*>(log) += std::to_string(OvoObjGetID(source)); },
        [](void* log, OvoObj, OvoObj, KSAtom key, int32_t index) {
            *static_cast<string*>(log) += " /" + string(atomText(key)) + std::to_string(index);
        },
    };
    string log;
    EXPECT_EQ(describe(OvoObjCopyTree(object(file, 1), doc, &procs, &log)), "<</A true /B [0 true 2 R] /F true>>");
    // Objects 1 and 4 were copied. The two replaced references to object 2 are then reported by
    // place, with an empty key and index 1 in the array, and with key F and index 0 in the
    // dictionary.
    EXPECT_EQ(log, "14 /1 /F0");
}

TEST_F(Objects, AreWrittenAsPostScript) {
    OvoDoc file =
        fileOf({"<< /A 1 /B [/X 2 0 R (\\(\\200) true null] >>", "1.5", PdfBuilder::stream("", "AB"), "[4 0 R]"});
    const auto written = [&](int number, int16_t encoding) {
        string text;
        const auto append = [](const char* bytes, int32_t size, void* to) {
            // The comma expression returns size, which tells the stream that all the bytes were
            // taken.
            return static_cast<string*>(to)->append(bytes, size_t(size)), size;
        };
        OvoObjWritePS(object(file, number), OwnedStream(KSProcStmWrOpen(append, &text)).get(), encoding, false);
        return text;
    };
    // A reference is written as the value it leads to, so 2 0 R appears as 1.5. Object 4 contains
    // itself and would go on for ever, so it ends in LimitExceeded below.
    EXPECT_EQ(written(1, 0), "<</A 1 \r/B [/X \r1.5 \r(\\(\\200)\rtrue \rnull ]>> ");
    // The bytes of "AB" come out as hexadecimal under encoding 1 and as ASCII85 under 2, where two
    // bytes take three characters.
    EXPECT_EQ(written(3, 1), " <\r4142>");
    EXPECT_EQ(written(3, 2), " <~\r5sb~>");
    EXPECT_RAISES(GeneralError::LimitExceeded, written(4, 0));

    char name[10];
    EXPECT_EQ(OvoObjGetPSName(object(file, 12), name, true), 4);
    EXPECT_STREQ(name, "/N12");
}

}  // namespace
}  // namespace vern::objects
