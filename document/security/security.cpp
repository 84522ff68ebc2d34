#include "document/security/security.h"

#include "document/model.h"
#include "objects/access.h"
#include "platform/system/heap.h"

using namespace vern::objects;

namespace vern::document {
namespace {

constexpr int32_t kLatestVersion = 1;  // of the Encrypt dictionary: 40 bits, with a key for each object
constexpr uint32_t kDefaultSecurityInfo = 0xFFFC;

// Null if there is no handler, or it lacks that procedure.
template <class Proc>
Proc procOf(const PDCryptHandlerEntry& handler, Proc PDCryptHandler::*slot) {
    return handler.procs ? handler.procs->*slot : nullptr;
}

PDCryptHandlerEntry handlerFor(KSAtom filter) {
    if (const auto registered = globals().cryptHandlers.find(filter)) return *registered;
    require(filter == "Standard"_atom, DocError::UnknownSecurityHandler);
    return {&kStandardHandler, filter, filter};
}

KSBool PDDocDefaultAuthProc(PDDoc doc) { return PDDocAuthorize(doc, kPDPermOpen, nullptr) & kPDPermOpen; }

}  // namespace

void WipeAndFree::operator()(void* block) const {
    platform::wipe(block);
    KSfree(block);
}

void Security::open(PDAuthProc authProc) {
    const OvoObj encrypt = OvoDocGetEncryptDict(doc_.objects());
    if (!isDict(encrypt)) return;
    permissions_ = 0;
    const KSAtom filter = OvoNameValue(OvoDictGet(encrypt, "Filter"_atom));
    const int32_t version = getInteger(encrypt, "V"_atom, 0);
    require(version <= kLatestVersion, DocError::UnsupportedEncryption);

    handler_ = newHandler_ = handlerFor(filter);
    data_ = dataFrom(handler_, encrypt);
    adopt(data_.get());

    if (!(authorize(kPDPermOpen, nullptr) & kPDPermOpen)) {
        const bool accepted = callHost(authProc ? authProc : PDDocDefaultAuthProc, &doc_);
        require(accepted && (permissions_ & kPDPermOpen), DocError::NotAuthorized);
    }
    installKey(version);
}

void Security::installKey(int32_t version) {
    if (!handler_.procs->newCryptData) return;
    uint8_t* key = nullptr;
    uint32_t length = 0;
    callHost(handler_.procs->newCryptData, &doc_, &key, &length);
    OvoDocSetCryptData(doc_.objects(), version, key, int32_t(length));
}

PDPerms Security::authorize(PDPerms wanted, void* authData) {
    const auto proc = procOf(handler_, &PDCryptHandler::authorize);
    require(proc != nullptr, DocError::NoSecurityHandler);
    const PDPerms granted = callHost(proc, &doc_, authData, wanted);
    return permissions_ |= granted;
}

bool Security::getAuthData(PDPerms wanted, void** authData) const {
    const auto proc = procOf(handler_, &PDCryptHandler::getAuthData);
    return proc && callHost(proc, &doc_, wanted, authData);
}

Secret Security::dataFrom(const PDCryptHandlerEntry& handler, OvoObj encryptDict) const {
    const auto proc = procOf(handler, &PDCryptHandler::newSecurityData);
    return Secret(proc ? callHost(proc, &doc_, encryptDict) : nullptr);
}

void Security::adopt(void* securityData) {
    if (securityData == newData_) return;
    ownNewData_.reset(securityData == data_.get() ? nullptr : securityData);
    newData_ = securityData;
}

// The library's own handler can stay chosen, but cannot be chosen anew.
PDCryptHandlerEntry Security::resolve(KSAtom filter) const {
    if (filter == KSAtomNull) return {};
    if (const auto registered = globals().cryptHandlers.find(filter)) return *registered;
    require(filter == newHandler_.filter, DocError::UnknownSecurityHandler);
    return newHandler_;
}

void Security::chooseHandler(KSAtom filter) {
    doc_.requirePermission(kPDPermSecure);
    const PDCryptHandlerEntry chosen = resolve(filter);
    if (chosen == newHandler_) return;
    Secret fresh = dataFrom(chosen, kNull);
    newHandler_ = chosen;
    adopt(fresh.release());
}

void Security::requireChosenHandler() const {
    doc_.requirePermission(kPDPermSecure);
    require(newHandler_.procs != nullptr, DocError::NoSecurityHandler);
}

Secret Security::freshData() const {
    requireChosenHandler();
    return dataFrom(newHandler_, kNull);
}

void Security::chooseData(void* securityData) {
    requireChosenHandler();
    if (const auto validate = newHandler_.procs->validateSecurityData) callHost(validate, &doc_, securityData);
    adopt(securityData);
}

bool Security::update() {
    const auto proc = procOf(newHandler_, &PDCryptHandler::updateSecurityData);
    KSAtom filter = newHandler_.filter;
    void* updated = nullptr;
    if (!proc || !callHost(proc, &doc_, &filter, &updated)) return false;

    // The handler may have answered data that the document owns already.
    Secret untilAdopted(updated == data_.get() || updated == newData_ ? nullptr : updated);
    doc_.requirePermission(kPDPermSecure);
    const PDCryptHandlerEntry chosen = resolve(filter);
    if (chosen != newHandler_) dataFrom(chosen, kNull);  // A handler learns from this call that it was chosen.
    newHandler_ = chosen;
    std::ignore = untilAdopted.release();
    adopt(updated);
    return true;
}

void Security::revert() {
    newHandler_ = handler_;
    adopt(data_.get());
}

int32_t Security::newSecurityInfo(uint32_t* info) const {
    if (const auto proc = procOf(newHandler_, &PDCryptHandler::getSecurityInfo)) return callHost(proc, &doc_, info);
    *info = kDefaultSecurityInfo;
    return 0;
}

}  // namespace vern::document

