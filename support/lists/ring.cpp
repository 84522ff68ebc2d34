#include <vern/support/lists.h>
#include <vern/support/memory.h>

#include "support/error.h"

using namespace vern;

void InitLink(Link* head) { *head = {head, head}; }

void InsertLink(Link* head, Link* record) {
    *record = {.next = head, .prev = head->prev};
    head->prev->next = record;
    head->prev = record;
}

void RemoveLink(Link* record) {
    record->prev->next = record->next;
    record->next->prev = record->prev;
    *record = {};
}

void ListEnum(Link* head, KSItemProc proc, void* clientData) {
    entry([&] {
        Link* record = head->prev;
        while (record != head && callHost(proc, std::exchange(record, record->prev), clientData)) {
        }
    });
}

void ListDestroy(Link* head) {
    if (!head) return;
    for (Link* record = head->prev; record != head;) KSfree(std::exchange(record, record->prev));
    KSfree(head);
}
