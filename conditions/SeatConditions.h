#pragma once

#include "platform/SjisText.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class Roster;

// What a class needs beyond chance, kept beside the roster in a Shift-JIS
// CSV file named after it, by attendance number with the name: students who
// sit in the first or the last rows of seats, pairs of students kept apart,
// and whether every student leaves the seat of the last seat change. A
// condition whose name no longer matches the roster's name for its
// attendance number is not applied until the teacher confirms it.
class SeatConditions {
public:
    // A student to sit in the first one, two or three rows of seats nearest
    // the teacher's desk.
    struct Front {
        SjisText attendance;
        SjisText name;
        int rows = 1;

        bool operator==(const Front &) const = default;
    };
    // A student to sit in the last one, two or three rows of seats, those
    // farthest from the teacher's desk.
    struct Back {
        SjisText attendance;
        SjisText name;
        int rows = 1;

        bool operator==(const Back &) const = default;
    };
    // Two students who never sit at one double desk, nor in positions next
    // to each other (sideways, front to back or across a corner).
    struct Apart {
        SjisText attendance;
        SjisText name;
        SjisText otherAttendance;
        SjisText otherName;

        bool operator==(const Apart &) const = default;
    };

    // Two students who sit together: at one double desk, or near each other
    // (sideways, front to back or across a corner), as a supporter beside a
    // student who needs help.
    struct Together {
        SjisText attendance;
        SjisText name;
        SjisText otherAttendance;
        SjisText otherName;
        bool sameDesk = false;

        bool operator==(const Together &) const = default;
    };

    // A student's gender, by attendance number with the name; a student
    // not listed has none set, sits anywhere and never counts against a
    // pattern of boys and girls.
    enum class Gender { Boy, Girl };
    struct Student {
        SjisText attendance;
        SjisText name;
        Gender gender = Gender::Boy;

        bool operator==(const Student &) const = default;
    };
    // How boys and girls sit: as a checkerboard, one boy and one girl at
    // each double desk, columns of boys and of girls, or each seat kept
    // for the gender that sat there in the last seat change.
    enum class Pattern { None, Checker, DeskPairs, Columns, Kept };

    // A student to spread over the 班 (a leader, a candidate for 班長):
    // every 班 holds their number divided by the 班', rounded down or up,
    // so at most one each while they are fewer than the 班 and at least
    // one each once they are as many.
    struct Spread {
        SjisText attendance;
        SjisText name;

        bool operator==(const Spread &) const = default;
    };
    // Two students never in one 班.
    struct GroupApart {
        SjisText attendance;
        SjisText name;
        SjisText otherAttendance;
        SjisText otherName;

        bool operator==(const GroupApart &) const = default;
    };
    // The most rounds of the history that keepGroupsNew may look back on.
    static constexpr int maxGroupRounds = 5;

    // The conditions file of a roster file: "1年2組.csv" keeps "1年2組_条件.csv".
    static QString pathFor(const QString &rosterPath);

    static std::optional<SeatConditions> parse(const QByteArray &bytes, QString &problem);
    QByteArray bytes() const;

    std::vector<Front> front;
    std::vector<Back> back;
    std::vector<Apart> apart;
    std::vector<Together> together;
    // No student draws the seat they had in the last seat change the
    // class history holds.
    bool everyoneMoves = false;
    std::vector<Student> genders;
    Pattern pattern = Pattern::None;
    std::vector<Spread> spread;
    std::vector<GroupApart> groupApart;
    // Boys and girls in every 班 as even as the class's numbers allow.
    bool groupGenders = false;
    // No two students in one 班 again who were in one within the last so
    // many rounds of the class history (0: not kept).
    int groupRounds = 0;

    bool isEmpty() const {
        return front.empty() && back.empty() && apart.empty() && together.empty() && !everyoneMoves
               && genders.empty() && pattern == Pattern::None && !hasGroupConditions();
    }
    bool hasGroupConditions() const {
        return !spread.empty() || !groupApart.empty() || groupGenders || groupRounds > 0;
    }
    // The gender set for a student, by attendance number and name.
    std::optional<Gender> genderOf(const SjisText &attendance, const SjisText &name) const;
    // The pattern's name as the dialog and the record show it.
    static QString patternName(Pattern pattern);

    // The roster row of a student named by attendance number and name: 0
    // where the roster has no such attendance number or another name there.
    static int rowOf(const Roster &roster, const SjisText &attendance, const SjisText &name);
    // The names taken from the roster for every attendance number it holds:
    // what confirming the conditions does.
    void confirmNames(const Roster &roster);
};
