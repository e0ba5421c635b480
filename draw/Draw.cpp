/*
 * Runs one seat draw over the pool of unheld seats: prepare builds the pool and the turn, keep may
 * add conditions, each spin calls tick many times, stop decides on the number shown, and accept
 * and passTurn write the seat and move the turn on. Under conditions a SeatingPlan supplies whole
 * seatings and is rebuilt whenever the roster or layout revision changes. The seating last shown
 * is carried by roster row, so later ticks can reuse it while it still fits. Without conditions,
 * ticks pick pool entries uniformly from the shared generator.
 */
#include "draw/Draw.h"

#include "draw/NeighbourRule.h"
#include "draw/Random.h"
#include "roster/Roster.h"
#include "seats/SeatLayout.h"

#include <algorithm>
#include <cmath>

// Clears any kept conditions, so keep must follow prepare. Seats count from 1 to seatCount, which
// keeps the pool ascending.
void Draw::prepare(const Roster &roster, int seatCount) {
    planned.reset();
    searchShare = 0;
    conditionsNoteText.clear();
    tickedRevision = ~0ull;
    approximateSeats = 0;
    carried.clear();
    carriedExact = false;
    formerMates.reset();
    free.clear();
    failure = false;
    for (int s = 1; s <= seatCount; ++s)
        if (!roster.holdsSeat(SeatNumber(s)))
            free.push_back(SeatNumber(s));
    turn = roster.nextWithoutSeat(0);
}

void Draw::keep(const DrawConditions &conditions, const SeatLayout &layout, int seatCount) {
    // A revision of ~0 makes plan build the SeatingPlan on first use rather than trust the default
    // one.
    planned.emplace(Planned{conditions, &layout, seatCount, {}, ~0ull});
    tickedRevision = ~0ull;
    carried.clear();
    carriedExact = false;
}

void Draw::carry(const SeatingPlan &now, const std::vector<SeatNumber> &seating, bool exact,
                 unsigned long long revision) {
    carried.clear();
    // Entry k belongs to the plan's k-th student. Keying by roster row lets carriedFits line the
    // seating up again after the plan is rebuilt with another student list.
    for (size_t k = 0; k < seating.size(); ++k)
        carried[now.students()[k]] = seating[k];
    carriedExact = exact && seating.size() == now.students().size();
    carriedRevision = revision;
}

bool Draw::carriedFits(const SeatingPlan &now, unsigned long long revision) {
    if (carried.empty() && !now.students().empty())
        return false;
    // Same revision as the last check: the seating is already known to fit, so the costly keeps
    // check is skipped.
    if (carriedRevision == revision)
        return true;
    // Otherwise the seating is rebuilt in the new plan's student order. A student it holds no seat
    // for makes it unfit.
    std::vector<SeatNumber> seating;
    for (const int row : now.students()) {
        const auto at = carried.find(row);
        if (at == carried.end())
            return false;
        seating.push_back(at->second);
    }
    if (!now.keeps(seating))
        return false;
    carriedRevision = revision;
    return true;
}

bool Draw::seekExactStart(const Roster &roster, long tries) {
    if (!planned)
        return true;
    const SeatingPlan &now = plan(roster);
    const unsigned long long revision = revisionOf(roster);
    // A carried exact seating that still fits is reused, costing no tries and no generator draws.
    if (carriedExact && carriedFits(now, revision))
        return true;
    if (const auto exact = now.drawSeatingExactly(tries)) {
        carry(now, *exact, true, revision);
        return true;
    }
    return false;
}

void Draw::seekSearchedStart(const Roster &roster) {
    if (!planned)
        return;
    const SeatingPlan &now = plan(roster);
    const unsigned long long revision = revisionOf(roster);
    if (!carriedFits(now, revision))
        carry(now, now.searchSeating(), false, revision);
}

unsigned long long Draw::revisionOf(const Roster &roster) const {
    // The roster revision fills the low bits and the layout revision is shifted high, so a change
    // to either one gives plan and carriedFits a new key.
    return roster.cells().revision() ^ (planned->layout->cells().revision() << 32);
}

const SeatingPlan &Draw::plan(const Roster &roster) const {
    const unsigned long long now = revisionOf(roster);
    // Planned's mutable fields let this const method rebuild the plan lazily.
    if (planned->revision != now) {
        planned->plan = SeatingPlan(roster, *planned->layout, planned->seatCount, planned->conditions);
        planned->revision = now;
    }
    return planned->plan;
}

std::vector<SeatNumber> Draw::seatsTheSpinMayShow(const Roster &roster) const {
    if (!planned)
        return free;
    std::vector<SeatNumber> out;
    // seatsFor runs a full allows search per free seat of the plan, so this can be slow. Seats the
    // plan has but the pool lacks are dropped.
    for (const SeatNumber s : plan(roster).seatsFor(turn))
        if (std::find(free.begin(), free.end(), s) != free.end())
            out.push_back(s);
    return out;
}

void Draw::fail(const QString &message) {
    status = message;
    startEnabled = false;
    failure = true;
}

void Draw::showTurn(const Roster &roster) {
    if (free.empty() || !roster.isWithoutSeat(turn)) {
        status = QStringLiteral("座席表が完成しました！");
        startEnabled = false;
        return;
    }
    status = roster.cell(roster::nameCol, turn).toUnicode() + QStringLiteral("さんの番です！");
    startEnabled = true;
}

