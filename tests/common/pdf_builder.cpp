/*
 * Appends objects to a growing string, noting where each begins, and writes those offsets out as a
 * cross-reference table. Finishing does not close the builder: it remembers the table's position
 * and forgets the offsets, so what is set next becomes an update that points back to it.
 */
#include "tests/common/pdf_builder.h"

#include <algorithm>
#include <cstdio>

namespace vern::test {
namespace {

using std::string, std::to_string;

// Each entry is exactly 20 bytes, as the format demands. Offset 0 can stand for a free object
// because the header occupies it.
string tableLine(size_t offset) {
    char line[40];
    std::snprintf(line, sizeof line, offset != 0 ? "%010zu 00000 n \n" : "%010zu 65535 f \n", offset);
    return line;
}

}  // namespace

PdfBuilder::PdfBuilder(std::string_view version) : bytes_("%PDF-" + string(version) + "\n") {}

int PdfBuilder::add(std::string_view text) {
    const int number = reserve();
    set(number, text);
    return number;
}

void PdfBuilder::set(int number, std::string_view text) {
    // Setting number 7 directly raises the size to at least 8, so a later add cannot reuse it.
    size_ = std::max(size_, number + 1);
    offsets_[number] = bytes_.size();
    bytes_ += to_string(number) + " 0 obj\n" + string(text) + "\nendobj\n";
}

string PdfBuilder::table() const {
    string text = "xref\n";
    if (previousTable_ != 0) {
        // An update lists only what changed, each object in a subsection of its own, such as "5
        // 1".
        for (const auto& [number, offset] : offsets_) text += to_string(number) + " 1\n" + tableLine(offset);
        return text;
    }
    text += "0 " + to_string(size_) + "\n";
    // The first table covers every number from 0; one reserved but never set appears as free.
    for (int number = 0; number < size_; ++number)
        text += tableLine(offsets_.contains(number) ? offsets_.at(number) : 0);
    return text;
}

string PdfBuilder::finish(std::string_view entries) {
    const size_t position = bytes_.size();
    bytes_ += table() + "trailer\n<< /Size " + to_string(size_) + " " + string(entries);
    if (previousTable_ != 0) bytes_ += " /Prev " + to_string(previousTable_);
    bytes_ += " >>\nstartxref\n" + to_string(position) + "\n%%EOF\n";
    previousTable_ = position;
    offsets_.clear();
    return bytes_;
}

string PdfBuilder::stream(std::string_view entries, std::string_view data) {
    return "<< " + string(entries) + " /Length " + to_string(data.size()) + " >>\nstream\n" + string(data) +
           "\nendstream";
}

PdfBuilder PdfBuilder::onePage(std::string_view content, std::string_view resources, std::string_view pageEntries) {
    // The references below rely on the order of the adds, which gives the objects numbers 1 to 4.
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << " + string(resources) + " >> " +
            string(pageEntries) + " >>");
    pdf.addStream("", content);
    return pdf;
}

}  // namespace vern::test
