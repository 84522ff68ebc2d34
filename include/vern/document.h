/* The document model: documents, their pages and their security.
 *
 * Unless it says otherwise, a function that takes a PDDoc or a PDPage raises the bad-argument error for one that does
 * not belong to an open document. One that reads the file may raise any syntax, file or memory error. */
#ifndef VERN_DOCUMENT_H
#define VERN_DOCUMENT_H

#include <vern/document/doc.h>
#include <vern/document/model.h>
#include <vern/document/page.h>
#include <vern/document/security.h>
#include <vern/document/values.h>

#endif
