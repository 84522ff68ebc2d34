// What the kinds of handle have in common, and the links that lead from one to the next.
#include "tests/document/navigation/fixture.h"

namespace vern::test {
namespace {

using namespace objects;

using HandleTest = NavigationFixture;

// The four functions of a kind, with an object that is one of its handles and an object that is not.
struct Kind {
    KSBool (*isValid)(OvoObj);
    OvoObj (*getOvoObj)(OvoObj);
    OvoObj (*fromOvoObj)(OvoObj);
    // Null for kinds without a comparison; the test then skips that check.
    KSBool (*equal)(OvoObj, OvoObj);
    DocError error;
    const char *sound, *unsound;
};

// The functions fit these pointers without a cast, because the handle types are all the same type
// as OvoObj. Passing the wrong kind of handle is therefore no compile error, and only the checks
// at run time tell kinds apart. The unsound samples lie close to the sound ones: a Rect may be
// empty but not null, and a destination may start with a number but not with a string.
constexpr Kind kKinds[] = {
    {PDAnnotIsValid, PDAnnotGetOvoObj, PDAnnotFromOvoObj, PDAnnotEqual, DocError::BadAnnotation, "<< /Rect [] >>",
     "<< /Rect null >>"},
    {PDBookmarkIsValid, PDBookmarkGetOvoObj, PDBookmarkFromOvoObj, PDBookmarkEqual, DocError::BadBookmark, "<< >>",
     "null"},
    {PDThreadIsValid, PDThreadGetOvoObj, PDThreadFromOvoObj, PDThreadEqual, DocError::BadThread, "<< >>", "[]"},
    {PDBeadIsValid, PDBeadGetOvoObj, PDBeadFromOvoObj, PDBeadEqual, DocError::BadBead, "<< /R [] >>", "<< >>"},
    {PDActionIsValid, PDActionGetOvoObj, PDActionFromOvoObj, PDActionEqual, DocError::BadAction, "[]", "<< >>"},
    {PDViewDestIsValid, PDViewDestGetOvoObj, PDViewDestFromOvoObj, nullptr, DocError::BadAction, "[0]", "[(0)]"},
    {PDTransIsValid, PDTransGetOvoObj, PDTransFromOvoObj, PDTransEqual, DocError::BadTransition, "<< /S /Box >>",
     "<< /Dur 1 >>"},
    {PDFileSpecIsValid, PDFileSpecGetOvoObj, PDFileSpecFromOvoObj, nullptr, DocError::BadFileSpec, "(a)", "null"},
};

TEST_F(HandleTest, EachKindKnowsItsOwn) {
    for (const Kind& kind : kKinds) {
        // The distance from the start of the table is the kind's index, which a failure then
        // prints.
        SCOPED_TRACE(&kind - kKinds);
        load(fileWith({kind.sound, kind.sound, kind.unsound}));
        // The twin has the same text under another number, so equality must go by identity and not
        // by contents.
        const OvoObj sound = object(5), twin = object(6), unsound = object(7);
        EXPECT_TRUE(kind.isValid(sound) && !kind.isValid(unsound));
        EXPECT_EQ(numberOf(kind.getOvoObj(kind.fromOvoObj(sound))), 5);
        // On an unsound object getOvoObj quietly gives null, while fromOvoObj raises the error of
        // the kind.
        EXPECT_TRUE(isNull(kind.getOvoObj(unsound)));
        EXPECT_RAISES(kind.error, kind.fromOvoObj(unsound));
        EXPECT_TRUE(!kind.equal || (kind.equal(sound, sound) && !kind.equal(sound, twin)));
    }
}

TEST_F(HandleTest, EachLinkFollowsItsOwnKey) {
    // The functions for a sequence share Next and Prev with the plain ones.
    const std::pair<OvoObj (*)(OvoObj), std::string> links[] = {
        {PDBookmarkGetParent, "Parent"},
        {PDBookmarkGetFirstChild, "First"},
        {PDBookmarkGetLastChild, "Last"},
        {PDBookmarkGetNext, "Next"},
        {PDBookmarkGetPrev, "Prev"},
        {PDBookmarkGetNextInSeq, "Next"},
        {PDBookmarkGetPrevInSeq, "Prev"},
        {PDBookmarkGetAction, "A"},
        {PDThreadGetFirstBead, "F"},
        {PDBeadGetNext, "N"},
        {PDBeadGetPrev, "V"},
        {PDActionGetNext, "Next"},
        {PDActionGetFileSpec, "F"},
        {PDActionGetDest, "D"},
    };
    for (const auto& [follow, key] : links) {
        // Object 5 has just the one key, so a function that read another would give 0 instead of
        // 6. Object 6 is empty and stands for the end of a chain.
        load(fileWith({"<< /" + key + " 6 0 R >>", "<< >>"}));
        EXPECT_EQ(numberOf(follow(object(5))), 6) << key;
        EXPECT_EQ(numberOf(follow(object(6))), 0) << key;
    }
}

}  // namespace
}  // namespace vern::test
