#pragma once

#include "seats/SeatNumber.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class Roster;
class SeatLayout;

// What a draw keeps to beyond chance, by roster row.
struct DrawConditions {
    enum class Apart {
        DeskMates, // never at one double desk (former desk-mates)
        Near,      // never at one double desk nor next to each other, across corners too
    };
    struct Front {
        int row;  // roster row
        int rows; // the first 1, 2 or 3 rows of seats
    };
    struct Back {
        int row;  // roster row
        int rows; // the last 1, 2 or 3 rows of seats
    };
    // A seat the student of this row may not draw: theirs in the last seat change.
    struct Leave {
        int row;
        SeatNumber seat;
    };
    struct Pair {
        int row;
        int otherRow;
        Apart kind;
        bool fromHistory; // a former desk-mate, not a pair the teacher named
    };
    // Two students who sit together: at one double desk, or near each other
    // (sideways, front to back or across a corner, the desk-mate included).
    struct Together {
        int row;
        int otherRow;
        bool sameDesk;
    };
    enum class Gender : char { Unset, Boy, Girl };
    struct Student {
        int row;
        Gender gender;
    };
    // How boys and girls sit (see SeatConditions::Pattern).
    enum class Pattern { None, Checker, DeskPairs, Columns, Kept };
    std::vector<Front> front;
    std::vector<Back> back;
    std::vector<Pair> pairs;
    std::vector<Leave> leave;
    std::vector<Together> together;
    std::vector<Student> genders;
    Pattern pattern = Pattern::None;
    // For Kept: the gender that sat at each seat (by number) in the last change.
    std::map<std::int32_t, Gender> keptSeats;
    // At how many places the pattern may break: fixed when the draw is
    // prepared, so that the seats drawn one by one keep to the number the
    // class was told; below 0, as few as the numbers allow now.
    int patternBreaks = -1;

    // The 班 of each seat, by seat number (0 for a seat in none; seats
    // beyond the end in none too). The conditions on 班 below apply only
    // where some seat is in one.
    std::vector<int> groupOfSeat;
    // Students spread over the 班 (roster rows): every 班 holds their
    // number divided by the 班', rounded down or up.
    std::vector<int> spread;
    // Two students never in one 班: a pair the teacher named, or one that
    // shared a 班 within the rounds of the history looked back on.
    struct GroupPair {
        int row;
        int otherRow;
        bool fromHistory;
    };
    std::vector<GroupPair> groupApart;
    // Boys and girls in every 班 as even as the class's numbers allow: each
    // 班 holds, of each gender, its share of the class's students of that
    // gender by the students it seats, rounded down or up.
    bool groupGenders = false;

    bool hasGroupConditions() const { return !spread.empty() || !groupApart.empty() || groupGenders; }
    bool isEmpty() const {
        return front.empty() && back.empty() && pairs.empty() && leave.empty() && together.empty()
               && pattern == Pattern::None && !hasGroupConditions();
    }
};

