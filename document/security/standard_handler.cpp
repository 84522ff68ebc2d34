// The standard password handler of PDF, at revision 2 and the two before it: 40-bit RC4 under keys from MD5.
#include <algorithm>
#include <cstring>

#include "document/security/security.h"
#include "objects/access.h"
#include "objects/crypt/crypt.h"
#include "objects/crypt/md5.h"

using namespace vern::objects;

namespace vern::document {
namespace {

// Leaves nothing behind on the stack.
template <size_t size>
struct SecretBytes : std::array<uint8_t, size> {
    ~SecretBytes() { explicit_bzero(this->data(), size); }
};

using Key = SecretBytes<DocumentKey::kMaxLength>;
using Padded = SecretBytes<32>;
using Word = std::array<uint8_t, 4>;
using PermissionBlock = std::array<uint8_t, 8>;

constexpr std::array<uint8_t, 32> kPad = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                          0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                          0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

constexpr PDPerms kEveryPermission = kPDPermAll | kPDPermOwner;
constexpr PDPerms kNewDocumentPermissions = kEveryPermission & ~(kPDPermOpen | kPDPermSecure);

enum Revision : uint32_t { kIntegerPerms = 0, kBlockPerms = 1, kRevision2 = 2 };

// Hosts see the first part.
struct SecurityData : PDStdSecurityData {
    Key documentKey, ownerKey;
    Padded userEntry, ownerEntry;  // U and O
    Word olderPerms;
    PermissionBlock olderBlock;
    uint32_t permissionWord;  // P
};
static_assert(sizeof(PDStdSecurityData) == 528);

Word littleEndian(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

uint32_t valueOf(Bytes word) { return word[0] | word[1] << 8 | word[2] << 16 | uint32_t(word[3]) << 24; }

// As many of `bytes` as fit, then zeros.
template <class Array>
Array cutTo(Bytes bytes) {
    Array result{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), result.size()), result.begin());
    return result;
}

Padded padded(std::string_view password) {
    auto result = cutTo<Padded>(asBytes(password));
    const size_t given = std::min(password.size(), result.size());
    std::copy_n(kPad.begin(), result.size() - given, result.begin() + given);
    return result;
}

Key keyFrom(MD5& hash) { return cutTo<Key>(SecretBytes<16>{hash.finish()}); }
Key keyFrom(Bytes bytes) { return keyFrom(MD5().update(bytes)); }

template <class Array>
Array crypted(Array bytes, const Key& key) {
    OvoRC4Buffer(bytes, bytes.data(), key);
    return bytes;
}

// A check, a tag, and the permissions.
PermissionBlock blockOf(uint32_t permissions) {
    const Word word = littleEndian(permissions);
    return {uint8_t(~(word[0] ^ word[2])), uint8_t(~(word[1] ^ word[3])), 'P', 'm', word[0], word[1], word[2], word[3]};
}

// What a password turned out to unlock.
struct Unlocked {
    Key documentKey;
    std::optional<Padded> userPassword;
    std::optional<Key> ownerKey;
};

class PasswordCheck {
public:
    PasswordCheck(const SecurityData& data, Bytes fileId) : data_(data), fileId_(fileId) {}

    std::optional<Unlocked> asUser(std::string_view password) const {
        const Padded user = padded(password);
        return ifItFits({isOlder() ? keyFrom(asBytes(password)) : documentKey(user), user});
    }

    // O holds, under the owner's key, the user's password; in the older revisions, the document's key itself.
    std::optional<Unlocked> asOwner(std::string_view password) const {
        const Key ownerKey = isOlder() ? keyFrom(asBytes(password)) : keyFrom(padded(password));
        const Padded held = crypted(data_.ownerEntry, ownerKey);
        if (isOlder()) return ifItFits({cutTo<Key>(held), std::nullopt, ownerKey});
        return ifItFits({documentKey(held), held, ownerKey});
    }

    std::optional<Unlocked> attempt(std::string_view password, PDPerms wanted) const {
        if (wanted == kPDPermSecure) return asOwner(password);
        if (password.empty()) return asUser(password);
        // A password that fits both ways counts as the owner's only in the older revisions.
        const auto first = isOlder() ? asOwner(password) : asUser(password);
        return first ? first : isOlder() ? asUser(password) : asOwner(password);
    }

private:
    bool isOlder() const { return data_.revision != kRevision2; }

    Key documentKey(const Padded& userPassword) const {
        return keyFrom(MD5()
                           .update(userPassword)
                           .update(data_.ownerEntry)
                           .update(littleEndian(data_.permissionWord))
                           .update(fileId_));
    }

    std::optional<Unlocked> ifItFits(const Unlocked& candidate) const {
        if (crypted(data_.userEntry, candidate.documentKey) != kPad) return std::nullopt;
        return candidate;
    }

