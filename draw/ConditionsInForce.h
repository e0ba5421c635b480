#pragma once

#include "draw/SeatingPlan.h"
#include "platform/SjisText.h"

#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

class Roster;
class SeatConditions;
class SeatGroups;
class SeatLayout;

// The conditions a draw keeps, worked out from the class's files for the
// roster as it stands.
namespace conditionsinforce {

using AttendancePairs = std::set<std::pair<SjisText, SjisText>>;

// The teacher's conditions whose names match the roster (others wait for
// the teacher to confirm them), as roster rows.
void addConditions(DrawConditions &out, const Roster &roster, const SeatConditions &conditions);
// The students' genders and the pattern of boys and girls; for a pattern
// that keeps the genders of the last change, the seats of its round by
// attendance number (students no longer in the roster count where they
// sat, by the gender the conditions give them).
void addPattern(DrawConditions &out, const Roster &roster, const SeatConditions &conditions,
                const std::map<SjisText, SeatNumber> &lastSeats);
// Where the numbers do not let the pattern hold at every seat, at how many
// it breaks and why, in a sentence; empty where it holds everywhere.
QString patternNote(const SeatingPlan &plan, DrawConditions::Pattern pattern);
// Former desk-mates, never at one double desk again: pairs of attendance
// numbers from the class history; students no longer in the roster drop out.
void addFormerMates(DrawConditions &out, const Roster &roster, const AttendancePairs &mates);
// Every student leaves the seat they had in the last seat change: seats by
// attendance number from the class history; students not in it move freely.
void addLastSeats(DrawConditions &out, const Roster &roster, const std::map<SjisText, SeatNumber> &seats);
// Former desk-mates taken from the roster order, as the neighbour rule
// reads it without a history: the student of row r sat at seat r.
void addRosterOrderMates(DrawConditions &out, const Roster &roster, const SeatLayout &layout);

// The 班 of the layout's seats and the teacher's conditions on them whose
// names match the roster; nothing where the teacher set none or the layout
// has no 班.
void addGroups(DrawConditions &out, const Roster &roster, const SeatConditions &conditions, const SeatLayout &layout,
               const SeatGroups &groups, int seatCount);
// Students who shared a 班 in the rounds of the history looked back on, as
// pairs of attendance numbers, never in one 班 again.
void addFormerGroupMates(DrawConditions &out, const Roster &roster, const AttendancePairs &mates);

// The former desk-mates as pairs of roster rows.
std::vector<std::pair<int, int>> matesByRow(const Roster &roster, const AttendancePairs &mates);

// What a preparation finds: whether a complete seating keeps every
// condition and, where none does, the conflict in a line for the status.
struct Finding {
    SeatingPlan::Verdict verdict = SeatingPlan::Verdict::Possible;
    QString conflict;
    // The former desk-mates alone make it impossible: fewer rounds may do.
    bool historyIsTheCause = false;
};
Finding examine(const Roster &roster, const SeatLayout &layout, int seatCount, const DrawConditions &conditions);

// The conditions as the record of the draw names them.
QString describe(const Roster &roster, const DrawConditions &conditions, int rounds);

} // namespace conditionsinforce