// The look-ahead of a draw under conditions: for the students still without
// a seat, which free seats each may take so that every student after them
// still finds one, and complete seatings drawn uniformly from all those that
// keep every condition. Seats already held in the roster stay as they are
// and count as neighbours.
//
// A complete seating is drawn by rejection: the students with a front seat
// take seats of their rows, front rows first, then those with a back seat
// seats of theirs, back rows first, the others the rest, each uniformly
// among the seats left. Since the front rows nest, and so do the back rows,
// that is uniform over all seatings that keep the front and back rows, as
// long as the front rows asked for hold none of the back rows asked for;
// where they overlap (a room of few rows), the students with a back seat
// draw among all seats left like the others and a seating outside their
// rows is thrown away. A seating that breaks a pair, or gives a student a
// seat they may not take (the seat of the last change, a seat beside a
// seated partner), is thrown away as soon as it does. Students who sit
// together come after those with a front or back seat: the first of them
// draws among all seats left, each other one among the seats around a
// partner already seated, numbered 0 to 7 (0 alone for one double desk),
// and a number with no free seat there throws the seating away; so every
// placement of them has the same chance. What remains is exactly uniform
// over the seatings that keep every condition.
//
// A pattern of boys and girls colours the seats: boy, girl or either. It
// breaks at a student of one gender on a seat of the other, and holds at as
// many seats as the numbers allow: a seating keeps it where it breaks at no
// more places than that. Most patterns can be laid two ways (a checkerboard
// starting with a boy or a girl; each double desk with the boy on the left
// or the right), each part of the room a "unit" laid one way or the other. A
// seating is drawn by laying every unit at random, then seating each
// student among the seats their gender may take under that colouring, a
// pick among as many numbers as the most such seats could be and a number
// beyond the free ones throwing the seating away; so every seating has the
// same chance under each colouring. A seating that several colourings keep
// is kept with the chance one over their number: what remains is uniform
// over the seatings that keep the pattern and every other condition.
//
// Conditions on 班 (students spread over them, boys and girls even, two
// students never in one 班) are kept by rejection alone: a seating that
// breaks one is thrown away, as soon as a student seated makes that
// certain, so what remains stays uniform over the seatings that keep them.
//
// Where the conditions are so
// tight that rejection finds none within its budget, a search that tries the
// seats in random order finds one: still complete, no longer uniform.
class SeatingPlan {
public:
    SeatingPlan() = default;
    SeatingPlan(const Roster &roster, const SeatLayout &layout, int seatCount, const DrawConditions &conditions);

    // The roster rows still to be seated, in row order, and the free seats.
    const std::vector<int> &students() const { return rows; }
    const std::vector<SeatNumber> &freeSeats() const { return seats; }

    enum class Verdict { Possible, Impossible, Undecided };
    // Whether a complete seating that keeps every condition exists; a search
    // too long to finish says Undecided.
    Verdict verdict() const;
    // Whether some such seating gives the student of this row this seat.
    bool allows(int row, SeatNumber seat) const;
    // The free seats the student of this row may take: those that leave a
    // complete seating for everyone after them.
    std::vector<SeatNumber> seatsFor(int row) const;

    // One tick of the spin: the seat of the student of this row in a
    // complete seating drawn from the program's generator. None where no
    // seating exists.
    SeatNumber drawSeat(int row) const;

    // A whole seating that keeps every condition, drawn as drawSeat draws
    // one; for the students in students() order. Empty where none exists.
    std::vector<SeatNumber> drawSeating() const;
    // A whole seating drawn by rejection alone, exactly uniform, where one of
    // so many tries keeps every condition; none where none does. The empty
    // seating where nobody is left to seat.
    std::optional<std::vector<SeatNumber>> drawSeatingExactly(long tries) const;
    // A whole seating the search finds, trying the seats in random order:
    // complete, not uniform. Empty where it finds none within so many steps.
    std::vector<SeatNumber> searchSeating(long steps = searchBudget) const;
    // Whether a complete seating (students() order) keeps every condition.
    bool keeps(const std::vector<SeatNumber> &seating) const;

    // Front seats that are too few: more students must sit within the first
    // rows of seats than those rows have free seats.
    struct Shortage {
        int rows = 0;     // the first 1, 2 or 3 rows of seats
        int students = 0; // who must sit there
        int seats = 0;    // the free seats there
    };
    std::optional<Shortage> frontShortage() const;
    // The same for back seats: the last 1, 2 or 3 rows of seats.
    std::optional<Shortage> backShortage() const;
    // At how many places the pattern of boys and girls breaks in every
    // seating that keeps it (seats, or double desks for DeskPairs), and by
    // how many the boys or the girls outnumber the seats of their colour
    // where that is why.
    struct PatternShortfall {
        int breaks = 0;
        int boysOver = 0;
        int girlsOver = 0;
    };
    PatternShortfall patternShortfall() const;
    // The first student (by roster row) left with no seat at all by the
    // conditions and the seats already held; 0 where none is.
    int rowWithoutAnySeat() const;