using namespace vern;
using namespace vern::document;

namespace {

// The body of each export below. The document is held, because a handler is host code and may close it.
template <class Body>
auto withSecurity(PDDoc doc, Body body) {
    return entry([&] { return body(*hold(checked(doc))->security); });
}

}  // namespace

PDPerms PDDocGetPermissions(PDDoc doc) {
    return withSecurity(doc, [](Security& security) { return security.permissions(); });
}

void PDDocCheckPermission(PDDoc doc, PDPerms perms) {
    entry([&] { checked(doc).requirePermission(perms); });
}

void PDDocRemovePermissions(PDDoc doc, PDPerms perms) {
    withSecurity(doc, [&](Security& security) { security.revoke(perms); });
}

PDPerms PDDocAuthorize(PDDoc doc, PDPerms wanted, void* authData) {
    return withSecurity(doc, [&](Security& security) { return security.authorize(wanted, authData); });
}

KSBool PDDocGetAuthData(PDDoc doc, PDPerms wanted, void** authData) {
    return withSecurity(doc, [&](Security& security) { return security.getAuthData(wanted, authData); });
}

void* PDDocGetSecurityData(PDDoc doc) {
    return withSecurity(doc, [](Security& security) { return security.data(); });
}

KSAtom PDDocGetNewCryptHandler(PDDoc doc) {
    return withSecurity(doc, [](Security& security) { return security.newFilter(); });
}

void PDDocSetNewCryptHandler(PDDoc doc, KSAtom filter) {
    withSecurity(doc, [&](Security& security) { security.chooseHandler(filter); });
}

void* PDDocGetNewSecurityData(PDDoc doc) {
    return withSecurity(doc, [](Security& security) { return security.newData(); });
}

void* PDDocNewSecurityData(PDDoc doc) {
    return withSecurity(doc, [](Security& security) { return security.freshData().release(); });
}

void PDDocSetNewSecurityData(PDDoc doc, void* securityData) {
    withSecurity(doc, [&](Security& security) { security.chooseData(securityData); });
}

KSBool PDDocUpdateSecurity(PDDoc doc) {
    return withSecurity(doc, [](Security& security) { return security.update(); });
}

void PDDocRevertSecurity(PDDoc doc) {
    withSecurity(doc, [](Security& security) { security.revert(); });
}

int32_t PDDocGetNewSecurityInfo(PDDoc doc, uint32_t* info) {
    return withSecurity(doc, [&](Security& security) {
        requireArgument(info != nullptr);
        return security.newSecurityInfo(info);
    });
}
