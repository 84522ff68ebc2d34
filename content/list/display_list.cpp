/*
 * Keeps a display list as separately owned sections, so that the parser can begin a new tail while
 * sections already run are freed, their entries left null in place so that the section index in a
 * Position stays valid.
 */
#include "content/list/display_list.h"

namespace vern::content {
namespace {

// Calls `visit` with the same vector of each of the sections.
template <class Visit, class... Sections>
void forEachVector(Visit visit, Sections&... sections) {
    visit(sections.instructions...);
    visit(sections.numbers...);
    visit(sections.paths...);
    visit(sections.verbs...);
    visit(sections.points...);
    visit(sections.texts...);
    visit(sections.items...);
    visit(sections.bytes...);
    visit(sections.xobjects...);
}

}  // namespace

size_t Section::byteSize() const {
    size_t size = 0;
    // Counts the elements in use, not the spare capacity.
    forEachVector([&](const auto& vector) { size += std::span(vector).size_bytes(); }, *this);
    return size;
}

void Section::shrink() {
    forEachVector([](auto& vector) { vector.shrink_to_fit(); }, *this);
}

Section& DisplayList::startSection() {
    auto section = make<Section>();
    // After a section of 100 instructions the next one has room for 125.
    if (!sections_.empty()) {
        // A page tends to go on as it began.
        forEachVector([](auto& next, auto& last) { next.reserve(last.size() + last.size() / 4); }, *section,
                      *sections_.back());
        sections_.back()->shrink();
    }
    return *sections_.emplace_back(std::move(section));
}

bool DisplayList::dropBefore(Position position) {
    // dropped_ only grows, so a second call for the same section frees nothing.
    if (dropped_ >= position.section) return false;
    while (dropped_ < position.section) sections_[dropped_++].reset();
    return true;
}

}  // namespace vern::content
