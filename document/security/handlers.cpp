#include "document/security/handlers.h"

#include "document/errors.h"
#include "document/model.h"
#include "support/atoms/atoms.h"

namespace vern::document {

void CryptHandlerRegistry::add(const PDCryptHandlerEntry& handler) {
    for (const PDCryptHandlerEntry& other : entries_) {
        require(other.filter != handler.filter && other.userName != handler.userName, ModelError::HandlerRegistered);
    }
    entries_.push_back(handler);
}

std::optional<PDCryptHandlerEntry> CryptHandlerRegistry::find(KSAtom filter) const {
    for (const PDCryptHandlerEntry& handler : entries_) {
        if (handler.filter == filter) return handler;
    }
    return std::nullopt;
}

}  // namespace vern::document

using namespace vern;
using namespace vern::document;

void PDRegisterCryptHandler(const PDCryptHandler* handler, const char* filter, const char* userName) {
    entry([&] {
        requireArgument(handler && handler->size >= sizeof *handler && handler->size <= UINT16_MAX);
        requireArgument(filter && userName);
        globals().cryptHandlers.add({handler, intern(filter), intern(userName)});
    });
}

void PDEnumCryptHandlers(PDCryptHandlerEnumProc proc, void* clientData) {
    entry([&] {
        requireArgument(proc != nullptr);
        const auto& handlers = globals().cryptHandlers.entries();
        for (size_t index = handlers.size(); index-- > 0;) {
            if (!callHost(proc, handlers[index].filter, clientData)) break;
        }
    });
}

const char* PDCryptHandlerGetUserName(KSAtom filter) {
    const auto handler = isRunning() ? globals().cryptHandlers.find(filter) : std::nullopt;
    return handler ? KSAtomGetString(handler->userName) : "";
}
