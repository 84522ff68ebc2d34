/*
 * Finds the cause of a failed decode in the exception being handled, and puts it into words.
 */
#include "objects/filters/jpeg/faults.h"

#include <exception>

namespace vern::objects {

// Rethrowing gives access to the type of the current exception, and both handlers end it here.
// Without one the pointer is null, which must not be rethrown.
JpegFault currentJpegFault() {
    const std::exception_ptr current = std::current_exception();
    if (!current) return JpegFault::Damaged;
    try {
        std::rethrow_exception(current);
    } catch (const JpegError& error) {
        return error.fault;
    } catch (...) {
        return JpegFault::Damaged;
    }
}

const char* describe(JpegFault fault) {
    switch (fault) {
    case JpegFault::Damaged: return "damaged";
    case JpegFault::Progressive: return "progressive";
    case JpegFault::ScansApart: return "sequential, with its components in separate scans";
    case JpegFault::Lossless: return "lossless";
    case JpegFault::Hierarchical: return "hierarchical";
    case JpegFault::ArithmeticCoded: return "arithmetic-coded";
    case JpegFault::DeepSamples: return "of 12-bit samples";
    }
    // Reached only by a value outside the enumeration.
    return "damaged";
}

}  // namespace vern::objects
