// Where a print job goes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "host/document.h"

namespace vern::host {

// The library and the command write through the one stream, which keeps their bytes in order.
class Spool {
public:
    // An empty path or "-" is the standard output. Throws Failure.
    explicit Spool(const std::string& path);
    Spool(const Spool&) = delete;

    KSStm stream() const { return stream_.get(); }

    // Each throws Failure if anything written so far, by whomever, has been lost.
    void write(std::string_view text);
    void check() const;
    void close();

private:
    static int32_t take(const char* bytes, int32_t size, void* spool);

    std::string name_;
    int error_ = 0;  // the first errno
    Held<FILE, std::fclose> ownFile_;
    FILE* file_ = stdout;
    Held<KSStmRec, KSStmClose> stream_;
};

}  // namespace vern::host
