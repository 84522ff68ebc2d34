/*
 * Links records into a ring that closes through a head, which is itself a Link. InsertLink puts a
 * record just before the head, and ListEnum and ListDestroy follow prev from there, so both meet
 * the newest record first.
 */
#include <vern/support/lists.h>
#include <vern/support/memory.h>

#include "support/error.h"

using namespace vern;

namespace {

// A link that is in a ring: one whose links were nulled, or never made, is a bad argument.
Link& linked(Link* link) {
    requireArgument(required(link).next && link->prev);
    return *link;
}

}  // namespace

void InitLink(Link* head) {
    entry([&] { required(head) = {head, head}; });
}

void InsertLink(Link* head, Link* record) {
    entry([&] {
        required(record) = {.next = head, .prev = linked(head).prev};
        // Must run before head->prev changes, as it still names the old last record. In an empty
        // ring that is the head itself.
        head->prev->next = record;
        head->prev = record;
    });
}

void RemoveLink(Link* record) {
    entry([&] {
        linked(record);
        record->prev->next = record->next;
        record->next->prev = record->prev;
        *record = {};
    });
}

void ListEnum(Link* head, KSItemProc proc, void* clientData) {
    entry([&] {
        required(proc);
        Link* record = linked(head).prev;
        // Steps on before the call, so proc may remove or free the record it is given.
        while (record != head && callHost(proc, std::exchange(record, record->prev), clientData)) {
        }
    });
}

void ListDestroy(Link* head) {
    if (!head) return;
    // The Link must stand at the start of its heap block, since its address is what gets freed.
    for (Link* record = head->prev; record != head;) KSfree(std::exchange(record, record->prev));
    KSfree(head);
}
