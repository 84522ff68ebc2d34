/*
 * Carries out font operations through the servers linked to a font. find() collects links from the
 * servers that offer a name, while begin() and derive() link to a single server and leave the font
 * incomplete until complete() names it. Drawing and measuring walk the links in registration order
 * until one server succeeds, whereas setEncoding() needs the consent of them all. close() gives
 * the handles back.
 */
#include "fonts/server/server_font.h"

#include <algorithm>

namespace vern::fonts {
namespace {

// One byte is left for the terminator: a name of 70 characters keeps its first 63.
std::string_view cutToFit(std::string_view name) { return name.substr(0, kFontNameSize - 1); }

}  // namespace

Owned<ServerFont> ServerFont::withRoomFor(size_t links) {
    auto font = make<ServerFont>();
    font->links_.reserve(links);
    return font;
}

Owned<ServerFont> ServerFont::find(Servers servers, std::string_view name, const FSSubstFontDesc* description) {
    auto font = withRoomFor(servers.size());
    font->name_ = cutToFit(name);
    // A font opened by name needs no complete(), and close() must pass its name to the servers.
    font->isComplete_ = true;
    for (const auto& server : servers) {
        if (!server->find) continue;
        FontHandle handle = nullptr;
        const FindResult result = server->find(font->name_.c_str(), description, &handle);
        // FoundAskOn adds a link and goes on, Found adds one and ends the search: the answers
        // FoundAskOn, NotFound, Found give two links.
        if (result != FindResult::NotFound) font->links_.push_back({server.get(), handle});
        if (result == FindResult::Found) break;
    }
    if (font->links_.empty()) return nullptr;
    return font;
}

Owned<ServerFont> ServerFont::begin(Servers servers, uint32_t requiredFlags, const FSSubstFontDesc& description) {
    auto font = withRoomFor(1);
    for (const auto& server : servers) {
        // All the required flags must be present, not just one of them. The server's complete is
        // checked here because ServerFont::complete() calls it without a test.
        if ((server->flags & requiredFlags) != requiredFlags || !server->begin || !server->complete) continue;
        if (FontHandle handle = nullptr; server->begin(&description, &handle)) {
            font->links_.push_back({server.get(), handle});
            return font;
        }
    }
    return nullptr;
}

// Ties the copy to the first linked server that makes one. The copy takes over the origin but has
// neither id nor name yet, so complete() must follow.
Owned<ServerFont> ServerFont::derive(const FSEncoding* encoding) const {
    auto copy = withRoomFor(1);
    for (const auto& [server, handle] : links_) {
        if (!server->derive || !server->complete) continue;
        if (FontHandle derived = nullptr; server->derive(id, encoding, handle, &derived)) {
            copy->links_.push_back({server, derived});
            copy->origin = origin;
            copy->hasEncoding = encoding != nullptr;
            return copy;
        }
    }
    return nullptr;
}

bool ServerFont::write(SegmentKind kind, const void* data, int32_t length) const {
    // Needs a link, so neither this nor complete() may be called on a closed font.
    const auto& [server, handle] = links_.front();
    return server->write && server->write(kind, data, length, handle);
}

bool ServerFont::complete(std::string_view name) {
    name_ = cutToFit(name);
    auto& [server, handle] = links_.front();
    // The server may replace the handle, so it gets the address of the one in the link. After a
    // failure close() releases the font with a null name.
    isComplete_ = server->complete(name_.c_str(), &handle);
    return isComplete_;
}

void ServerFont::close() {
    // links_ is emptied before any server is called, so a second close(), such as the
    // destructor's, releases nothing twice.
    for (const auto& [server, handle] : std::exchange(links_, {})) {
        if (server->release) server->release(isComplete_ ? name_.c_str() : nullptr, handle);
    }
}

ShowResult ServerFont::show(Codes codes, const FixedPoint* advances, const FSShowRequest& request) const {
    if (codes.empty()) return ShowResult::Shown;
    for (const auto& [server, handle] : links_) {
        if (!server->showString) continue;
        const ShowResult result = server->showString(codes, advances, request, handle);
        // Declined and Failed both pass the string on to the next server.
        if (result == ShowResult::Shown || result == ShowResult::Untranslatable) return result;
    }
    return ShowResult::Failed;
}

bool ServerFont::getOutline(uint8_t code, const FSPathProcs& path, void* client, const FSShowRequest& request) const {
    return std::any_of(links_.begin(), links_.end(), [&](const Link& link) {
        return link.server->getOutline && link.server->getOutline(code, &path, client, request, link.handle);
    });
}

bool ServerFont::getWidths(Codes codes, const FSShowRequest& request) const {
    return std::any_of(links_.begin(), links_.end(), [&](const Link& link) {
        return link.server->getWidths && link.server->getWidths(codes, request, link.handle);
    });
}

bool ServerFont::mayTranslate(void* target, bool targetIsDC) const {
    return std::any_of(links_.begin(), links_.end(), [&](const Link& link) {
        return link.server->mayTranslate && link.server->mayTranslate(id, target, targetIsDC, link.handle);
    });
}

bool ServerFont::setEncoding(const FSEncoding& encoding) const {
    // all_of is true of an empty range, so a closed font has to be turned away first.
    return !links_.empty() && std::all_of(links_.begin(), links_.end(), [&](const Link& link) {
        return link.server->setEncoding && link.server->setEncoding(id, &encoding, link.handle);
    });
}

DownloadResult ServerFont::download(void* context) const {
    for (const auto& [server, handle] : links_) {
        // The first server that can download decides, even when its answer is a failure.
        if (server->download) return server->download(id, context, handle);
    }
    return DownloadResult::NoSource;
}

bool ServerFont::getServerName(char* buffer, int32_t size) const {
    return buffer && size > 0 && std::any_of(links_.begin(), links_.end(), [&](const Link& link) {
               return link.server->getName && link.server->getName(id, buffer, size, link.handle) != 0;
           });
}

}  // namespace vern::fonts
