/*
 * Lets a short-lived decoder read the headers and turns its refusals into an empty answer.
 */
#include "objects/filters/jpeg/frame.h"

#include "objects/filters/jpeg/image.h"

namespace vern::objects {

std::optional<JpegFrame> readJpegFrame(KSStm source) {
    try {
        jpeg::Image image(source, jpeg::ColorTransform::Unknown);
        return image.frame();
    } catch (const Error& error) {
        // A JpegError has this code whatever its fault.
        if (!error.is(ObjectError::BadJpeg)) throw;
        return std::nullopt;
    }
}

}  // namespace vern::objects