    // How many seatings one tick's rejection may try: at most about 3 ms on
    // a full class of 48 with every kind of condition at once (about 1 µs a
    // try on a 2 GHz core), well within a twentieth of a tick, so that the
    // spin stays smooth.
    static constexpr int rejectionBudget = 3000;
    // The share of ticks, 0 to 1, whose rejection would use up its tries
    // (the draw then shows the last seating drawn exactly again, or where
    // it has none, the search's, which is no longer exactly uniform), as
    // estimated from tries with a generator of its own (the program's is
    // not touched); 0 where rejection practically always finds a seating.
    double searchShare() const;
    // How many steps a search may take before it gives up.
    static constexpr long searchBudget = 2'000'000;
    // What drawing has cost in this process so far, over every plan: the
    // seatings tried by rejection, and the draws that used up their tries
    // and searched instead. For measuring; the draw never reads it.
    struct Effort {
        std::uint64_t tries = 0;
        std::uint64_t searches = 0;
    };
    static Effort effort();

private:
    using Mask = std::uint64_t;
    static constexpr int maxGroups = 25; // a layout's 班 are numbered up to 24
    // The pattern's colours: 0 either, 1 boy, 2 girl; by unit bit.
    struct PatternState {
        std::vector<std::array<int, 2>> breaks; // by unit and way: breaks so far, held seats included
        int least = 0;                          // the sum over units of their fewest breaks
    };
    void buildPattern(const Roster &roster, const SeatLayout &layout, int seatCount, const DrawConditions &conditions);
    PatternState heldPattern() const;
    void addToPattern(PatternState &state, int student, int seat, int sign) const;
    // How many ways of laying the units keep the pattern for these breaks.
    std::int64_t waysKept(const PatternState &state) const;
    struct Partner {
        int student;
        bool near;
        bool together = false; // sits beside the student, not away
    };
    // Under conditions on 班: by 班, the students seated there so far (held
    // ones included): of each gender (0 not set, 1 boy, 2 girl) and spread.
    struct GroupState {
        std::array<std::array<int, 3>, maxGroups> genders{};
        std::array<int, maxGroups> spread{};
        std::array<int, maxGroups> freeLeft{}; // free seats not yet taken
        int spreadLeft = 0;                    // spread students not yet seated
        std::array<int, 3> gendersLeft{};      // students of each gender not yet seated
    };
    void buildGroups(const Roster &roster, const DrawConditions &conditions);
    void addToGroups(GroupState &state, int student, int seat, int sign) const;
    // Whether the 班 as they stand may still end up keeping the conditions;
    // where complete, whether they keep them.
    bool groupsMayKeep(const GroupState &state, bool complete) const;
    // Whether the 班 may take the student no more; whether seating this
    // student there (counted in state) just made it so for the student's kind.
    bool closedTo(const GroupState &state, int student, int group) const;
    bool closesGroup(const GroupState &state, int student, int group) const;
    bool related(int seatA, int seatB, bool near) const;
    bool tryOnce(std::vector<int> &assignment) const;
    template <typename Pick> bool tryWith(std::vector<int> &assignment, Pick pick) const;
    // The steps a search has taken, and where it stops.
    struct Steps {
        long taken = 0;
        long limit = searchBudget;  // where this try stops
        long budget = searchBudget; // where every try stops
        std::uint32_t *own = nullptr; // random orders from this generator, not the program's
    };
    // Settles whether attempt (a search in a fixed or random order, within
    // its steps) finds a seating.
    template <typename Attempt> Verdict searchPatiently(Attempt attempt) const;
    // Searches attempt in random orders, started afresh with twice the
    // steps each time, within the steps' budget.
    template <typename Attempt> Verdict restarting(Attempt attempt, Steps &steps) const;
    // Whether the held seats leave a seating possible at all, before any search.
    bool startsPossible() const;
    // One search from no student seated.
    bool searchAfresh(std::vector<int> &assignment, bool randomOrder, Steps &steps) const;
    // A seating found in random orders (the program's generator), within the steps' budget.
    bool search(std::vector<int> &assignment, Steps &steps) const;
    bool searchFrom(std::vector<int> &assignment, std::vector<Mask> &domains, Mask used, bool randomOrder,
                    Steps &steps, PatternState &pattern, GroupState &groups) const;
    std::vector<int> sample() const;
    std::vector<int> rejectionSample(long tries, bool &found) const;
    std::vector<int> searchSample(long budget) const;
    std::vector<SeatNumber> seatsOf(const std::vector<int> &assignment) const;
    int studentOf(int row) const;

