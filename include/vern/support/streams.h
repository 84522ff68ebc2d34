/* Buffered byte streams. A stream either reads or writes; filters stack on one another to form a chain.
 * The constructors raise the memory error, and the caller closes what they return. */
#ifndef VERN_SUPPORT_STREAMS_H
#define VERN_SUPPORT_STREAMS_H

#include <vern/types.h>

VERN_BEGIN_C

/* What the offset of KSStmSeek counts from. */
enum { KSSeekFromStart = 0, KSSeekFromCurrent = 1, KSSeekFromEnd = 2 };

/* What KSStmUnGetc answers when it cannot take the byte back. */
enum { KSStmNoByte = 0xFFFF };

/* Stores up to `size` bytes and answers how many; less than 1 means that there are none. */
typedef int32_t (*KSStmReadProc)(char* buffer, int32_t size, void* clientData);
/* Takes `size` bytes and answers how many it wrote; any other number raises the write error. */
typedef int32_t (*KSStmWriteProc)(const char* bytes, int32_t size, void* clientData);

/* Reads `data`, which is neither copied nor changed and must outlive the stream. Null data of a positive length raises
 * the bad-argument error. */
VERN_API KSStm KSMemStmRdOpen(const void* data, int32_t length);
/* Reads `file` from its start. A `bufferSize` of 0 means 4096. Closing the stream leaves the file open. A null file
 * raises the invalid-file error. */
VERN_API KSStm KSFileStmRdOpen(KSFile file, uint16_t bufferSize);
/* Appends to `file`; otherwise as KSFileStmRdOpen. */
VERN_API KSStm KSFileStmWrOpen(KSFile file, uint16_t bufferSize);
/* Reads what `proc` supplies, 2048 bytes at a time. Cannot seek. */
VERN_API KSStm KSProcStmRdOpen(KSStmReadProc proc, void* clientData);
/* Hands what is written to `proc`, 2048 bytes at a time. Cannot seek. */
VERN_API KSStm KSProcStmWrOpen(KSStmWriteProc proc, void* clientData);
/* Accepts every write and reads as zeros without end. Its position is always 0. */
VERN_API KSStm KSNullStmOpen(void);

/* Answers the number of whole items read: fewer than `count` only at the end of the data. Raises the source's errors.
 */
VERN_API int32_t KSStmRead(void* buffer, int32_t itemSize, int32_t count, KSStm stm);
/* Answers the number of whole items taken: fewer than `count` means failure. Raises the target's errors. */
VERN_API int32_t KSStmWrite(const void* buffer, int32_t itemSize, int32_t count, KSStm stm);
/* Makes `byte` the next one read, and answers it; KSStmNoByte when no more can be taken back. */
VERN_API uint16_t KSStmUnGetc(uint16_t byte, KSStm stm);
/* Writes out, or when reading drops, what the chain has buffered. Answers 0, or -1 when a write failed. */
VERN_API int32_t KSStmFlush(KSStm stm);

/* Answers 0, or -1 when buffered bytes could not be written first. These three raise 1 on a stream that cannot seek. */
VERN_API int32_t KSStmSeek(KSStm stm, int32_t offset, int32_t whence);
VERN_API int32_t KSStmTell(KSStm stm);
VERN_API int32_t KSStmGetLength(KSStm stm);

/* Finishes and frees the whole chain. Never raises: answers 0, or -1 when some of the data did not get through. */
VERN_API int32_t KSStmClose(KSStm stm);
/* As KSStmClose, but only for the filters above `base`, which stays open. */
VERN_API int32_t KSStmClose2(KSStm stm, KSStm base);
/* As KSStmClose2, but reads each filter to its end first, so that `base` stands just after the encoded data. */
VERN_API int32_t KSStmDetach(KSStm stm, KSStm base);

VERN_END_C

#endif
