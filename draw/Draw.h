#pragma once

#include "draw/SeatingPlan.h"
#include "seats/SeatNumber.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class Roster;
class SeatLayout;

// What the draw page and the projector show of the draw.
struct DrawScreen {
    QString status;     // the status line
    QString number;     // the big number
    QString button;     // Start or Stop
    bool buttonEnabled; // whether Start can be pressed
    QString fingerprint; // of the generator's seed
    // Where the draw under conditions is not exactly uniform, how much it is
    // not, said before the first Start; empty where it is.
    QString fairness;
    // For the teacher's page alone, never the projector: what the
    // conditions cannot all keep (where a pattern of boys and girls breaks).
    QString conditionsNote;
};

// The seat draw: the pool of free seats, whose turn it is, the spin and the
// decision at each stop. It draws from the program's generator (draw/Random.h)
// and writes a seat into the roster only when a stop is accepted.
//
// Without conditions each tick shows a pool entry chosen uniformly, and the
// neighbour rule may refuse a stop. Under conditions each tick shows the
// seat of the student whose turn it is in a complete seating drawn uniformly
// from all those that keep every condition (SeatingPlan), so that no stop can
// lead where a later student finds no seat; the rule is then one of the
// conditions and refuses nothing.
class Draw {
public:
    enum class Stop {
        NotYet,          // no tick since the last stop, or the number on show is no
                         // longer in the pool: wait for a tick
        SeatAlreadyHeld, // the student already holds a seat: the turn moved on
        Refused,         // the neighbour rule refuses the seat: spin on
        Accepted,        // the seat is the student's: accept() gives it
    };

    // The seats not yet given out, in ascending order.
    const std::vector<SeatNumber> &pool() const { return free; }
    std::int32_t turnRow() const { return turn; }
    std::int32_t spinIndex() const { return index; }
    // A tick has shown a number since the last accepted stop.
    bool spinShown() const { return shownSinceStop; }
    bool spinning() const { return running; }
    // The number the big display shows: the latest tick's, none where the
    // pool was empty, 1 before any spin.
    SeatNumber shown() const { return onShow; }

    // No draw: the pool is empty.
    void clearPool() {
        free.clear();
        failure = false;
    }
    // The pool of the seats of the layout nobody holds, and the turn of the
    // first student without a seat.
    void prepare(const Roster &roster, int seatCount);
    // From now on until the next preparation, the draw keeps these
    // conditions on this layout.
    void keep(const DrawConditions &conditions, const SeatLayout &layout, int seatCount);
    bool underConditions() const { return planned.has_value(); }
    // The conditions kept since the last preparation; none for the plain draw.
    const DrawConditions *conditionsKept() const { return planned ? &planned->conditions : nullptr; }
    // The share of ticks (0 to 1) whose seating the search gives instead of
    // rejection (SeatingPlan::searchShare), for the screen to say.
    void setSearchShare(double share) { searchShare = share; }
    void setConditionsNote(const QString &text) { conditionsNoteText = text; }
    // Whether the seat on show came from a tick whose seating the search
    // gave, not rejection: a seat not drawn exactly uniformly.
    bool seatIsApproximate() const { return planned && tickSearched && onShow == tickedSeat; }
    // A copy of the draw goes on with a copy of the roster: the plan is
    // worked out again for that roster, not taken from the one before, and
    // the copy draws its seatings afresh.
    void forgetPlan() {
        if (planned)
            planned->revision = ~0ull;
        carried.clear();
        carriedExact = false;
    }
    // Under conditions: draws one whole seating exactly, by rejection within
    // so many tries, unless one that still fits the roster is at hand; from
    // it the ticks go on exactly. Answers whether one is at hand.
    bool seekExactStart(const Roster &roster, long tries);
    // Where no exact seating can be had: one the search finds, so that the
    // ticks' short searches have a seating to fall back on.
    void seekSearchedStart(const Roster &roster);
    // How many steps a tick's search may take: a few milliseconds.
    static constexpr long tickSearchSteps = 2'000;
    // How many seatings a tick's rejection may try: a tick's worth of time
    // on the slowest machine a class uses.
    void setTickTries(long tries) { tickTries = tries; }
    // Whether an exactly drawn whole seating that fitted the roster was at
    // hand after the last tick or seekExactStart.
    bool exactAtHand() const { return carriedExact; }
    // What the page says of a draw whose ticks often find no new seating.
    static QString slowSpinText();
    // The former desk-mates, by roster row, that the neighbour rule looks
    // at; until this is set the roster order stands for the previous
    // seating (the student of row r sat at seat r).
    void setFormerMates(std::vector<std::pair<int, int>> mates) { formerMates = std::move(mates); }
    // The former desk-mates as set; none while the roster order stands for them.
    const std::optional<std::vector<std::pair<int, int>>> &formerMatesKept() const { return formerMates; }
    // The one place that answers which free seats the spin may show for the
    // student whose turn it is: the pool, or under conditions the seats that
    // leave a complete seating for everyone after them.
    std::vector<SeatNumber> seatsTheSpinMayShow(const Roster &roster) const;

