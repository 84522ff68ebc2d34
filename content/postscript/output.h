#pragma once

#include "support/streams/postscript_writer.h"

namespace vern::content {

class Machine;

// Where PostScript goes, and what the printer and the channel to it can take.
struct PSOutput {
    bool isLevel1() const { return level < 2; }

    KSStm stm;
    int16_t level;
    bool binaryOK;
    Machine* machine = nullptr;  // of the page, whose log hears what cannot be printed
};

}  // namespace vern::content
