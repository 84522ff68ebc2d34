/* A JPEG module that makes two rows of "ab" out of anything. */

#include <vern/jpeg_module.h>

VERN_API int _J32DCTDFilBuf(DCTCodecState* state) {
    state->row = (const uint8_t*)"ab";
    state->components = 1;
    state->width = state->rowBytes = 2;
    return state->scratch[0]++ == 2;
}