    // A preparation that failed, with the status line's message.
    void fail(const QString &message);
    // The last preparation failed: there is no draw until the next one.
    bool failed() const { return failure; }
    // Start stays off until the turn is shown.
    void disableStart() { startEnabled = false; }
    // The status line and Start for the turn: whose turn it is, or the
    // finished chart. The draw is finished when no seat is left, and also
    // when every student holds one although a seat text the pool did not
    // recognise (such as "05") left a number in it.
    void showTurn(const Roster &roster);

    // Another class came in: the big number shows 1 again, as at the start,
    // not the last seat of the class before.
    void newClass() { onShow = SeatNumber(1); }

    void start() { running = true; }
    // A word for the status line, shown in place of it until it is taken
    // back with an empty one.
    void notice(const QString &text) { noticeText = text; }
    // One tick of the spin: a seat the spin may show, drawn at random, on show.
    SeatNumber tick(const Roster &roster);
    // Stop: what becomes of the number on show for the student whose turn it is.
    Stop stop(const Roster &roster, const SeatLayout &layout, bool neighbourRule);
    // The seat a stop decides on.
    SeatNumber seatOnShow() const;
    // Gives the seat on show to the student whose turn it is: into the
    // roster, out of the pool. The turn stays until passTurn.
    void accept(Roster &roster);
    void passTurn(const Roster &roster);
    // A spin an error ended: no number counts as shown and Start comes back.
    void halt();

    // The number on show still stands at the spin's index of the pool; a
    // preparation since the last tick may have rebuilt the pool.
    bool numberOnShowIsInPool() const;

    DrawScreen screen() const;
    // What the screen says of a draw whose ticks search this share of the time.
    static QString fairnessText(double share);
    // What the screen says where ticks of a draw that was to be exact had
    // to search after all, for so many of the seats given.
    static QString approximateText(int seats);

private:
    // The plan for the roster as it now stands, worked out again after any
    // change of it (a stop, an edit).
    const SeatingPlan &plan(const Roster &roster) const;
    unsigned long long revisionOf(const Roster &roster) const;
    bool refusedByNeighbourRule(const Roster &roster, const SeatLayout &layout) const;
    void carry(const SeatingPlan &now, const std::vector<SeatNumber> &seating, bool exact, unsigned long long revision);
    bool carriedFits(const SeatingPlan &now, unsigned long long revision);

    struct Planned {
        DrawConditions conditions;
        const SeatLayout *layout;
        int seatCount;
        mutable SeatingPlan plan;
        mutable unsigned long long revision;
    };
    std::optional<Planned> planned;
    std::optional<std::vector<std::pair<int, int>>> formerMates;

    std::vector<SeatNumber> free;
    std::int32_t turn = 0;
    std::int32_t index = 0;
    bool shownSinceStop = false;
    bool running = false;
    SeatNumber onShow{1};
    QString status;
    QString noticeText;
    bool startEnabled = false;
    bool failure = false;
    double searchShare = 0;
    QString conditionsNoteText;
    // The seat the last tick under conditions drew, and the roster and
    // layout it was drawn for.
    SeatNumber tickedSeat;
    unsigned long long tickedRevision = ~0ull;
    bool tickSearched = false;
    int approximateSeats = 0; // seats given this draw that the search chose
    // The whole seating the last tick showed a seat of, by roster row;
    // whether rejection drew it; the roster and layout it is known to fit.
    std::map<int, SeatNumber> carried;
    long tickTries = SeatingPlan::rejectionBudget;
    bool carriedExact = false;
    unsigned long long carriedRevision = ~0ull;
};
