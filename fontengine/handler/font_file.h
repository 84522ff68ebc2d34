// Where a font's program lies.
#pragma once

#include "fontengine/handler/client.h"
#include "support/files/files.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

// Shared by the handles that show the font. A temporary file is removed when the last of them closes.
class FontFile {
public:
    FontFile(const T1FontDirRec& directory, OwnedPath&& path, bool temporary)
        : directory_(directory), path_(std::move(path)), temporary_(temporary) {}
    FontFile(const FontFile&) = delete;
    ~FontFile();

    // Null when the directory has no such font.
    static Shared<const FontFile> find(const T1FontDirRec& directory, const char* fontName);

    // Null when the file system cannot name one.
    static Shared<const FontFile> makeTemporary(const T1FontDirRec& directory);

    const T1FontDirRec& directory() const { return directory_; }

    // These raise the file system's errors.
    OwnedFile open(KSFileMode mode) const;
    Vector<uint8_t> readProgram() const;

private:
    T1FontDirRec directory_;
    OwnedPath path_;
    bool temporary_;
};

}  // namespace vern::fontengine
