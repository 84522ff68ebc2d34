// The record behind a PDWordFinder.
#pragma once

#include <vern/document/doc.h>
#include <vern/text/finder.h>

#include "document/attachment.h"
#include "support/memory/callbacks.h"
#include "text/code_map.h"
#include "text/styles.h"
#include "text/word_list.h"

struct PDWordFinderRec final : vern::document::Attachment {
    using WordList = vern::text::WordList;
    static constexpr int32_t kNoPage = -1;

    PDWordFinderRec(PDDocRec& document, const PDCharType* types, const char* const* glyphNames, uint32_t wantedOrders);
    ~PDWordFinderRec() override;

    // Raises BadArgument once it is closed: a finder does not hold its document.
    PDDocRec& document() const;

    // Finds the page's words unless they are cached. They live until there have been as many releases as acquisitions.
    WordList& acquire(int32_t pageNumber);
    void release();
    bool isInUse() const { return useCount_ > 0; }

    // The cached list, if any. Unless it is held, it may go inside any allocation.
    WordList* list() const { return list_.get(); }
    int32_t cachedPage() const { return list_ ? pageNumber_ : kNoPage; }
    void pagesChanged(int32_t change, int32_t firstPage, int32_t lastPage);

    // The head of the chain of all of a word's styles.
    PDStyleRec stylesOf(const PDWordRec& word) { return {word.laterStyles, this, word.firstStyle, 0}; }

    const uint32_t orders;
    bool belongsToDocument = false;
    vern::text::CodeMaps codeMaps;
    vern::text::StyleTable styles;
    PDStyleRec lentStyle;  // what PDWordGetStyles answers

private:
    void load(int32_t pageNumber);
    bool PDWordFinderPurgeProc(int32_t amount);

    PDDoc const doc_;
    const uint32_t docSerialNumber_;
    vern::Owned<WordList> list_;
    vern::Vector<vern::Owned<WordList>> replaced_;  // while they were held
    int32_t pageNumber_ = kNoPage;
    int32_t useCount_ = 0;
    bool loading_ = false;
    vern::MemoryCallback<&PDWordFinderRec::PDWordFinderPurgeProc> purge_{this, vern::MemoryPriority::WordFinder};
};

namespace vern::text {

// Raises BadArgument unless the document is open.
PDWordFinderRec& documentFinder(PDDoc doc);

// The list of live finders, made at start-up and gone at shutdown.
void startFinderList();
void stopFinderList();

// Raises BadArgument unless the finder lives: a handle that a host gives back is checked without following it.
PDWordFinderRec& checked(PDWordFinder finder);

// Holds the words of a page, and the document, for a scope. They stay good even if the finder turns to another page.
class HeldWords {
public:
    HeldWords(PDWordFinderRec& finder, int32_t pageNumber);
    HeldWords(PDDoc doc, int32_t pageNumber) : HeldWords(documentFinder(doc), pageNumber) {}

    WordList& operator*() const { return list_; }
    WordList* operator->() const { return &list_; }
    PDWordFinderRec& finder() const { return *finder_; }

private:
    std::unique_ptr<PDDocRec, Calls<PDDocRelease>> doc_;
    WordList& list_;
    std::unique_ptr<PDWordFinderRec, Calls<PDWordFinderReleaseWordList>> finder_;
};

}  // namespace vern::text
