#include "host/spool.h"

#include <cerrno>

#include "host/failure.h"

namespace vern::host {

Spool::Spool(const std::string& path) : name_(kStandardOutput) {
    if (!path.empty() && path != "-") {
        name_ = path;
        ownFile_.reset(file_ = std::fopen(path.c_str(), "wb"));
        if (!file_) error_ = errno;
        check();
    }
    stream_.reset(KSProcStmWrOpen(take, this));
}

// A failure is kept from the library, which would raise in the middle of a page and have the next one tried.
int32_t Spool::take(const char* bytes, int32_t size, void* spool) {
    Spool& self = *static_cast<Spool*>(spool);
    if (self.error_ == 0 && std::fwrite(bytes, 1, size_t(size), self.file_) != size_t(size)) self.error_ = errno;
    return size;
}

void Spool::write(std::string_view text) {
    constexpr size_t kPiece = size_t(1) << 20;
    for (size_t done = 0; done < text.size(); done += kPiece)
        KSStmWrite(text.data() + done, 1, int32_t(std::min(kPiece, text.size() - done)), stream());
    check();
}

void Spool::check() const {
    if (error_ != 0) throw outputNotWritten(name_, error_);
}

void Spool::close() {
    stream_.reset();
    const int result = ownFile_ ? std::fclose(ownFile_.release()) : std::fflush(file_);
    if (result != 0 && error_ == 0) error_ = errno;
    check();
}

}  // namespace vern::host
