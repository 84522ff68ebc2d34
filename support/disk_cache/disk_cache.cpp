/*
 * Keeps copies of streams as files in a folder, found by key and limited by total size, with an
 * index file that lists them. The C functions at the end work on one global cache and turn raised
 * errors into return values. The index is read on first need, changed in memory, and written and
 * dropped by save, which runs after an add, at shutdown or as a memory callback. Operations set
 * busy_ so that save cannot drop the entries under them.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>

#include <vern/support/disk_cache.h>
#include <vern/support/strings.h>

#include "support/disk_cache/index.h"
#include "support/files/errors.h"
#include "support/files/files.h"
#include "support/memory/callbacks.h"
#include "support/scope.h"
#include "support/streams/stream.h"
#include "support/upcalls.h"

using namespace vern;

namespace {

constexpr uint16_t kBufferSize = 4096;
constexpr KSFileMode kOverwrite = KSFileModeWrite | KSFileModeCreate;

String now() {
    KSTimeRec t;
    KSGetTime(&t);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

class DiskCache {
public:
    DiskCache(KSFileSys fileSys, KSPathName indexPath, std::string_view folder, int32_t maxBytes)
        : fileSys_(fileSys),
          indexPath_(KSFileSysCopyPathName(fileSys, indexPath), {fileSys}),
          folder_(folder),
          maxBytes_(maxBytes) {
        require(indexPath_ != nullptr, GeneralError::Exhausted);
        if (!folder_.ends_with('\\') && !folder_.ends_with('/')) folder_ += '\\';
    }

    KSFileSys fileSys() const { return fileSys_; }
    String pathOf(const PCacheEntryRec& entry) const { return folder_ + entry.fileName; }

    // A copy of the entry as it was before this use.
    Owned<PCacheEntryRec> use(std::string_view key) {
        // Making the copy allocates memory, and a save called back at that moment would leave the
        // iterator dangling.
        const ScopedValue busy(busy_, true);
        const auto entry = find(key);
        if (entry == entries().end()) return nullptr;
        auto copy = make<PCacheEntryRec>(*entry);
        entry->date = now();
        // Moves the entry to the most recently used end: using A in A, B, C gives B, C, A. The
        // iterator then points to B, so the date has to be set first.
        std::rotate(entry, entry + 1, entries().end());
        return copy;
    }

    void add(std::string_view key, std::string_view attributes, KSStm data, bool encode) {
        // Declared before busy, so it runs after busy_ is cleared; the other way round, save would
        // return without writing. It also runs when the add fails, since the old entry may already
        // be gone.
        const ScopeExit saveIndex([&] { save(0); });
        const ScopedValue busy(busy_, true);
        if (const auto old = find(key); old != entries().end()) remove(old);

        const OwnedPath path(KSFileSysGetTempPathName(fileSys_, indexPath_.get()), {fileSys_});
        require(path != nullptr, FileError::General);
        // Until the entry is in the list nothing else refers to the new file, so any error before
        // dismiss deletes it.
        ScopeExit removeFile([&] { KSFileSysRemove(fileSys_, path.get()); });
        const int32_t size = copy(data, path.get(), encode);

        char name[260];
        raiseIfError(KSFileSysGetNameFromPath(fileSys_, path.get(), name, sizeof name));
        while (!entries().empty() && totalSize() + size > maxBytes_) remove(entries().begin());
        entries().push_back({String(key), String(attributes), name, now(), size});
        removeFile.dismiss();
    }

    void removeAll() {
        const ScopedValue busy(busy_, true);
        while (!entries().empty()) remove(entries().end() - 1);
    }

    // Writes the index and forgets it, unless it is in use.
    bool save(int32_t /*amount*/) {
        if (busy_ || !entries_) return false;
        // Writing can itself allocate, and this stops a memory callback from entering save again.
        const ScopedValue busy(busy_, true);
        caught([&] {
            const OwnedFile file = openFile(fileSys_, indexPath_.get(), kOverwrite);
            const OwnedStream stm(KSFileStmWrOpen(file.get(), kBufferSize));
            PCacheWriteIndex(stm.get(), *entries_);
        });
        entries_.reset();
        return true;
    }

