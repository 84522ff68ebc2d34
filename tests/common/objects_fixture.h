#pragma once

#include <list>
#include <string>

#include "objects/access.h"
#include "tests/common/pdf_builder.h"
#include "tests/common/support_fixture.h"

namespace vern::test {

// Starts the object system with the smallest budget and the default file system's temporary files.
void startObjects();

// An object in a notation close to PDF's, exact enough to compare by: a real is its 16.16 value followed by "f", a
// reference is not followed, and a stream's decoded data comes after its dictionary, between braces.
std::string describe(OvoObj obj);

// The data of a stream.
std::string dataOf(OvoObj stream, OvoStreamOpenMode mode = OvoOpenFiltered);

// Runs each test with the object system started. Documents and their streams go at the end.
class ObjectsFixture : public SupportFixture {
protected:
    ObjectsFixture() { startObjects(); }
    ~ObjectsFixture() override;

    KSStm streamOver(std::string bytes);
    OvoDoc open(std::string bytes, bool allowRebuild = false, bool smallPages = false);
    // Object 1 of a file that holds nothing else.
    OvoObj parse(std::string_view text);

    static OvoObj object(OvoDoc doc, int number) { return objects::reference(doc, number, 0); }

private:
    std::list<std::string> files_;
    std::list<KSStm> streams_;
};

}  // namespace vern::test
