#pragma once

#include "document/document.h"
#include "document/security/handlers.h"

namespace vern::document {

struct WipeAndFree {
    void operator()(void* block) const;
};
// A block from KSmalloc that holds keys or passwords.
using Secret = std::unique_ptr<void, WipeAndFree>;

// What a document permits, the handler that opened it, and the one that is chosen for a save.
class Security {
public:
    explicit Security(PDDocRec& doc) : doc_(doc) {}

    // If the document is encrypted: has it authorised, by `authProc` if need be, and gives its key to the objects.
    void open(PDAuthProc authProc);

    PDPerms permissions() const { return permissions_; }
    void revoke(PDPerms perms) { permissions_ &= ~perms; }
    PDPerms authorize(PDPerms wanted, void* authData);
    bool getAuthData(PDPerms wanted, void** authData) const;
    void* data() const { return data_.get(); }

    KSAtom newFilter() const { return newHandler_.filter; }
    void* newData() const { return newData_; }
    void chooseHandler(KSAtom filter);
    Secret freshData() const;
    void chooseData(void* securityData);
    bool update();
    void revert();
    int32_t newSecurityInfo(uint32_t* info) const;

private:
    void installKey(int32_t version);
    void requireChosenHandler() const;
    PDCryptHandlerEntry resolve(KSAtom filter) const;
    Secret dataFrom(const PDCryptHandlerEntry& handler, OvoObj encryptDict) const;
    void adopt(void* securityData);

    PDDocRec& doc_;
    PDPerms permissions_ = kPDPermAll;
    PDCryptHandlerEntry handler_, newHandler_;
    Secret data_;
    void* newData_ = nullptr;
    Secret ownNewData_;  // `newData_`, unless that is `data_`
};

}  // namespace vern::document
