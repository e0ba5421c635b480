#include "model/ModelFixture.h"

#include "seats/SeatGroups.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// A room as the layout page shows it, a string a row from the front, a
// character a column from the left: "s" a seat, "x" none.
const std::vector<std::string> fullRoom(8, "ssssss");
// Gaps at the front left, a block in the middle, the sides of row 5 and the
// back, with one seat alone at the back right.
const std::vector<std::string> roomWithGaps{
    "xsssss", //
    "ssssss", //
    "ssxxss", //
    "ssxxss", //
    "ssssss", //
    "xxssxx", //
    "xxxxxx", //
    "xxxxxs", //
};

class SeatGroupsModel : public ModelTest {
protected:
    void room(const std::vector<std::string> &rows) {
        for (int r = 0; r < layout::rows; ++r)
            for (int c = 0; c < layout::columns; ++c)
                layout.setCell(c, r, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == 's'
                                         ? SjisText()
                                         : noSeatMark());
        layout.renumber();
    }
    // The 班 of each position as the layout page shows the room, a line a
    // row from the front: "1 1 2 2 3 3", "." for none.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (int r = 0; r < layout::rows; ++r) {
            std::ostringstream line;
            for (int c = 0; c < layout::columns; ++c) {
                const int g = groups.at({c, r});
                line << (c ? " " : "") << (g ? std::to_string(g) : ".");
            }
            out.push_back(line.str());
        }
        return out;
    }
    std::vector<SeatNumber> seats(std::initializer_list<int> numbers) const {
        std::vector<SeatNumber> out;
        for (int n : numbers)
            out.emplace_back(n);
        return out;
    }

    SeatGroups groups{layout};
};