SeatNumber Draw::tick(const Roster &roster) {
    if (planned) {
        const SeatingPlan &now = plan(roster);
        const unsigned long long revision = revisionOf(roster);
        // Each tick first tries a fresh exact draw within tickTries. A success replaces whatever
        // was carried, so exact ticks keep showing new seats.
        if (const auto exact = now.drawSeatingExactly(tickTries)) {
            carry(now, *exact, true, revision);
        } else if (!(carriedExact && carriedFits(now, revision))) {
            // No exact seating at hand: the search keeps the spin going, a
            // short one each tick; where it finds none the seating at hand
            // stays, and only where none fits does the search go on longer.
            if (std::vector<SeatNumber> found = now.searchSeating(tickSearchSteps); !found.empty())
                carry(now, found, false, revision);
            else if (!carriedFits(now, revision))
                carry(now, now.searchSeating(), false, revision);
        }
        const auto mine = carried.find(turn);
        const SeatNumber seat = mine == carried.end() ? SeatNumber() : mine->second;
        tickSearched = !carriedExact;
        // The seat of a complete seating that keeps every condition: a stop
        // on it, with the roster as it stands, needs no search.
        tickedSeat = seat;
        tickedRevision = revision;
        const auto at = std::find(free.begin(), free.end(), seat);
        // An index of free.size() lies one past the pool: seatOnShow then gives none, and stop
        // answers NotYet.
        index = seat.isNone() || at == free.end() ? static_cast<std::int32_t>(free.size())
                                                  : static_cast<std::int32_t>(at - free.begin());
    } else {
        // With an empty pool, randomIndex still advances the generator and returns 0, which
        // seatOnShow turns into none.
        index = rng::randomIndex(static_cast<std::int32_t>(free.size()));
    }
    onShow = seatOnShow();
    shownSinceStop = true;
    return onShow;
}

SeatNumber Draw::seatOnShow() const {
    return index >= 0 && static_cast<size_t>(index) < free.size() ? free[static_cast<size_t>(index)] : SeatNumber();
}

bool Draw::numberOnShowIsInPool() const {
    // False when the pool was rebuilt after the tick and the index now points at another seat or
    // past the end.
    return !seatOnShow().isNone() && seatOnShow() == onShow;
}

Draw::Stop Draw::stop(const Roster &roster, const SeatLayout &layout, bool neighbourRule) {
    if (!shownSinceStop || !numberOnShowIsInPool())
        return Stop::NotYet;
    // An error after an earlier stop had written its seat kept the turn from
    // moving on: no stop writes over a seat, nor outside the roster.
    if (!roster.isWithoutSeat(turn)) {
        shownSinceStop = false;
        running = false;
        passTurn(roster);
        return Stop::SeatAlreadyHeld;
    }
    // Under conditions the seat must still leave a complete seating: the
    // roster may have been edited since the tick.
    if (planned) {
        // The ticked seat for this very revision came from a seating that keeps every condition,
        // so no search is needed.
        if (onShow == tickedSeat && tickedRevision == revisionOf(roster))
            return Stop::Accepted;
        // After an edit, allows searches for a complete seating with this seat. Finding none gives
        // NotYet and the spin goes on.
        return plan(roster).allows(turn, onShow) ? Stop::Accepted : Stop::NotYet;
    }
    // With one seat left the rule gives way.
    if (neighbourRule && refusedByNeighbourRule(roster, layout) && free.size() >= 2)
        return Stop::Refused;
    return Stop::Accepted;
}

bool Draw::refusedByNeighbourRule(const Roster &roster, const SeatLayout &layout) const {
    if (!formerMates)
        return neighbour::repeatsDeskMate(layout, roster, turn, onShow);
    return neighbour::sitsWithFormerMate(layout, roster, turn, onShow, *formerMates);
}

void Draw::accept(Roster &roster) {
    // Counted before the seat is written, while onShow still matches the tickedSeat of the tick
    // that showed it.
    approximateSeats += seatIsApproximate();
    shownSinceStop = false;
    running = false;
    roster.setSeat(turn, onShow);
    // index is valid here only because stop answered Accepted after checking numberOnShowIsInPool.
    // Erasing keeps the pool ascending.
    free.erase(free.begin() + index);
}

void Draw::passTurn(const Roster &roster) {
    turn = roster.nextWithoutSeat(turn);
}

void Draw::halt() {
    shownSinceStop = false;
    running = false;
}

QString Draw::fairnessText(double share) {
    if (share <= 0)
        return {};
    if (share >= 0.995)
        return QStringLiteral("条件がきびしいため、このくじは完全には公平ではありません（ほぼ毎回、近似の方法で席を選びます）");
    // Rounded to a whole percent with 1 as the floor, so a share of 0.004 reads 1% and 0.25 reads
    // 25%.
    const long percent = std::max(1L, std::lround(share * 100));
    return QStringLiteral("条件がきびしいため、このくじは完全には公平ではありません（回転の約%1%で近似の方法を使います）")
        .arg(percent);
}

QString Draw::slowSpinText() {
    return QStringLiteral("条件がきびしいため、数字がしばらく変わらないことがあります（くじの公平さは変わりません）");
}

QString Draw::approximateText(int seats) {
    if (seats <= 0)
        return {};
    return QStringLiteral("条件がきびしいため、%1人の席は近似の方法で選びました（完全には公平ではありません）").arg(seats);
}

// A notice overrides the status line. The fairness line gives the search share when it is above
// zero, else the count of seats the search chose. Both that line and the note stay blank without
// conditions or after a failed preparation.
DrawScreen Draw::screen() const {
    return {noticeText.isEmpty() ? status : noticeText, onShow.isNone() ? QString() : onShow.text().toUnicode(),
            running ? QStringLiteral("ストップ") : QStringLiteral("スタート"), startEnabled,
            QStringLiteral("乱数の指紋 ") + rng::fingerprint(rng::seedValue()),
            planned && !failure ? (searchShare > 0 ? fairnessText(searchShare) : approximateText(approximateSeats))
                                : QString(),
            planned && !failure ? conditionsNoteText : QString()};
}
