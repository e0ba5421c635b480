/*
 * Keeps a 班 number for each layout position in a flat array, column after column, and reads it
 * through the layout: at() reports 0 wherever the layout has no seat, while set() and stored() see
 * the raw number. paint() builds on set(), and fill() writes the array directly after clearing it.
 * edges(), inUse() and seats() all read through at(), so a position that stops being a seat drops
 * out of its 班 without losing the number.
 */
#include "seats/SeatGroups.h"

#include "platform/IntText.h"

#include <algorithm>
#include <set>

SeatGroups::SeatGroups(const SeatLayout &layout) : room(layout) {}

int SeatGroups::at(Position p) const {
    return room.isSeatAt(p.col, p.row) ? numbers[index(p)] : 0;
}

bool SeatGroups::isEmpty() const {
    // Checks stored numbers, so a 班 kept only at positions without a seat still counts here,
    // unlike in count().
    return std::all_of(numbers.begin(), numbers.end(), [](int n) { return n == 0; });
}

bool SeatGroups::set(Position p, int group) {
    if (group < 0 || group > maxGroup || numbers[index(p)] == group)
        return false;
    numbers[index(p)] = group;
    return true;
}

bool SeatGroups::paint(Position p, int group) {
    if (!room.isSeatAt(p.col, p.row))
        return false;
    // Clicking a seat with the 班 it already has clears it to 0.
    return set(p, at(p) == group ? 0 : group);
}

SeatGroups::Edges SeatGroups::edges(Position p) const {
    const int group = at(p);
    if (group == 0)
        return {};
    const auto other = [&](int c, int r) {
        // A position without a seat reads 0 through at(), so it always ends the 班.
        return c < 0 || c >= layout::columns || r < 0 || r >= layout::rows || at({c, r}) != group;
    };
    return {other(p.col, p.row - 1), other(p.col, p.row + 1), other(p.col - 1, p.row), other(p.col + 1, p.row)};
}

void SeatGroups::clear() {
    numbers.fill(0);
}

void SeatGroups::fill(GroupBlock block) {
    clear();
    const int width = std::max(block.columns, 1);
    const int depth = std::max(block.rows, 1);
    int next = 1;
    for (int top = 0; top < layout::rows; top += depth)
        for (int left = 0; left < layout::columns; left += width) {
            // Blocks past maxGroup keep the 0 that clear() left them.
            if (next > maxGroup)
                return;
            bool seated = false;
            for (int c = left; c < std::min(left + width, layout::columns); ++c)
                for (int r = top; r < std::min(top + depth, layout::rows); ++r)
                    if (room.isSeatAt(c, r)) {
                        numbers[index({c, r})] = next;
                        seated = true;
                    }
            if (seated)
                ++next;
        }
}

std::vector<int> SeatGroups::inUse() const {
    std::set<int> found;
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            if (const int g = at({c, r}))
                found.insert(g);
    return {found.begin(), found.end()};
}

std::vector<SeatNumber> SeatGroups::seats(int group) const {
    std::vector<SeatNumber> out;
    // Group 0 is refused because at() gives 0 for every position outside a 班 and every position
    // without a seat.
    if (group == 0)
        return out;
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r) {
            if (at({c, r}) != group)
                continue;
            const SjisText &text = room.cell(c, r);
            std::int32_t n = 0;
            // Only the plain decimal text of a number names a seat, as the
            // layout finds its seats.
            if (inttext::tryParse(text.bytes(), n) && inttext::format(n) == text)
                out.emplace_back(n);
        }
    std::sort(out.begin(), out.end());
    return out;
}
