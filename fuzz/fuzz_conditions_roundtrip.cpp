// Any conditions the dialog can make (front and back seats of one to three
// rows, pairs of two students apart or together, everyone moving, genders
// and a pattern of boys and girls) read back
// from their file as they were.
#include "FuzzText.h"
#include "conditions/SeatConditions.h"

#include <cstdint>
#include <cstdlib>

namespace {
// An attendance number is never empty where a condition names it.
SjisText attendance(FuzzedDataProvider &in) {
    const SjisText t = cellText(in, 6);
    return t.isEmpty() ? SjisText::lit("1") : t;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    SeatConditions c;
    for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n)
        c.front.push_back({attendance(in), cellText(in), in.ConsumeIntegralInRange(1, 3)});
    for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
        SeatConditions::Apart a{attendance(in), cellText(in), attendance(in), cellText(in)};
        if (a.otherAttendance == a.attendance)
            a.otherAttendance += SjisText::lit("0");
        c.apart.push_back(a);
    }
    for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n)
        c.back.push_back({attendance(in), cellText(in), in.ConsumeIntegralInRange(1, 3)});
    for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
        SeatConditions::Together t{attendance(in), cellText(in), attendance(in), cellText(in), in.ConsumeBool()};
        if (t.otherAttendance == t.attendance)
            t.otherAttendance += SjisText::lit("0");
        c.together.push_back(t);
    }
    c.everyoneMoves = in.ConsumeBool();
    for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n)
        c.genders.push_back({attendance(in), cellText(in),
                             in.ConsumeBool() ? SeatConditions::Gender::Boy : SeatConditions::Gender::Girl});
    c.pattern = static_cast<SeatConditions::Pattern>(in.ConsumeIntegralInRange(0, 4));
    QString problem;
    const std::optional<SeatConditions> read = SeatConditions::parse(c.bytes(), problem);
    if (!read || read->front != c.front || read->back != c.back || read->apart != c.apart
        || read->together != c.together || read->everyoneMoves != c.everyoneMoves || read->genders != c.genders
        || read->pattern != c.pattern)
        std::abort();
    return 0;
}
