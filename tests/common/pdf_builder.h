// Makes small PDF files: objects in, bytes with a correct cross-reference table out.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vern::test {

class PdfBuilder {
public:
    explicit PdfBuilder(std::string_view version = "1.2");

    // Each answers the number of the new object. They count up from 1.
    int add(std::string_view text);
    int addStream(std::string_view entries, std::string_view data) { return add(stream(entries, data)); }
    // A number for an object that is referred to before it is `set`.
    int reserve() { return size_++; }

    void set(int number, std::string_view text);
    // Marks the object free in the next table.
    void remove(int number) { offsets_[number] = 0; }

    // Ends the file with a table and a trailer that holds Size and `entries`. Objects that are set after this, and
    // another `finish`, make an incremental update.
    std::string finish(std::string_view entries = "/Root 1 0 R");

    // The text of a stream whose dictionary holds `entries` and the right Length.
    static std::string stream(std::string_view entries, std::string_view data);
    // "7 0 R"
    static std::string ref(int number) { return std::to_string(number) + " 0 R"; }

    // A document of one Letter page, ready to `finish`: 1 is the catalog, 2 the page tree, 3 the page, 4 its content.
    static PdfBuilder onePage(std::string_view content, std::string_view resources = "",
                              std::string_view pageEntries = "");

private:
    std::string table() const;

    std::string bytes_;
    std::map<int, size_t> offsets_;  // Of the objects set since the last table; 0 for a free one.
    size_t previousTable_ = 0;
    int size_ = 1;
};

}  // namespace vern::test
