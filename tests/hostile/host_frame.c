/* A plain C host's frame, for calls that may raise. */

#include <vern/vern.h>

typedef struct HostFrame {
    int unrelated; /* so that the library cannot take this for a jmp_buf */
    jmp_buf buffer;
} HostFrame;

static void resume(void* frame) { longjmp(((HostFrame*)frame)->buffer, 1); }

/* Runs `body` under a frame of the host's own. Answers 1 when it returned, else 0 and the code that reached the frame.
 */
int callUnderHostFrame(void (*body)(void*), void* data, KSErrorCode* code) {
    HostFrame frame;
    KSPushExceptionFrame(&frame, resume);
    if (setjmp(frame.buffer) != 0) {
        KSPopExceptionFrame();
        *code = KSGetExceptionErrorCode();
        return 0;
    }
    body(data);
    KSPopExceptionFrame();
    return 1;
}
