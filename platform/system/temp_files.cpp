#include "platform/system/temp_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <set>

#include "platform/system/directories.h"
#include "platform/system/paths.h"

namespace vern::platform {
namespace {

constexpr int kMaxAttempts = 100;
constexpr mode_t kPrivateMode = 0600;

// Keeps signal handlers from seeing the list of files half changed.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

// POSIX paths, each with the process that made it: a forked child must leave its parent's files alone.
using TempFiles = std::set<std::pair<pid_t, std::string>>;
// Null while there are none. No static destructor runs on it, so a host may still close documents from its own.
TempFiles* gTempFiles = nullptr;

[[gnu::destructor]] void removeAtExit() {
    const SignalsBlocked blocked;
    removeTempFiles();
    delete std::exchange(gTempFiles, nullptr);
}

struct Created {
    File file;
    std::string path;
    std::string native;
};

// `makeName` turns a random number into a file name.
template <class MakeName>
Created createIn(std::string_view folder, MakeName makeName) {
    std::string nativeFolder = nativePath(folder.empty() ? "." : folder);
    if (nativeFolder.empty()) return {};
    if (nativeFolder.back() != '/') nativeFolder += '/';

    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        uint32_t random;
        if (getentropy(&random, sizeof random) != 0) break;
        const std::string name = makeName(random);
        Created created{{}, std::string(folder) + name, nativeFolder + name};
        created.file = File(open(created.native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateMode));
        if (created.file) return created;
        if (errno != EEXIST) break;
    }
    return {};
}

Created createInTempDirectory(std::string_view prefix) {
    return createIn(joinPath(tempDirectory(), ""), [&](uint32_t random) {
        char suffix[sizeof "12345678.tmp"];
        std::snprintf(suffix, sizeof suffix, "%08x.tmp", random);
        return std::string(prefix) + suffix;
    });
}

}  // namespace

std::string createTempFile(std::string_view prefix) {
    const SignalsBlocked blocked;
    Created created = createInTempDirectory(prefix);
    if (!created.file) return {};
    if (!gTempFiles) gTempFiles = new TempFiles;
    gTempFiles->emplace(getpid(), std::move(created.native));
    return created.path;
}

std::string createUniqueFile(std::string_view folder) {
    const auto eightCharacters = [](uint32_t random) {
        char name[sizeof "aaz12345"];
        std::snprintf(name, sizeof name, "aa%c%05u", 'a' + random % 26, random / 26 % 100000);
        return std::string(name);
    };
    return createIn(folder, eightCharacters).path;
}

File openScratchFile() {
    const SignalsBlocked blocked;
    Created created = createInTempDirectory("Kest");
    if (created.file) unlink(created.native.c_str());
    return std::move(created.file);
}

void removeTempFiles() {
    if (!gTempFiles) return;
    for (const auto& [process, native] : *gTempFiles) {
        if (process == getpid()) unlink(native.c_str());
    }
}

void forgetTempFile(const std::string& native) {
    const SignalsBlocked blocked;
    if (gTempFiles) gTempFiles->erase({getpid(), native});
}

}  // namespace vern::platform
