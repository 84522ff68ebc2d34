// Dates, information strings and colours.
#include <algorithm>
#include <cstdio>

#include <vern/document/values.h>

#include "objects/access.h"
#include "support/error.h"

using namespace vern;

namespace {

constexpr std::string_view kDatePrefix = "D:";

struct DateField {
    int16_t PDTimeRec::*member;
    size_t digits;
    int least, most;
};

constexpr DateField kDateFields[] = {
    {&PDTimeRec::year, 4, 0, 9999}, {&PDTimeRec::month, 2, 0, 12},  {&PDTimeRec::day, 2, 1, 31},
    {&PDTimeRec::hour, 2, 0, 23},   {&PDTimeRec::minute, 2, 0, 59}, {&PDTimeRec::second, 2, 0, 59},
};

int componentsOf(uint16_t space) { return space == kPDDeviceGray ? 1 : space == kPDDeviceRGB ? 3 : 4; }

bool readDate(std::string_view rest, PDTimeRec& time) {
    time = {.month = 1, .day = 1};
    if (rest.starts_with(kDatePrefix)) rest.remove_prefix(kDatePrefix.size());

    for (const DateField& field : kDateFields) {
        if (rest.size() < field.digits) return field.member != &PDTimeRec::year;
        int value = 0;
        for (const char digit : rest.substr(0, field.digits)) {
            if (!isDigit(digit)) return false;
            value = value * 10 + (digit - '0');
        }
        time.*field.member = int16_t(value);
        if (value < field.least || value > field.most) return false;
        rest.remove_prefix(field.digits);
    }
    time.zone = kPDTimeZoneUnknown;
    return true;
}

}  // namespace

void PDTimeRecToString(const PDTimeRec* time, char* buffer, int32_t size) {
    entry([&] {
        requireArgument(time && buffer);
        if (size < 1) return;
        std::snprintf(buffer, size_t(size), "%s%04d%02d%02d%02d%02d%02d", kDatePrefix.data(), time->year, time->month,
                      time->day, time->hour, time->minute, time->second);
    });
}

KSBool PDStringToTimeRec(const char* text, PDTimeRec* time) {
    return entry([&] {
        requireArgument(text && time);
        return readDate(text, *time);
    });
}

int32_t PDGetInfo(OvoObj infoDict, const char* key, char* buffer, int32_t size) {
    return entry([&] {
        uint32_t length = 0;
        const char* value = OvoDictGetInfoEntry(infoDict, key, &length);
        return value ? copyToBuffer({value, length}, buffer, size) : 0;
    });
}

KSBool PDColorValueEqualWithin(const PDColorValue* a, const PDColorValue* b, Fixed tolerance) {
    return entry([&] {
        requireArgument(required(a).space == required(b).space);
        return std::equal(a->value, a->value + componentsOf(a->space), b->value, [&](int64_t x, int64_t y) {
            return y >= std::max<int64_t>(x - tolerance, 0) && y <= x + tolerance;
        });
    });
}
