/* Failures are raised, not returned. A caller catches them by pushing a frame:
 *
 *     KS_TRY {
 *         page = PDDocAcquirePage(doc, 0);
 *     } KS_CATCH {
 *         report(KSGetExceptionErrorCode());
 *     } KS_END_TRY
 *
 * The block is built on setjmp. Do not leave it by return, break or goto, and declare volatile what it assigns and the
 * handler reads. A C++ host uses KSThrowingFrame instead. */
#ifndef VERN_SUPPORT_EXCEPTIONS_H
#define VERN_SUPPORT_EXCEPTIONS_H

#include <setjmp.h>

#include <vern/types.h>

VERN_BEGIN_C

#define KSErrorSeverity(code) ((KSErrorCode)(code) >> 28)
#define KSErrorSystem(code) ((KSErrorCode)(code) >> 16 & 0xFF)
#define KSErrorNumber(code) (0xFFFF & (KSErrorCode)(code))

/* Resumes the guarded block that owns `jumpBuffer` at its handler. Must not return. */
typedef void (*KSRestoreProc)(void* jumpBuffer);

typedef struct KSExceptionFrame {
    void* jumpBuffer;
    KSRestoreProc restore;
} KSExceptionFrame;

enum { kKSMaxExceptionFrames = 300 };

/* The stack that the host, the plug-ins and the library share; its next free entry; and the code last raised. */
VERN_API extern KSExceptionFrame gKSExceptionStack[kKSMaxExceptionFrames];
VERN_API extern KSExceptionFrame* gExceptionStackTop;
VERN_API extern KSErrorCode gExceptionErrorCode;

/* Hands `code` to the innermost frame, which stays pushed; without one to the top handler; without that, aborts. */
VERN_API VERN_NORETURN void KSRaise(KSErrorCode code);

/* Pushes a frame. A null buffer is handed to `restore` as it is. When the stack is full, raises 6 to the innermost
 * frame instead, and for a null `restore` 0x40000003. */
VERN_API void KSPushExceptionFrame(void* jumpBuffer, KSRestoreProc restore);

/* Pops the innermost frame, if there is one. */
VERN_API void KSPopExceptionFrame(void);

/* The code last raised. */
VERN_API KSErrorCode KSGetExceptionErrorCode(void);

/* The restore procedure for a jmp_buf: jumps to it with the value 1. Given null, which resumes nothing, it raises
 * 0x40000003 instead; an innermost frame of a null buffer and this procedure is popped first, since it would only
 * receive that raise again. */
VERN_API VERN_NORETURN void RestoreFrame(void* jumpBuffer);

/* Installs the procedure that receives codes raised outside any frame, and answers the previous one. The process is
 * aborted if it returns. */
typedef void (*KSTopHandler)(KSErrorCode code);
VERN_API KSTopHandler KSSetTopHandler(KSTopHandler handler);

/* Keeps a copy of `text` for the life of the process and answers a new code of system 12 for it. Raises 2, and
 * 0x40000003 for no text. */
VERN_API KSErrorCode KSRegisterErrorString(int16_t severity, const char* text);

/* The text registered for a code of system 12 (only its low 16 bits count), or null. The library owns it. */
VERN_API const char* KSGetRegisteredErrorString(KSErrorCode code);

/* Installs the procedure that puts codes into words; null removes it. */
typedef const char* (*KSErrorStringProc)(KSErrorCode code, char* buffer, int32_t bufferSize);
VERN_API void KSRegisterErrorStringProc(KSErrorStringProc proc);

/* Answers what that procedure answers. Without one, leaves "" in the buffer and answers null. */
VERN_API const char* KSGetErrorString(KSErrorCode code, char* buffer, int32_t bufferSize);

VERN_END_C

/* clang-format off */
#define KS_TRY { jmp_buf ksJumpBuffer; KSPushExceptionFrame(ksJumpBuffer, RestoreFrame); if (setjmp(ksJumpBuffer) == 0) {
#define KS_CATCH KSPopExceptionFrame(); } else { KSPopExceptionFrame();
#define KS_END_TRY } }
/* clang-format on */

#ifdef __cplusplus

struct KSException {
    KSErrorCode code;
};

/* While one is the innermost frame, a raised code arrives as a thrown KSException. A callback that throws one must not
 * let it escape into the library: catch it there and call KSRaise. */
class KSThrowingFrame {
public:
    KSThrowingFrame() {
        KSPushExceptionFrame(nullptr, [](void*) { throw KSException{KSGetExceptionErrorCode()}; });
    }
    ~KSThrowingFrame() { KSPopExceptionFrame(); }
    KSThrowingFrame(const KSThrowingFrame&) = delete;
    KSThrowingFrame& operator=(const KSThrowingFrame&) = delete;
};

#endif

#endif
