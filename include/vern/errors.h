/* The library's error codes, as constants: kGeneralErrorBadArgument, kDocErrorTooManyPages and so on.
 *
 * Each line of errors/ is VERN_ERROR(name, code, sentence). The library has no texts of its own (see
 * KSRegisterErrorStringProc); a host that wants these sentences defines VERN_ERROR and includes errors/all.def. */
#ifndef VERN_ERRORS_H
#define VERN_ERRORS_H

/* clang-format off */
enum {
#define VERN_ERROR(name, code, sentence) kGeneralError##name = code,
#include <vern/errors/general.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kObjectError##name = code,
#include <vern/errors/object.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kSyntaxError##name = code,
#include <vern/errors/syntax.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kDocError##name = code,
#include <vern/errors/document.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kPageError##name = code,
#include <vern/errors/page.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kModelError##name = code,
#include <vern/errors/model.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kContentError##name = code,
#include <vern/errors/content.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kFontServerError##name = code,
#include <vern/errors/font_server.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kGraphicsError##name = code,
#include <vern/errors/graphics.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kFileError##name = code,
#include <vern/errors/file.def>
#undef VERN_ERROR
#define VERN_ERROR(name, code, sentence) kExtensionError##name = code,
#include <vern/errors/extension.def>
#undef VERN_ERROR
};
/* clang-format on */

#endif