    const SecurityData& data_;
    Bytes fileId_;
};

// The older revisions keep their permissions encrypted. From here on the record holds both forms.
void decryptPermissions(SecurityData& data, const Key& key) {
    if (data.revision == kIntegerPerms) {
        data.permissionWord = valueOf(crypted(data.olderPerms, key));
        data.olderBlock = crypted(blockOf(data.permissionWord), key);
    } else if (data.revision == kBlockPerms) {
        const PermissionBlock block = crypted(data.olderBlock, key);
        const uint32_t permissions = valueOf(Bytes(block).last(sizeof(Word)));
        require(block == blockOf(permissions), DocError::BadEncryption);
        data.permissionWord = permissions;
    }
}

void keep(char (&field)[256], const Padded& password) { std::memcpy(field, password.data(), password.size()); }

// A password that does not fit grants nothing and changes nothing.
PDPerms authorize(const PDDocRec& doc, SecurityData& data, std::string_view password, PDPerms wanted) {
    const auto unlocked = PasswordCheck(data, doc.identifier(0)).attempt(password, wanted);
    if (!unlocked) return 0;

    decryptPermissions(data, unlocked->documentKey);
    data.perms = data.permissionWord & ~uint32_t(kPDPermOwner);
    data.documentKey = unlocked->documentKey;
    if (unlocked->userPassword) keep(data.userPassword, *unlocked->userPassword);
    if (!unlocked->ownerKey) return data.perms | kPDPermOpen;

    data.ownerKey = *unlocked->ownerKey;
    keep(data.ownerPassword, padded(password));
    return data.perms | (wanted == kPDPermSecure ? wanted : kEveryPermission);
}

Padded entryOf(OvoObj dict, KSAtom key) { return cutTo<Padded>(LockedString(OvoDictGet(dict, key)).bytes()); }

void readRevision2(SecurityData& data, OvoObj dict) {
    data.revision = kRevision2;
    data.ownerEntry = entryOf(dict, "O"_atom);
    data.userEntry = entryOf(dict, "U"_atom);
    data.permissionWord = uint32_t(OvoIntegerValue(OvoDictGet(dict, "P"_atom)));
}

void readOlderRevision(SecurityData& data, OvoObj dict) {
    data.ownerEntry = entryOf(dict, "Owner"_atom);
    data.userEntry = entryOf(dict, "User"_atom);
    keep(data.userPassword, padded(""));

    const OvoObj perms = OvoDictGet(dict, "Perms"_atom);
    if (isInteger(perms)) {
        data.revision = kIntegerPerms;
        data.olderPerms = littleEndian(uint32_t(OvoIntegerValue(perms)));
        return;
    }
    require(isString(perms), DocError::BadEncryption);
    const LockedString block(perms);
    require(block.bytes().size() == data.olderBlock.size(), DocError::BadEncryption);
    data.revision = kBlockPerms;
    data.olderBlock = cutTo<PermissionBlock>(block.bytes());
}

void readEncryptDict(const PDDocRec& doc, SecurityData& data, OvoObj dict) {
    const OvoObj revision = OvoDictGet(dict, "R"_atom);
    require(isInteger(revision), DocError::BadEncryption);
    switch (OvoIntegerValue(revision)) {
    case -4:
    case 1: readOlderRevision(data, dict); break;
    case 2: readRevision2(data, dict); break;
    default: raise(DocError::BadEncryption);
    }
    data.hasOwnerPassword = authorize(doc, data, "", kPDPermSecure) == 0;
    data.hasUserPassword = authorize(doc, data, "", kPDPermOpen) == 0;
}

void startWithoutPasswords(SecurityData& data) {
    const Padded none = padded("");
    data.revision = kRevision2;
    keep(data.userPassword, none);
    keep(data.ownerPassword, none);
    data.ownerKey = keyFrom(none);
    data.ownerEntry = crypted(none, data.ownerKey);
    data.permissionWord = kNewDocumentPermissions;
}

SecurityData& dataOf(PDDoc doc) { return *static_cast<SecurityData*>(doc->security->data()); }

PDPerms PDStdCryptAuthorize(PDDoc doc, void* password, PDPerms wanted) {
    return entry([&] { return authorize(*doc, dataOf(doc), password ? static_cast<char*>(password) : "", wanted); });
}

void* PDStdCryptNewSecurityData(PDDoc doc, OvoObj encryptDict) {
    return entry([&] {
        Secret block(make<SecurityData>().release());
        auto& data = *static_cast<SecurityData*>(block.get());
        data.size = sizeof(PDStdSecurityData);
        isDict(encryptDict) ? readEncryptDict(*doc, data, encryptDict) : startWithoutPasswords(data);
        return block.release();
    });
}

void PDStdCryptNewCryptData(PDDoc doc, uint8_t** key, uint32_t* keyLength) {
    *key = dataOf(doc).documentKey.data();
    *keyLength = sizeof(Key);
}

}  // namespace

constinit const PDCryptHandler kStandardHandler = {.size = sizeof(PDCryptHandler),
                                                   .authorize = PDStdCryptAuthorize,
                                                   .newSecurityData = PDStdCryptNewSecurityData,
                                                   .newCryptData = PDStdCryptNewCryptData};

}  // namespace vern::document
