/*
 * Opens encrypted documents with the standard handler and with one that the test registers, and
 * checks which permissions each password grants and what is refused. Files come either from qpdf
 * or from encryptedUnder, which encrypts a title by hand under a known key; unlock then opens them
 * and reads the title back. Later tests register handlers, replace them and choose the security
 * for a save. That choice is kept apart from the data the document was opened with, so it can be
 * reverted.
 */
#include <gmock/gmock.h>

#include <vern/vern.h>

#include "document/document.h"
#include "document/page.h"
#include "objects/access.h"
#include "objects/crypt/md5.h"
#include "tests/common/document_fixture.h"
#include "tests/common/qpdf.h"

namespace vern::document {
namespace {

using namespace test;

constexpr PDPerms kLowBits = 0xFFFF;
constexpr PDPerms kRights = kPDPermPrint | kPDPermEdit | kPDPermCopy | kPDPermEditNotes;

// The argument holds the user password, the owner password and the key length in qpdf's order,
// then its options. The title Secret is what unlock looks for.
std::string encryptedByQpdf(const std::string& how) {
    PdfBuilder pdf = PdfBuilder::onePage("");
    const std::string info = PdfBuilder::ref(pdf.add("<< /Title (Secret) >>"));
    return rewrittenByQpdf(pdf.finish("/Root 1 0 R /Info " + info), "--encrypt " + how + " --");
}

// RC4 undoes itself, so the same call encrypts and decrypts. The text is taken by value and
// changed in place.
std::string rc4(std::string bytes, std::string_view key) {
    OvoEncryptData(bytes.data(), bytes.size(), bytes.data(), asBytes(key).data(), key.size());
    return bytes;
}

std::string hex(std::string_view bytes) {
    std::string text = "<";
    for (const uint8_t byte : bytes) text += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
    return text + ">";
}

// Without V, all strings are encrypted under the document's key itself.
std::string encryptedUnder(std::string_view key, const std::string& encryptEntries) {
    // The title is encrypted before it goes into the file, so it reads as Secret only if the
    // handler delivers exactly this key.
    PdfBuilder pdf = PdfBuilder::onePage("");
    const std::string info = PdfBuilder::ref(pdf.add("<< /Title " + hex(rc4("Secret", key)) + " >>"));
    return pdf.finish("/Root 1 0 R /Info " + info + " /Encrypt << " + encryptEntries + " >>");
}

class SecurityTest : public DocumentFixture {
protected:
    // Opens the file and checks that it can be read. A null password means that none may be asked for.
    PDDoc unlock(const std::string& bytes, const char* password) {
        // The callback is a plain function and cannot capture, so the password reaches it through
        // a static variable, which must be set before open.
        static const char* offered;
        offered = password;
        // The callback returns true even when the password is wrong; the failure then shows as
        // NotAuthorized from open.
        const PDDoc doc = open(bytes, [](PDDoc locked) -> KSBool {
            EXPECT_NE(offered, nullptr);
            PDDocAuthorize(locked, kPDPermOpen, const_cast<char*>(offered));
            return true;
        });
        // Opening alone does not prove the key right, but a readable title does.
        char title[16] = "";
        PDDocGetInfo(doc, "Title", title, sizeof title);
        EXPECT_STREQ(title, "Secret");
        return doc;
    }
};

TEST_F(SecurityTest, PasswordsOfQpdfsFilesGrantWhatTheyShould) {
    const std::string locked = encryptedByQpdf("reader boss 40 --print=n --modify=n");
    const PDDoc user = unlock(locked, "reader");
    EXPECT_EQ(PDDocGetPermissions(user) & (kRights | kPDPermSecure | kPDPermOwner), kPDPermCopy | kPDPermEditNotes);
    EXPECT_EQ(PDDocGetPermissions(unlock(locked, "boss")) & kLowBits, kLowBits);
    // Passwords are case-sensitive, and a locked file opened without a callback is refused in the
    // same way.
    EXPECT_RAISES(DocError::NotAuthorized, unlock(locked, "Reader"));
    EXPECT_RAISES(DocError::NotAuthorized, open(locked));

    const PDPerms before = PDDocGetPermissions(user);
    // The reader's password adds nothing to what was granted, whereas the owner's adds the right
    // to change security.
    EXPECT_EQ(PDDocAuthorize(user, kPDPermSecure, const_cast<char*>("reader")), before);
    EXPECT_EQ(PDDocAuthorize(user, kPDPermSecure, const_cast<char*>("boss")), before | kPDPermSecure);

    // With an empty user password the file must open without asking, which the null password
    // checks.
    const PDDoc free = unlock(encryptedByQpdf("'' boss 40 --extract=n"), nullptr);
    EXPECT_EQ(PDDocGetPermissions(free) & kRights, kRights & ~kPDPermCopy);
    const auto& data = *static_cast<PDStdSecurityData*>(PDDocGetSecurityData(free));
    EXPECT_TRUE(data.size == 528 && !data.hasUserPassword && data.hasOwnerPassword);

    // Only the first 32 characters of a password count, so what follows them makes no difference.
    const std::string lengthy(32, 'p');
    unlock(encryptedByQpdf(lengthy + " boss 40"), (lengthy + "ignored").c_str());
}

// A user password that withholds the right to edit refuses every change to a page, also one to nothing; the owner's
// grants them all.
TEST_F(SecurityTest, APageCannotBeEditedWithoutTheRightToEdit) {
    const std::string locked = encryptedByQpdf("user owner 40 --modify=n");
    const std::pair<const char*, void (*)(PDPage)> edits[] = {
        {"transition",
         [](PDPage page) {
             PDPageSetTransition(page, PDTransNew(PDPageGetDoc(page), intern("Wipe"), 0, 0, "H"_atom, "I"_atom));
         }},
        {"no transition", [](PDPage page) { PDPageSetTransition(page, PDTransNull()); }},
        {"duration", [](PDPage page) { PDPageSetDuration(page, 5 * kFixedOne); }},
        {"no duration", [](PDPage page) { PDPageSetDuration(page, 0); }},
        {"hidden", [](PDPage page) { PDPageSetHidden(page, true); }},
        {"shown", [](PDPage page) { PDPageSetHidden(page, false); }},
        {"resource", [](PDPage page) { PDPageAddOvoResource(page, "Font", "F9", PDPageGetOvoObj(page)); }},
        {"page mode", [](PDPage page) { PDDocSetPageMode(PDPageGetDoc(page), kPDUseThumbs); }},
    };
    for (const auto& [what, change] : edits) {
        const auto edit = change;  // a copy, which a lambda can capture
        // Each edit gets documents opened anew, so no change carries over to the next case.
        const HeldPage reader = holdPage(unlock(locked, "user"), 0);
        EXPECT_RAISES(DocError::NotPermitted, edit(reader.get())) << what;
        // A refusal must also leave the page as it was, so the edit may not fail halfway.
        EXPECT_FALSE(PDPageHasTransition(reader.get()) || PDPageGetDuration(reader.get()) ||
                     PDPageGetHidden(reader.get()))
            << what;
        EXPECT_EQ(raisedBy([&] { edit(holdPage(unlock(locked, "owner"), 0).get()); }), 0) << what;
    }
}

TEST_F(SecurityTest, RefusesWhatItCannotDecrypt) {
    // Keys of 128 and 256 bits are unsupported, a Standard dictionary without its entries is bad,
    // and an unknown filter has no handler: three different errors.
    EXPECT_RAISES(DocError::UnsupportedEncryption, open(encryptedByQpdf("'' boss 128 --use-aes=n")));
    EXPECT_RAISES(DocError::UnsupportedEncryption, open(encryptedByQpdf("'' boss 256")));
    EXPECT_RAISES(DocError::BadEncryption, open(encryptedUnder("k", "/Filter /Standard /R 3")));
    EXPECT_RAISES(DocError::UnknownSecurityHandler, open(encryptedUnder("k", "/Filter /Other")));
    // P claims the permission to open, which only a password can give.
    EXPECT_RAISES(DocError::NotAuthorized, open(encryptedUnder("k", "/Filter /Standard /R 2 /O () /U () /P -1")));
}

TEST_F(SecurityTest, ReadsPermissionsThatAreWrittenUnsigned) {
    // The changes balance: 11 characters become 3, and 6 become 14. The file keeps its length, and
    // the offsets of its objects still hold. The new number is 4294967296 - 8, the same 32 bits as
    // -8.
    std::string bytes = encryptedByQpdf("reader boss 40 --print=n");
    // Length is optional, and makes room for the longer number.
    bytes.replace(bytes.rfind("/Length 40 "), 11, "   ");
    bytes.replace(bytes.rfind("/P -8 "), 6, "/P 4294967288 ");
    EXPECT_EQ(PDDocGetPermissions(unlock(bytes, "reader")) & kRights, kRights & ~kPDPermPrint);

    // Copies the whole encryption dictionary, from its opening to its closing brackets, to put it
    // in the trailer in place of the reference.
    const size_t start = bytes.rfind("<< /Filter /Standard");
    const std::string direct = bytes.substr(start, bytes.find(" >>", start) + 3 - start);
    // The 9 skips "/Encrypt " and its space, and the replacement runs through the R. The trailer
    // comes after the objects and their table, so its growth moves neither.
    const size_t reference = bytes.rfind("/Encrypt ") + 9;
    bytes.replace(reference, bytes.find('R', reference) + 1 - reference, direct);
    unlock(bytes, "reader");
}

TEST_F(SecurityTest, OpensTheOlderRevision) {
    // In this revision a key is the first five bytes of the MD5 digest of a password.
    const auto keyOf = [](std::string_view password) {
        return std::string(asText(objects::MD5().update(asBytes(password)).finish()).substr(0, 5));
    };
    // The length is given because the bytes include zeros, at which a plain literal would end.
    const std::string pad(
        "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
        "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
        32);
    const std::string key = keyOf("reader");
    // The permissions are encrypted as four bytes in place, and what results is written to the
    // file as an ordinary decimal number.
    int32_t perms = kPDPermPrint;
    OvoEncryptData(&perms, sizeof perms, &perms, asBytes(key).data(), key.size());
    // User is the pad under the user's key. Owner is that key under the owner's, so the owner's
    // password first recovers the user's key and then opens the same document.
    const std::string entries =
        "/Filter /Standard /R 1 /User " + hex(rc4(pad, key)) + " /Owner " + hex(rc4(key, keyOf("boss"))) + " /Perms ";

    const std::string bytes = encryptedUnder(key, entries + std::to_string(perms));
    EXPECT_EQ(PDDocGetPermissions(unlock(bytes, "reader")), kPDPermOpen | kPDPermPrint);
    EXPECT_EQ(PDDocGetPermissions(unlock(bytes, "boss")), kLowBits);
    EXPECT_RAISES(DocError::NotAuthorized, unlock(bytes, "guess"));
    // A string stands where the encrypted number should be, and the error must be about the file,
    // not the password.
    EXPECT_RAISES(DocError::BadEncryption, unlock(encryptedUnder(key, entries + "(12345678)"), "reader"));
}

// A minimal handler: any token that is not null grants opening and the right to change security.
// An update moves the document to the Standard filter but keeps the data already chosen.
const PDCryptHandler kTokenHandler = {
    .size = sizeof(PDCryptHandler),
    .authorize = [](PDDoc, void* token, PDPerms) -> PDPerms { return token ? kPDPermOpen | kPDPermSecure : 0; },
    .getAuthData = [](PDDoc doc, PDPerms wanted, void** token) -> KSBool {
        *token = PDDocGetSecurityData(doc);
        // Authorization data is offered for opening only, not for other rights.
        return wanted == kPDPermOpen;
    },
    .newSecurityData = [](PDDoc, OvoObj) -> void* { return KSSureAllocstrcpy("token"); },
    .updateSecurityData = [](PDDoc doc, KSAtom* filter, void** data) -> KSBool {
        *filter = KSAtomFromString("Standard");
        *data = PDDocGetNewSecurityData(doc);
        return true;
    },
    .newCryptData =
        [](PDDoc, uint8_t** key, uint32_t* length) {
            // Static, because its address is handed out and must outlast the call. The test that
            // opens a Token file encrypts its title under these same three bytes.
            static uint8_t secret[] = {'k', 'e', 'y'};
            *key = secret;
            *length = sizeof secret;
        },
    .getSecurityInfo = [](PDDoc, uint32_t* info) { return int32_t(*info = 7); },
};

TEST_F(SecurityTest, HostsRegisterHandlersOfTheirOwn) {
    PDRegisterCryptHandler(&kTokenHandler, "Token", "By token");
    // The password does not matter here, since authorize asks only whether it was given something.
    const PDDoc doc = unlock(encryptedUnder("key", "/Filter /Token"), "any");
    void* token = nullptr;
    EXPECT_TRUE(PDDocGetAuthData(doc, kPDPermOpen, &token) && token == PDDocGetSecurityData(doc));
    uint32_t info = 0;
    EXPECT_TRUE(PDDocGetNewSecurityInfo(doc, &info) == 7 && info == 7);
    PDDocSetNewCryptHandler(doc, KSAtomNull);
    // With no handler chosen the call returns 0 but still fills in the information.
    EXPECT_TRUE(PDDocGetNewSecurityInfo(doc, &info) == 0 && info == 0xFFFC);
    EXPECT_STREQ(PDCryptHandlerGetUserName(intern("Token")), "By token");
    // The user name is what clashes. KeepsTheChoiceForASave registers the same handler for two
    // filters under different names, and that is accepted.
    EXPECT_RAISES(ModelError::HandlerRegistered, PDRegisterCryptHandler(&kTokenHandler, "Other", "By token"));

    static PDCryptHandler idle;
    idle = {.size = sizeof idle - 1};
    EXPECT_RAISES(GeneralError::BadArgument, PDRegisterCryptHandler(&idle, "Standard", "Idle"));
    // At its full size the record is accepted although its callbacks are null. It takes the place
    // of the Standard handler, and opening such a file then fails.
    idle.size = sizeof idle;
    PDRegisterCryptHandler(&idle, "Standard", "Idle");
    EXPECT_RAISES(DocError::NoSecurityHandler, open(encryptedUnder("key", "/Filter /Standard")));

    std::vector<KSAtom> filters;
    PDEnumCryptHandlers(
        [](KSAtom filter, void* list) -> KSBool {
            static_cast<std::vector<KSAtom>*>(list)->push_back(filter);
            return true;
        },
        &filters);
    // Standard appears once, so registering a filter again replaces its entry and does not add
    // one.
    EXPECT_THAT(filters, testing::ElementsAre("Standard"_atom, intern("Token")));
}

// The fixture and the sanitizers see to it that each block of security data is freed exactly once.
TEST_F(SecurityTest, KeepsTheChoiceForASave) {
    const PDDoc doc = unlock(encryptedByQpdf("reader boss 40"), "boss");
    void* const opening = PDDocGetSecurityData(doc);
    PDDocSetNewCryptHandler(doc, "Standard"_atom);
    // Choosing the filter already in use starts from the data the document was opened with, not
    // from a copy.
    EXPECT_EQ(PDDocGetNewSecurityData(doc), opening);
    PDDocSetNewSecurityData(doc, PDDocNewSecurityData(doc));
    // The filter is not registered yet at this point; the same choice succeeds after the next two
    // calls.
    EXPECT_RAISES(DocError::UnknownSecurityHandler, PDDocSetNewCryptHandler(doc, intern("Token")));

    PDRegisterCryptHandler(&kTokenHandler, "Token", "By token");
    PDRegisterCryptHandler(&kTokenHandler, "Standard", "Standard, by token");
    PDDocSetNewCryptHandler(doc, intern("Token"));
    // The handler's update callback renames the filter to Standard, while the data remains what
    // Token had made.
    EXPECT_TRUE(PDDocUpdateSecurity(doc));
    EXPECT_EQ(PDDocGetNewCryptHandler(doc), "Standard"_atom);
    EXPECT_STREQ(static_cast<char*>(PDDocGetNewSecurityData(doc)), "token");

    PDDocSetNewCryptHandler(doc, KSAtomNull);
    EXPECT_RAISES(DocError::NoSecurityHandler, PDDocNewSecurityData(doc));
    // Without the right to change security no handler can be chosen, yet reverting is still
    // allowed and brings back the opening data.
    PDDocRemovePermissions(doc, kPDPermSecure);
    EXPECT_RAISES(DocError::NotPermitted, PDDocSetNewCryptHandler(doc, intern("Token")));
    PDDocRevertSecurity(doc);
    EXPECT_EQ(PDDocGetNewSecurityData(doc), opening);
}

}  // namespace
}  // namespace vern::document