TEST_F(SeatGroupsModel, EachShapeFillsTheRoomFromTheFrontLeftAndNumbersOnlyBlocksWithSeats) {
    const struct {
        const char *name;
        GroupBlock block;
        const std::vector<std::string> &room;
        int count;
        std::vector<std::string> groups;
    } cases[] = {
        {"2x2, full", groupblocks::twoByTwo, fullRoom, 12,
         {"1 1 2 2 3 3", "1 1 2 2 3 3", "4 4 5 5 6 6", "4 4 5 5 6 6", "7 7 8 8 9 9", "7 7 8 8 9 9",
          "10 10 11 11 12 12", "10 10 11 11 12 12"}},
        {"2x3, full", groupblocks::twoByThree, fullRoom, 9,
         {"1 1 2 2 3 3", "1 1 2 2 3 3", "1 1 2 2 3 3", "4 4 5 5 6 6", "4 4 5 5 6 6", "4 4 5 5 6 6",
          "7 7 8 8 9 9", "7 7 8 8 9 9"}},
        {"3x2, full", groupblocks::threeByTwo, fullRoom, 8,
         {"1 1 1 2 2 2", "1 1 1 2 2 2", "3 3 3 4 4 4", "3 3 3 4 4 4", "5 5 5 6 6 6", "5 5 5 6 6 6",
          "7 7 7 8 8 8", "7 7 7 8 8 8"}},
        {"rows, full", groupblocks::eachRow, fullRoom, 8,
         {"1 1 1 1 1 1", "2 2 2 2 2 2", "3 3 3 3 3 3", "4 4 4 4 4 4", "5 5 5 5 5 5", "6 6 6 6 6 6",
          "7 7 7 7 7 7", "8 8 8 8 8 8"}},
        // The middle block of rows 2 and 3 holds no seat and takes no number.
        {"2x2, gaps", groupblocks::twoByTwo, roomWithGaps, 9,
         {". 1 2 2 3 3", "1 1 2 2 3 3", "4 4 . . 5 5", "4 4 . . 5 5", "6 6 7 7 8 8", ". . 7 7 . .",
          ". . . . . .", ". . . . . 9"}},
        {"2x3, gaps", groupblocks::twoByThree, roomWithGaps, 7,
         {". 1 2 2 3 3", "1 1 2 2 3 3", "1 1 . . 3 3", "4 4 . . 6 6", "4 4 5 5 6 6", ". . 5 5 . .",
          ". . . . . .", ". . . . . 7"}},
        {"3x2, gaps", groupblocks::threeByTwo, roomWithGaps, 7,
         {". 1 1 2 2 2", "1 1 1 2 2 2", "3 3 . . 4 4", "3 3 . . 4 4", "5 5 5 6 6 6", ". . 5 6 . .",
          ". . . . . .", ". . . . . 7"}},
        // Row 6 has no seat: row 7 takes the next number.
        {"rows, gaps", groupblocks::eachRow, roomWithGaps, 7,
         {". 1 1 1 1 1", "2 2 2 2 2 2", "3 3 . . 3 3", "4 4 . . 4 4", "5 5 5 5 5 5", ". . 6 6 . .",
          ". . . . . .", ". . . . . 7"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        room(c.room);
        groups.fill(c.block);
        EXPECT_EQ(shown(), c.groups);
        EXPECT_EQ(groups.count(), c.count);
    }
}

// The seats of a 班 are named by the numbers the layout gives them, column
// by column from the front.
TEST_F(SeatGroupsModel, TheSeatsOfAGroupAreNamedByTheLayoutsNumbers) {
    groups.fill(groupblocks::twoByTwo);
    EXPECT_EQ(groups.seats(1), seats({1, 2, 9, 10}));
    EXPECT_EQ(groups.seats(12), seats({39, 40, 47, 48}));
    EXPECT_EQ(groups.seats(13), seats({}));
    EXPECT_EQ(groups.seats(0), seats({})); // the seats of no 班 are no 班

    room(roomWithGaps);
    groups.fill(groupblocks::twoByTwo);
    // Column 0 has seats 1 to 4 from row 1; column 1 starts at 5 in row 0.
    EXPECT_EQ(groups.seats(1), seats({1, 5, 6}));
    EXPECT_EQ(groups.seats(9), seats({28}));
    EXPECT_EQ(groups.inUse(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A seat whose cell holds no plain number (a seat made again, not yet
    // numbered) is in its 班 but has no number to give.
    layout.setCell(1, 0, SjisText());
    EXPECT_EQ(groups.at({1, 0}), 1);
    EXPECT_EQ(groups.seats(1), seats({1, 6}));
}

TEST_F(SeatGroupsModel, APositionWithoutASeatKeepsItsNumberButReportsNone) {
    EXPECT_TRUE(groups.isEmpty());
    EXPECT_EQ(groups.count(), 0);
    EXPECT_TRUE(groups.set({2, 3}, 5));
    EXPECT_FALSE(groups.set({2, 3}, 5)); // already so
    EXPECT_TRUE(groups.set({0, 0}, SeatGroups::maxGroup));
    EXPECT_FALSE(groups.set({0, 1}, SeatGroups::maxGroup + 1));
    EXPECT_FALSE(groups.set({0, 1}, -1));
    EXPECT_EQ(groups.stored({0, 1}), 0);
    EXPECT_EQ(groups.inUse(), (std::vector<int>{5, 24}));

    markNoSeat({{2, 3}});
    EXPECT_EQ(groups.at({2, 3}), 0);
    EXPECT_EQ(groups.stored({2, 3}), 5);
    EXPECT_EQ(groups.inUse(), std::vector<int>{24});
    EXPECT_TRUE(groups.seats(5).empty());
    EXPECT_FALSE(groups.isEmpty()); // the number is still kept

    layout.toggle(2, 3);
    layout.renumber();
    EXPECT_EQ(groups.at({2, 3}), 5);
    EXPECT_EQ(groups.seats(5), seats({20}));

    groups.clear();
    EXPECT_TRUE(groups.isEmpty());
    EXPECT_EQ(groups.at({0, 0}), 0);
}

// The teacher's clicks in 班 mode: a seat takes the 班, a second click with
// the same 班 takes it out again, another 班 moves it; a position without
// a seat takes none.
TEST_F(SeatGroupsModel, AClickPaintsASeatAndASecondClickTakesItOut) {
    markNoSeat({{4, 4}});
    const struct {
        Position at;
        int group;
        bool changes;
        int after;
    } clicks[] = {
        {{1, 1}, 3, true, 3}, {{1, 1}, 7, true, 7}, {{1, 1}, 7, true, 0}, {{4, 4}, 2, false, 0},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(testing::Message() << c.at.col << "," << c.at.row << " with " << c.group);
        EXPECT_EQ(groups.paint(c.at, c.group), c.changes);
        EXPECT_EQ(groups.at(c.at), c.after);
    }
    EXPECT_EQ(groups.stored({4, 4}), 0);
}

// A fill starts afresh: 班 painted before go, also where no seat is now.
TEST_F(SeatGroupsModel, AFillReplacesWhatWasThere) {
    groups.set({5, 7}, 20);
    groups.set({0, 0}, 20);
    markNoSeat({{0, 0}});
    groups.fill(groupblocks::eachRow);
    EXPECT_EQ(groups.at({5, 7}), 8);
    EXPECT_EQ(groups.stored({0, 0}), 0);
    EXPECT_EQ(groups.inUse(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The line around a 班 runs where it meets another 班, a position without a
// seat or the room's edge; a seat of no 班 carries none, and a seat alone in
// its 班 is closed on all four sides.
TEST_F(SeatGroupsModel, AGroupsBorderRunsWhereItMeetsAnotherGroupOrNone) {
    room(roomWithGaps);
    groups.fill(groupblocks::twoByTwo);
    groups.set({4, 4}, 0);
    using E = SeatGroups::Edges;
    const struct {
        Position at;
        E edges; // front, back, left, right
    } cases[] = {
        {{1, 0}, {true, false, true, true}},   // room's front, a gap left, 班 2 right
        {{0, 1}, {true, true, true, false}},   // a position without a seat in front
        {{1, 1}, {false, true, false, true}},
        {{1, 3}, {false, true, false, true}},  // the seatless middle block on the right
        {{2, 4}, {true, false, true, false}},  // 班 7 runs on into row 5
        {{2, 5}, {false, true, true, false}},
        {{5, 4}, {true, true, true, true}},    // beside a seat of no 班, a gap behind
        {{4, 4}, {}},                          // no 班: no line of its own
        {{5, 7}, {true, true, true, true}},    // alone in 班 9
        {{0, 0}, {}},                          // no seat
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.col << "," << c.at.row);
        EXPECT_EQ(groups.edges(c.at), c.edges);
    }
    groups.clear();
    EXPECT_EQ(groups.edges({1, 1}), E{});
}

} // namespace
