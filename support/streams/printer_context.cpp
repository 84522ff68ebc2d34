// Joins the platform's printer, which knows nothing of streams, to one.

#include <vern/support/streams.h>
#include <vern/surface.h>

#include "platform/gdi/printer.h"
#include "support/error.h"

namespace vern {
namespace {

bool writeToStream(void* stream, std::string_view bytes) {
    const auto count = int32_t(bytes.size());
    int32_t written = 0;
    return caught([&] { written = KSStmWrite(bytes.data(), 1, count, static_cast<KSStm>(stream)); }) == 0 &&
           size_t(written) == bytes.size();
}

}  // namespace
}  // namespace vern

HDC VernPrinterDCCreate(KSStm stream) {
    return stream ? vern::gdi::createPrinterContext(vern::writeToStream, stream) : nullptr;
}
