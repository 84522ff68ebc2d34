/* The document model: documents, their pages, their security, and the ways to move through them.
 *
 * Unless it says otherwise, a function that takes a PDDoc or a PDPage raises the bad-argument error for one that does
 * not belong to an open document. One that reads the file may raise any syntax, file or memory error. */
#ifndef VERN_DOCUMENT_H
#define VERN_DOCUMENT_H

#include <vern/document/actions.h>
#include <vern/document/annotations.h>
#include <vern/document/bookmarks.h>
#include <vern/document/doc.h>
#include <vern/document/file_specs.h>
#include <vern/document/model.h>
#include <vern/document/page.h>
#include <vern/document/security.h>
#include <vern/document/threads.h>
#include <vern/document/thumbnails.h>
#include <vern/document/transitions.h>
#include <vern/document/values.h>

#endif
