/* A host in plain C, with frames and a restore procedure of its own. */

#include <vern/vern.h>

typedef struct HostFrame {
    int unrelated; /* so that the library cannot take this for a jmp_buf */
    jmp_buf buffer;
} HostFrame;

static void resume(void* frame) { longjmp(((HostFrame*)frame)->buffer, 7); }

/* Runs `body` under a frame, and answers the code that reached the frame. */
static KSErrorCode guarded(void (*body)(void*), void* data) {
    HostFrame frame;
    KSPushExceptionFrame(&frame, resume);
    if (setjmp(frame.buffer) != 0) {
        KSPopExceptionFrame();
        return KSGetExceptionErrorCode();
    }
    body(data);
    KSPopExceptionFrame();
    return 0;
}

typedef struct Nest {
    KSList list;
    int depth;
    KSErrorCode inner;
} Nest;

static KSBool descend(void* item, void* data);

static void walk(void* data) { KSListEnum(((Nest*)data)->list, descend, data); }

/* Six callbacks deep the library raises. The third catches that, and raises a code of its own. */
static KSBool descend(void* item, void* data) {
    Nest* nest = data;
    (void)item;
    switch (++nest->depth) {
    case 3: nest->inner = guarded(walk, nest); KSRaise(0x400C0007);
    case 6: NewSizedRecLst(1024, 0, 65, 0); break;
    default: walk(nest);
    }
    return 1;
}

void raiseThroughCallbacks(KSErrorCode* inner, KSErrorCode* outer) {
    Nest nest = {KSListNew(1), 0, 0};
    KSListInsert(nest.list, 0, &nest);
    *outer = guarded(walk, &nest);
    *inner = nest.inner;
    KSListDestroy(nest.list);
}

/* Pushes frames until that fails. Answers the depth of the frame that caught it. */
int pushUntilFull(int depth, KSErrorCode* code) {
    volatile int caughtAt = depth;
    KS_TRY { caughtAt = depth > 0 ? pushUntilFull(depth + 1, code) : 0; }
    KS_CATCH { *code = KSGetExceptionErrorCode(); }
    KS_END_TRY
    return caughtAt;
}

/* Raises under a frame that has no buffer to jump to, inside one that has. Answers the code that the outer one got. */
KSErrorCode raiseUnderAFrameWithoutBuffer(void) {
    volatile KSErrorCode code = 0;
    KS_TRY {
        KSPushExceptionFrame(NULL, RestoreFrame);
        KSRaise(0x400C0007);
    }
    KS_CATCH { code = KSGetExceptionErrorCode(); }
    KS_END_TRY
    return code;
}
