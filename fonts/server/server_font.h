#pragma once

#include <string_view>

#include "fonts/server_procs.h"
#include "support/memory/containers.h"

namespace vern::fonts {

// Where a font's glyphs come from.
enum class Origin : uint8_t {
    Installed,
    Embedded,
    Substitute,  // fitted to a description
    Default,     // stands in when nothing else will
};

// A font of the database: a link to each server that has it. Every operation asks them in turn.
class ServerFont {
public:
    using Codes = FSFontServerProcs::Codes;
    using Servers = std::span<const Owned<FSFontServerProcs>>;

    // Each answers null when no server will.
    static Owned<ServerFont> find(Servers servers, std::string_view name, const FSSubstFontDesc* description);
    static Owned<ServerFont> begin(Servers servers, uint32_t requiredFlags, const FSSubstFontDesc& description);
    Owned<ServerFont> derive(const FSEncoding* encoding) const;

    ServerFont() = default;
    ServerFont(const ServerFont&) = delete;
    ~ServerFont() { close(); }

    // For a font from `begin`.
    bool write(SegmentKind kind, const void* data, int32_t length) const;
    // For a font from `begin` or `derive`.
    bool complete(std::string_view name);
    // Gives the font back to its servers. From then on it can do nothing.
    void close();
    bool isClosed() const { return links_.empty(); }

    const String& name() const { return name_; }
    // Whether the font's first server has any of these flags.
    bool serverHas(uint32_t flags) const { return !links_.empty() && (links_.front().server->flags & flags); }

    ShowResult show(Codes codes, const FixedPoint* advances, const FSShowRequest& request) const;
    bool getOutline(uint8_t code, const FSPathProcs& path, void* client, const FSShowRequest& request) const;
    // Measures the string into the request's advances. False when no server will.
    bool getWidths(Codes codes, const FSShowRequest& request) const;
    bool mayTranslate(void* target, bool targetIsDC) const;
    // A font that can neither take an encoding nor have its codes translated reads a document's codes as they stand.
    bool readsCodesAsTheyStand() const {
        return serverHas(FSFontServerProcs::kNoEncodingArrays) && !mayTranslate(nullptr, false);
    }
    // True only when every server takes it.
    bool setEncoding(const FSEncoding& encoding) const;
    DownloadResult download(void* context) const;
    // Copies a server's own name for the font. False when none has one.
    bool getServerName(char* buffer, int32_t size) const;

    FontId id = kNoFont;
    Origin origin = Origin::Installed;
    ServerFont* base = nullptr;  // of a re-encoded variant, which holds one of its uses
    bool hasEncoding = false;    // the variant's servers know its encoding, so its codes need no translation
    uint64_t recipe = 0;         // digest of what a subset, variant or substitute was made from; 0 for others
    int32_t uses = 0;

private:
    struct Link {
        const FSFontServerProcs* server;
        FontHandle handle;
    };

    // Room for the links is made first, so that a handle, once a server has given it, always has an owner.
    static Owned<ServerFont> withRoomFor(size_t links);

    String name_;
    bool isComplete_ = false;
    Vector<Link> links_;
};

}  // namespace vern::fonts