private:
    using Entries = Vector<PCacheEntryRec>;

    // Callers set busy_ first, because a save would destroy the vector this reference points to.
    // An index that cannot be opened or read counts as an empty cache.
    Entries& entries() {
        if (entries_) return *entries_;
        try {
            const OwnedFile file = openFile(fileSys_, indexPath_.get(), KSFileModeRead);
            const OwnedStream stm(KSFileStmRdOpen(file.get(), kBufferSize));
            return entries_.emplace(PCacheReadIndex(stm.get()));
        } catch (const Error& error) {
            if (error.isOutOfMemory()) throw;  // An empty index would be saved over a good one.
            return entries_.emplace();
        }
    }

    // From the most recently used: an index may name a key twice, and then the later entry is the one that counts.
    Entries::iterator find(std::string_view key) {
        Entries& all = entries();
        const auto found = std::ranges::find(all.rbegin(), all.rend(), key, &PCacheEntryRec::key);
        // The base of a reverse iterator is one past its element. For keys a, b, a, a search for a
        // finds the last one, whose base is the end, and the step back gives index 2.
        return found == all.rend() ? all.end() : std::prev(found.base());
    }

    int64_t totalSize() {
        int64_t total = 0;
        for (const PCacheEntryRec& entry : entries()) total += entry.size;
        return total;
    }

    void remove(Entries::iterator entry) {
        KSFileSysRemove(fileSys_, asPathName(pathOf(*entry).c_str()));
        entries().erase(entry);
    }

    // Answers the size of the file.
    int32_t copy(KSStm data, KSPathName path, bool encode) const {
        OwnedFile file = openFile(fileSys_, path, kOverwrite);
        OwnedStream out(KSFileStmWrOpen(file.get(), kBufferSize));
        if (encode) out.push(objects::A85StmWrOpen(out.get()));
        // An empty view means either the end of the data or a failed read, so failed() is checked
        // after the loop.
        for (Bytes bytes; !(bytes = data->available()).empty() && out->writeAll(bytes);) data->consume(bytes.size());
        require(out.close() && !data->failed(), FileError::General);

        // Asked only after the stream is closed, when all output has reached the file. With encode
        // set, this is the encoded size, which is what counts towards the limit.
        const int32_t size = KSFileGetEOF(file.get());
        // Closed by hand rather than by its owner, so that an error on closing is raised.
        raiseIfError(KSFileClose(file.release()));
        return size;
    }

    KSFileSys fileSys_;
    OwnedPath indexPath_;
    String folder_;
    int32_t maxBytes_;
    std::optional<Entries> entries_;  // read when needed; the least recently used first
    bool busy_ = false;
    // Declared last, so it is built after the members that save uses and destroyed before them.
    MemoryCallback<&DiskCache::save> callback_{this, MemoryPriority::DiskCacheIndex};
};

// Not an owner: a host that never shuts down must not have files written while the process exits.
DiskCache* cache = nullptr;

std::string_view keyOf(const void* key, int32_t length) {
    // A negative length counts as 0; converted directly, it would become a huge size.
    return {static_cast<const char*>(key), size_t(std::max(length, 0))};
}

}  // namespace

void PCacheInit(KSFileSys fileSys, KSPathName indexPath, const char* folder, int32_t maxBytes) {
    // The previous cache is shut down even when the new arguments are null, which leaves no cache
    // at all.
    PCacheShutdown();
    if (indexPath && folder)
        caught([&] { cache = make<DiskCache>(orDefault(fileSys), indexPath, folder, maxBytes).release(); });
}

void PCacheShutdown() {
    // The global is cleared before the last save, and the cache is deleted when the if statement
    // ends.
    if (const Owned<DiskCache> last{std::exchange(cache, nullptr)}) last->save(0);
}

KSBool PCacheAddStream(const void* key, int32_t keyLength, const char* attributes, KSStm stm, KSBool encode) {
    if (!cache || !key || !stm) return false;
    return !caught([&] { cache->add(keyOf(key, keyLength), attributes ? attributes : "", stm, encode); });
}

KSBool PCacheIsKeyInCache(const void* key, int32_t keyLength) {
    // This counts as a use: a key that is found gets a new date and becomes the most recently
    // used.
    return Owned<PCacheEntryRec>(PCacheGetEntry(key, keyLength)) != nullptr;
}

// The caller owns the copy and frees it with PCacheEntryDestroy. The copy outlives the cached
// entry, but the file it names can be evicted meanwhile.
PCacheEntry PCacheGetEntry(const void* key, int32_t keyLength) {
    PCacheEntry copy = nullptr;
    if (cache && key) caught([&] { copy = cache->use(keyOf(key, keyLength)).release(); });
    return copy;
}

void PCacheEntryDestroy(PCacheEntry entry) { const Owned<PCacheEntryRec> owner(entry); }

KSPathName PCacheEntryGetPathName(PCacheEntry entry, KSFileSys* fileSys) {
    if (!cache || !entry || !fileSys) return nullptr;
    *fileSys = cache->fileSys();
    char* path = nullptr;
    caught([&] { path = KSallocstrcpy(cache->pathOf(*entry).c_str()); });
    return asPathName(path);
}

int32_t PCacheEntryGetAttrs(PCacheEntry entry, char* buffer, int32_t size) {
    const std::string_view attributes = entry ? std::string_view(entry->attributes) : std::string_view();
    copyToBuffer(attributes, buffer, size);
    // The last byte is a zero whatever the length, for callers that look there rather than for the end of the text.
    if (buffer && size >= 1) buffer[size - 1] = '\0';
    // The full length, even if the buffer was too small or null, so a caller can tell how much
    // room is needed.
    return int32_t(attributes.size());
}

KSErrorCode PCacheRemoveAll() {
    return cache ? caught([] { cache->removeAll(); }) : 0;
}
