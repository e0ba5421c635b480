#pragma once

#include "platform/SjisText.h"
#include "seats/SeatNumber.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class Roster;
class SeatGroups;
class SeatLayout;

// The seat changes a class has had, one round each, oldest first: by
// attendance number, each student's draw order, seat, desk-mate and 班. It lives
// in one Shift-JIS CSV file beside the roster, named after it, so that it
// opens in a spreadsheet; the roster file itself is not touched.
class ClassHistory {
public:
    struct Seat {
        SjisText attendance;
        SjisText name;
        SjisText order;      // the draw order the change started from
        SeatNumber seat;
        SjisText mate;       // the desk-mate's attendance number; empty where none
        SjisText mateName;
        SjisText group;      // the number of the seat's 班 ("3"); empty where none

        bool operator==(const Seat &) const = default;
    };
    struct Round {
        int number = 0;
        QDate date;
        std::vector<Seat> seats;

        bool operator==(const Round &) const = default;
    };

    // The history file of a roster file: "1年2組.csv" keeps "1年2組_履歴.csv".
    static QString pathFor(const QString &rosterPath);

    // Reads a history file's bytes. Answers nothing, and says why in
    // problem, for text that is no history file (a hand edit gone wrong).
    static std::optional<ClassHistory> parse(const QByteArray &bytes, QString &problem);
    QByteArray bytes() const;

    const std::vector<Round> &rounds() const { return all; }
    bool isEmpty() const { return all.empty(); }
    // Whether some seat of some round was in a 班. Only then does the file
    // have its 班 column: a class that never had 班 keeps the file it had.
    bool hasGroups() const;

    // The seating a finished draw produced, as a round. A draw finished on
    // the day of the last round and from the same draw order redoes it and
    // takes its place; any other is added as the next round (also one that
    // keeps the draw order of the last change, weeks later). Each student
    // keeps the 班 their seat's position is in.
    void record(const Roster &roster, const SeatLayout &layout, const SeatGroups &groups, const QDate &date);
    void removeRound(int number);

    // The pairs of attendance numbers that shared a double desk in the last
    // rounds before the seat change drawn today from the roster (each pair
    // smaller first, by bytes): the round a redo replaces does not count.
    std::set<std::pair<SjisText, SjisText>> deskMates(int lastRounds, const Roster &roster, const QDate &today) const;
    // The same for the pairs that sat in the same 班 in one of those rounds.
    std::set<std::pair<SjisText, SjisText>> groupMates(int lastRounds, const Roster &roster, const QDate &today) const;
    // Each student's seat in the last round before the seat change drawn
    // today from the roster, by attendance number (the round a redo
    // replaces does not count); empty where there is none.
    std::map<SjisText, SeatNumber> lastSeats(const Roster &roster, const QDate &today) const;
    // Whether a draw finished today from the roster would redo the last round.
    bool redoes(const Roster &roster, const QDate &today) const;

private:
    // The indices [first, second) of the last rounds before the seat change
    // drawn today from the roster, a redone round left out.
    std::pair<size_t, size_t> roundsBefore(int count, const Roster &roster, const QDate &today) const;

    std::vector<Round> all;
};
