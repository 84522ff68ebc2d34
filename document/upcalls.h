// All that the document model asks of the layers above it. Each of them defines its share in document_hooks.cpp.
//
// A layer is stopped after the documents are closed, also if its start failed or never ran. Stopping does not raise.
#pragma once

#include <cstddef>

#include <vern/document/annotations.h>
#include <vern/document/model.h>

#include "document/attachment.h"
#include "support/memory/owned.h"

namespace vern::fonts {

// The built-in encodings, the font server, and the memory callback for the glyph procedures of Type 3 fonts.
void start();
void stop();

// For PDDocRec::fonts. The document's file has not been read yet.
Owned<document::Attachment> newFontTable(PDDoc doc);

// Neither acquires the font. The first adds it to the table if it is new; the second is null beyond the table's end.
PDFont fontOf(PDDoc doc, OvoObj dict);
PDFont loadedFont(PDDoc doc, size_t index);

}  // namespace vern::fonts

namespace vern::content {

void PDContentInit();
void PDContentShutdown();
void PDImageCacheInit(uint32_t limit);

// For PDDocRec::resources. The document's file has not been read yet.
Owned<document::Attachment> PDDocResCacheNew(PDDoc doc);
// Drops the document's parsed forms, now or when their last use ends.
void PDContentMachineCachePurgeUnused(PDDoc doc);
// Drops what is kept of the document outside it. Does not raise.
void documentWillClose(PDDoc doc);

// Runs the page's content without drawing it, so as to set PDPageRec::contentBox.
void measureContent(PDPage page);
// Lets go of the reference that PDPageRec::content held, and answers whether that was the last. Does not raise.
bool dropContent(PDContent content);

// Stores a valid calibration; applies the stored one to every device; answers the stored one.
bool PDPrefComputeColorCal(const PDColorCal& calibration);
bool PDApplyColorCal();
PDColorCal PDPrefGetColorCalValues();

}  // namespace vern::content

namespace vern::text {

// The list of live word finders.
void start();
void stop();

// For PDDocRec::words: the document's own word finder. The document's file has not been read yet.
Owned<document::Attachment> newDocumentFinder(PDDoc doc);
// Tells that finder of an edit: kPDContentsAdded or one of its kin.
void pageChanged(PDDoc doc, int32_t change, int32_t pageNumber);

}  // namespace vern::text

// Two of the text layer's exports, through which an annotation's ranges become a selection and back.
VERN_BEGIN_C
VERN_API int32_t PDTextSelectGetHiliteList(PDTextSelect selection, PDHiliteEntry* entries, int32_t max);
VERN_API PDTextSelect PDTextSelectCreatePageHilite(PDPage page, const PDHiliteEntry* entries, int32_t count);
VERN_END_C

namespace vern::extensions {

void PDRegisterPDModelHFTServer();

}  // namespace vern::extensions
