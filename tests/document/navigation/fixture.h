#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <vern/vern.h>

#include "document/errors.h"
#include "objects/access.h"
#include "tests/common/document_fixture.h"

namespace vern::test {

// A document of one page with the test's own objects in it, and a record of the changes that are announced.
class NavigationFixture : public DocumentFixture {
protected:
    using Texts = std::vector<std::string>;

    NavigationFixture() : DocumentFixture(FontServers::None) {
        for (const KVSelector selector : {kPDAnnotWillChange, kPDBookmarkWillChange}) {
            KVExtensionMgrRegisterNotification(selector, nullptr, reinterpret_cast<KSProc>(willChange), &heard_);
        }
        for (const KVSelector selector : {kPDAnnotDidChange, kPDBookmarkDidChange}) {
            KVExtensionMgrRegisterNotification(selector, nullptr, reinterpret_cast<KSProc>(didChange), &heard_);
        }
    }

    // The page is object 3, and `objects` are numbered from 5.
    static std::string fileWith(const Texts& objects, const std::string& pageEntries = "",
                                const std::string& catalogEntries = "") {
        PdfBuilder pdf = PdfBuilder::onePage("", "", pageEntries);
        pdf.set(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
        for (const std::string& text : objects) pdf.add(text);
        return pdf.finish();
    }

    void load(std::string file) {
        doc = open(std::move(file));
        page = PDDocAcquirePage(doc, 0);
    }

    OvoObj object(int number) const { return objects::reference(PDDocGetOvoDoc(doc), number, 0); }
    // 0 for null.
    static int numberOf(OvoObj obj) { return objects::isNull(obj) ? 0 : OvoObjGetID(obj); }
    bool isDirty() const { return OvoDocIsDirty(PDDocGetOvoDoc(doc)); }

    // Since the last call: "will C", "did C", or "failed C".
    Texts heard() { return std::exchange(heard_, {}); }

    PDDoc doc = nullptr;
    PDPage page = nullptr;

private:
    static void willChange(OvoObj, KSAtom key, void* heard) {
        static_cast<Texts*>(heard)->push_back("will " + std::string(atomText(key)));
    }
    static void didChange(OvoObj, KSAtom key, KSErrorCode error, void* heard) {
        static_cast<Texts*>(heard)->push_back((error ? "failed " : "did ") + std::string(atomText(key)));
    }

    Texts heard_;
};

}  // namespace vern::test
