// Where a page goes on its paper.
#include <vern/content/postscript.h>

#include "document/page.h"
#include "support/streams/postscript_writer.h"

namespace vern::content {
namespace {

// A page that leaves this much free both ways is never turned.
constexpr int kMargin = 72;

struct Size {
    int width, height;

    bool isPortrait() const { return width <= height; }
    Size turned() const { return {height, width}; }
};

void translate(KSStm stm, int x, int y) {
    if (x == 0 && y == 0) return;
    PSWriteIntSp(stm, x);
    PSWriteIntSp(stm, y);
    PSWriteBytes(stm, "translate\r");
}

// Applies the page's Rotate entry, and answers the size of the paper along the page's own axes.
Size rotate(KSStm stm, int degrees, Size paper) {
    const auto write = [&](std::string_view rotation, int x, int y) {
        if (x != 0 || y != 0) PSWriteBytes(stm, rotation);
        translate(stm, x, y);
    };
    switch (degrees) {
    case 90: write("-90 rotate ", -paper.height, 0); return paper.turned();
    case 180: write("180 rotate ", -paper.width, -paper.height); return paper;
    case 270: write("90 rotate ", 0, -paper.width); return paper.turned();
    default: return paper;
    }
}

// A page that is too large keeps its top left corner on the paper.
void place(KSStm stm, Rect16 box, Size paper) {
    const Size page{box.right - box.left, box.yMax - box.yMin};
    const bool fits = paper.width - page.width >= kMargin && paper.height - page.height >= kMargin;
    const bool turn = !fits && paper.isPortrait() != page.isPortrait();
    if (turn) PSWriteBytes(stm, "90 rotate\r");

    const Size room = turn ? paper.turned() : paper;
    const auto margin = [](int outer, int inner) { return outer > inner ? (outer - inner) / 2 : 0; };
    const int paperTop = turn ? 0 : room.height;
    translate(stm, margin(room.width, page.width) - box.left, paperTop - margin(room.height, page.height) - box.yMax);
}

}  // namespace
}  // namespace vern::content

using namespace vern;
using namespace vern::content;

void PDPageEmitPSOrient(PDPage page, int16_t paperHeight, int16_t paperWidth, KSStm stm, KSBool scaleToFit) {
    entry([&] {
        requireArgument(stm != nullptr);
        const Rect16 box = document::checked(page).cropBox;
        place(stm, box, rotate(stm, PDPageGetRotate(page), {paperWidth, paperHeight}));
        if (!scaleToFit) return;
        for (const int16_t side : {box.left, box.yMin, box.right, box.yMax}) PSWriteIntSp(stm, side);
        PSWriteBytes(stm, "true AS\r");
    });
}