    std::vector<int> rows;
    std::vector<SeatNumber> seats;
    std::vector<int> level;   // 1 to 3: the student's front rows; 4: anywhere
    std::vector<int> backLevel; // 1 to 3: the student's back rows; 4: anywhere
    std::vector<int> backBand;  // by seat: 1 to 3 for the last rows of seats, 4 for the others
    int backEnd[5] = {0, 0, 0, 0, 0}; // seats within the last 1, 2, 3 rows of seats; [4]: all
    // The students with a back seat take one of their rows by construction;
    // otherwise they draw like the others and rejection keeps their rows.
    bool backByConstruction = false;
    std::vector<Mask> domain; // the seats each student may take, pairs with seated students included
    std::vector<std::vector<Partner>> partners;
    std::vector<Mask> nearSeats; // by seat: the seats next to it, desk-mate included
    std::vector<Mask> deskSeat;  // by seat: its desk-mate's seat
    std::vector<int> order;      // students in the order rejection seats them
    // By student: a partner to sit together with who comes earlier in
    // order, where there is one, and whether "together" means near or at
    // one desk.
    std::vector<int> anchor;
    std::vector<char> anchorNear;
    std::vector<int> byBand;     // seats, front rows first
    int bandEnd[5] = {0, 0, 0, 0, 0}; // seats within the first 1, 2, 3 rows of seats; [4]: all

    // The pattern of boys and girls, where there is one.
    bool patternOn = false;
    int allowance = 0;               // places where it may break, the held seats included
    std::vector<char> gender;        // by student: 0 not set, 1 boy, 2 girl
    std::vector<int> unitOf;         // by free seat
    std::vector<std::array<char, 2>> colour; // by free seat and way of its unit
    std::vector<char> ways;          // by unit: which ways may be laid (bit 0, bit 1)
    std::vector<std::array<int, 2>> heldBreaks; // by unit and way: breaks at held seats
    std::vector<Mask> bandOf;        // by student: the seats their rows give them
    std::vector<int> bound;          // by student: the most seats their pick may have to choose among
    std::array<bool, 3> anywhereToo{true, true, true}; // by gender: may sit on the other colour under some way
    std::array<bool, 3> alwaysAnywhere{true, true, true}; // by gender: may do so under every way
    // The gender whose students beyond its seats take seats of the other
    // colour chosen first (0: none), by way the breaks left, and the most
    // ways to choose those seats.
    int extraGender = 0;
    std::array<int, 2> extraLeft{};
    std::int32_t extraChoices = 1;
    PatternShortfall shortfall;

    // Conditions on 班, where some seat is in one.
    bool groupsOn = false;
    int groupTotal = 0;                     // 班 that hold a seat, held or free
    std::vector<int> groupAt;               // by free seat: its 班 (0-based), -1 for none
    std::vector<Mask> groupSeats;           // by 班: its free seats
    std::vector<char> spreadStudent;        // by student
    std::vector<std::vector<int>> apartInGroup; // by student: the students never in its 班
    int spreadLow = 0;                      // spread students every 班 holds at least
    int spreadHigh = 1 << 20;               // and at most
    bool gendersEven = false;
    std::array<int, 3> classGenders{};      // the class's students by gender, held ones included
    int classSize = 0;
    // Whether every free seat is taken by a student, so that each 班 seats a
    // number known before the draw.
    bool seatsFilled = false;
    std::vector<std::array<int, 3>> genderHigh; // by 班 and gender: the most it may seat, where seatsFilled
    GroupState heldInGroups;                // the held students' part
};
