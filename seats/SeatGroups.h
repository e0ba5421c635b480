#pragma once

#include "seats/Classroom.h"
#include "seats/SeatLayout.h"
#include "seats/SeatNumber.h"

#include <array>
#include <vector>

// A block of positions that fill() lays over the room: so many columns wide
// and rows deep, at least 1 of each.
struct GroupBlock {
    int columns = 1;
    int rows = 1;
};

// The shapes a teacher chooses from to fill the room.
namespace groupblocks {
constexpr GroupBlock twoByTwo{2, 2};   // 横2席×縦2行（4人）
constexpr GroupBlock twoByThree{2, 3}; // 横2席×縦3行（6人）
constexpr GroupBlock threeByTwo{3, 2}; // 横3席×縦2行（6人）
constexpr GroupBlock eachRow{layout::columns, 1}; // 横1行ずつ
} // namespace groupblocks

// The 班 of the layout: for each position, the number of its 班 (0 for
// none). Only a seat belongs to a 班: a position without a seat keeps the
// number stored for it, so that a seat marked "×" and made a seat again is
// back in its 班, but reports none while it is no seat. Positions are the
// layout's (column 0 to 5, row 0 to 7).
class SeatGroups {
public:
    // The highest number a 班 can have.
    static constexpr int maxGroup = 24;

    // The 班 of this layout, which must outlive them; none at first.
    explicit SeatGroups(const SeatLayout &layout);
    SeatGroups(const SeatGroups &) = delete;
    SeatGroups &operator=(const SeatGroups &) = delete;

    // The 班 of the position: 0 where none is stored or it is no seat.
    int at(Position p) const;
    // The number stored for the position, seat or not, as the settings file keeps it.
    int stored(Position p) const { return numbers[index(p)]; }
    // No position stores a 班.
    bool isEmpty() const;

    // Stores a 班 (0 for none, up to maxGroup) for the position, seat or
    // not. Answers whether that changed anything; a number out of range
    // changes nothing.
    bool set(Position p, int group);
    // A click on the position while the teacher edits the 班: a seat takes
    // this 班, or leaves it where it is in it already; a position without a
    // seat stays as it is. Answers whether anything changed.
    bool paint(Position p, int group);
    // Every position's 班 gone.
    void clear();
    // Lays blocks of this shape over the room from the front left corner,
    // as the layout page shows it (the desk above, column 0 on the left),
    // and gives each block its 班: the front row of blocks first, each row
    // from the left. Only the seats of a block make its 班, and a block
    // without a seat takes no number, so the numbers run 1, 2, 3, ... with
    // no gap (blocks past maxGroup take none). What was stored before goes,
    // at positions without a seat too.
    void fill(GroupBlock block);

    // The numbers of the 班 that hold a seat, in ascending order.
    std::vector<int> inUse() const;
    int count() const { return static_cast<int>(inUse().size()); }
    // The seats of the 班 by the numbers their cells hold, in ascending
    // order; a seat whose cell holds no plain number is left out.
    std::vector<SeatNumber> seats(int group) const;

    // The sides of a seat where its 班 ends: the next position is of
    // another 班, holds no seat, or lies outside the room. A position of no
    // 班 has none: the line around a 班 belongs to the 班.
    struct Edges {
        bool front = false; // towards row 0
        bool back = false;
        bool left = false; // towards column 0
        bool right = false;
        bool operator==(const Edges &) const = default;
    };
    Edges edges(Position p) const;

private:
    static std::size_t index(Position p) { return static_cast<std::size_t>(p.col * layout::rows + p.row); }

    const SeatLayout &room;
    std::array<int, layout::maxSeats> numbers{};
};
