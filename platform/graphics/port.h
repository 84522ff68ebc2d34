// The port: where drawing goes, the state it is done in, and working memory that is kept from mark to mark.
#pragma once

#include <new>

#include "platform/graphics/canvas.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image/image_painter.h"
#include "platform/graphics/path/scan_converter.h"
#include "platform/graphics/path/stroker.h"

namespace vern::graphics {

// What GFGSave saves.
struct State {
    Matrix matrix;
    Clip clip;
    Rgb color;
    LineStyle line;
    CalibratedSpace space;
};

constexpr int32_t kPortOutOfMemory = 1;

}  // namespace vern::graphics

struct GFPortRec {
    PDMemProcs memory{};

    // A memory device, or the screen together with a device context.
    GFDevice* device = nullptr;
    HDC dc = nullptr;
    HWND window = nullptr;
    GFPortProc proc = nullptr;
    void* procData = nullptr;

    int32_t openDrawings = 0;
    int32_t error = 0;

    vern::graphics::State state;
    std::vector<vern::graphics::State> saved;
    int32_t lostSaves = 0;  // saves that found no memory; they still count, so that restores stay paired
    vern::graphics::Path path;

    vern::graphics::Polylines polygons;
    vern::graphics::Stroker stroker;
    vern::graphics::ScanConverter scanConverter;
    std::vector<uint8_t> textBitmap;
    std::unique_ptr<vern::graphics::ImagePainter> imagePainter;
    std::unique_ptr<vern::graphics::Monitor> calibratedMonitor;

    // Asked anew for every mark, since a device may move and a context be resized.
    vern::gdi::Pixmap target() const;
    vern::gdi::Box visibleBox() const { return state.clip.box() & target().bounds; }

    // No further band of the last image will come.
    void endImage() {
        if (imagePainter) imagePainter->interrupt();
    }

    // For any mark but an image.
    vern::graphics::Canvas beginMark() {
        endImage();
        return {target(), state.clip, state.color};
    }

    const vern::graphics::Monitor& monitor();

    // Runs `work`, which may allocate. False, with the port's error set, when memory ran out.
    template <class Work>
    bool attempt(Work&& work) {
        try {
            work();
            return true;
        } catch (const std::bad_alloc&) {
            error = vern::graphics::kPortOutOfMemory;
            return false;
        }
    }

    // As attempt, for `work` that narrows the clip. If it fails, nothing shows rather than too much.
    template <class Work>
    void attemptClip(Work&& work) {
        if (!attempt(work)) state.clip.intersect({});
    }
};
