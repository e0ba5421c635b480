/*
 * Tests the class history and seat-conditions files. They check how rounds of a draw are recorded
 * and when a record redoes a round instead of adding one, and that files are written and read back
 * byte for byte. They also cover the optional 班 column, group mates over recent rounds, refusal of
 * malformed files naming the failing line, and conditions matched by attendance number and name.
 * Each test builds a class on the fixture's layout with classOf, fills the objects, then checks
 * rounds(), bytes() and parse() against each other.
 */
#include "model/ModelFixture.h"

#include "conditions/SeatConditions.h"
#include "history/ClassHistory.h"
#include "seats/SeatGroups.h"

#include <functional>

// A class on the full layout, its 班 none until a test sets some.
class ClassFilesModel : public ModelTest {
protected:
    // Bound to the fixture's layout; set gives a cell, as {column, row}, a 班 number, and tests
    // that set none record rounds without groups.
    SeatGroups groups{layout};
};

namespace {

// Builds file bytes as the writer produces them: each text goes through SjisText::lit and ends in
// CRLF, including the last, so lines({"a", "b"}) gives "a\r\nb\r\n".
QByteArray lines(std::initializer_list<const char *> texts) {
    QByteArray out;
    for (const char *t : texts)
        out += SjisText::lit(t).bytes() + "\r\n";
    return out;
}

} // namespace

TEST_F(ClassFilesModel, TheHistoryAddsANewChangeAndReplacesARedoneOne) {
    classOf(4, {{1, 1}, {2, 9}, {3, 2}, {4, 10}}); // 1 and 2 share a desk, and 3 and 4
    ClassHistory history;
    // The first record on an empty history makes round 1; seats[0] is student 1, whose mate is s2
    // because seats 1 and 9 form a desk.
    history.record(students, layout, groups, QDate(2026, 4, 8));
    ASSERT_EQ(history.rounds().size(), 1u);
    EXPECT_EQ(history.rounds()[0].number, 1);
    EXPECT_EQ(history.rounds()[0].seats[0].mateName, text("s2"));
    // Same day and same draw order means a draw would redo round 1, so there is no earlier round
    // to avoid; a month later round 1 counts and gives the pairs (1,2) and (3,4).
    EXPECT_EQ(history.deskMates(1, students, QDate(2026, 4, 8)).size(), 0u)
        << "drawn again the same day from the same order, the change redoes its round";
    EXPECT_EQ(history.deskMates(1, students, QDate(2026, 5, 8)).size(), 2u)
        << "weeks later the same order starts the next change";

    // Drawn again the same day from the same order: the same round, with the new seats.
    students.setSeat(2, SeatNumber(3));
    // With student 2 moved to seat 3, this record replaces round 1 instead of adding one, and
    // student 1 is left with no mate.
    history.record(students, layout, groups, QDate(2026, 4, 8));
    ASSERT_EQ(history.rounds().size(), 1u);
    EXPECT_TRUE(history.rounds()[0].seats[0].mate.isEmpty());

    // The next change, from another order, even on the same day.
    for (int r = 1; r <= 4; ++r)
        students.setCell(roster::orderCol, r, SjisText(QByteArray::number(5 - r)));
    // The reversed order (4, 3, 2, 1) marks a new change even on the same day, so round 1 as
    // redone counts: only 3 and 4 still share a desk.
    EXPECT_EQ(history.deskMates(1, students, QDate(2026, 4, 8)),
              (std::set<std::pair<SjisText, SjisText>>{{text("3"), text("4")}}));
    history.record(students, layout, groups, QDate(2026, 4, 8));
    EXPECT_EQ(history.rounds().size(), 2u);
    // Round numbers count up from the last one recorded.
    EXPECT_EQ(history.rounds()[1].number, 2);
    // And one weeks later from that same order.
    history.record(students, layout, groups, QDate(2026, 5, 20));
    // A later date with an unchanged order still starts a new change, so a third round.
    EXPECT_EQ(history.rounds().size(), 3u);

    // Written and read back, it is the same; a round deleted is gone.
    QString problem;
    // Parsing the written bytes and writing them again must give the same bytes, which proves
    // every field survives the round trip.
    const std::optional<ClassHistory> read = ClassHistory::parse(history.bytes(), problem);
    ASSERT_TRUE(read) << problem.toStdString();
    EXPECT_EQ(read->bytes(), history.bytes());
    // The argument is a round number, not an index: removing round 1 leaves rounds 2 and 3, which
    // keep their numbers.
    history.removeRound(1);
    ASSERT_EQ(history.rounds().size(), 2u);
    EXPECT_EQ(history.rounds()[0].number, 2);
}

TEST_F(ClassFilesModel, AStudentWithoutAttendanceNumberStaysOutOfTheHistoryWhichReadsBack) {
    classOf(4, {{1, 1}, {2, 9}, {3, 2}, {4, 10}}); // 1 and 2 share a desk, and 3 and 4
    // Clearing row 2's attendance number leaves that student out of the round, and student 1 then
    // has neither mate number nor mate name.
    students.setCell(roster::attendanceCol, 2, SjisText());
    ClassHistory history;
    history.record(students, layout, groups, QDate(2026, 4, 8));
    ASSERT_EQ(history.rounds().size(), 1u);
    const std::vector<ClassHistory::Seat> &seats = history.rounds()[0].seats;
    // Three seats, not four, because the student without a number is skipped.
    ASSERT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats[0].attendance, text("1"));
    EXPECT_TRUE(seats[0].mate.isEmpty() && seats[0].mateName.isEmpty());
    EXPECT_EQ(seats[1].attendance, text("3"));
    EXPECT_EQ(seats[1].mate, text("4"));

    QString problem;
    const std::optional<ClassHistory> read = ClassHistory::parse(history.bytes(), problem);
    ASSERT_TRUE(read) << problem.toStdString();
    // Rounds are compared field by field, so the missing student stays missing after reading back.
    EXPECT_EQ(read->rounds(), history.rounds());
}

// Seats 1 and 9 (the front double desk of columns 0 and 1) are 班 1, seats 2
// and 10 behind them 班 2; seat 17 (column 2) is in none.
TEST_F(ClassFilesModel, EachStudentsGroupIsWrittenInALastColumnOnceAnyRoundHadGroups) {
    groups.set({0, 0}, 1);
    groups.set({1, 0}, 1);
    groups.set({0, 1}, 2);
    groups.set({1, 1}, 2);
    classOf(4, {{1, 1}, {2, 9}, {3, 2}, {4, 17}});
    // A name holding a comma must be written quoted, as the expected lines show.
    students.setCell(roster::nameCol, 4, text("木村, 一"));
    ClassHistory history;
    history.record(students, layout, groups, QDate(2026, 4, 8));
    // The next change without 班: its lines keep the column, empty.
    groups.clear();
    for (int r = 1; r <= 4; ++r)
        students.setCell(roster::orderCol, r, SjisText(QByteArray::number(5 - r)));
    history.record(students, layout, groups, QDate(2026, 5, 8));

    // Columns are round, date, attendance, name, draw order, seat, mate's attendance, mate's name,
    // 班. Student 4 at seat 17 has no desk mate and no 班, so three empty fields end that line.
    // Round 2 reverses the order to 4, 3, 2, 1 and, recorded without groups, leaves the last field
    // empty.
    const QByteArray expected = lines({"回,日付,出席番号,氏名,くじ順,座席番号,隣の出席番号,隣の氏名,班",
                                       "1,2026-04-08,1,s1,1,1,2,s2,1", "1,2026-04-08,2,s2,2,9,1,s1,1",
                                       "1,2026-04-08,3,s3,3,2,,,2", "1,2026-04-08,4,\"木村, 一\",4,17,,,",
                                       "2,2026-05-08,1,s1,4,1,2,s2,", "2,2026-05-08,2,s2,3,9,1,s1,",
                                       "2,2026-05-08,3,s3,2,2,,,", "2,2026-05-08,4,\"木村, 一\",1,17,,,"});
    EXPECT_EQ(history.bytes(), expected);
    QString problem;
    const std::optional<ClassHistory> read = ClassHistory::parse(expected, problem);
    ASSERT_TRUE(read) << problem.toStdString();
    // Reading the file gives the same rounds, 班 included, and writing them again gives the same
    // bytes.
    EXPECT_EQ(read->rounds(), history.rounds());
    EXPECT_EQ(read->bytes(), expected);
}

// Files as they were before the 班 (and as a class without 班 still has
// them) read as they did and are written back byte for byte.
TEST_F(ClassFilesModel, AHistoryWithoutGroupsReadsAndWritesAsItDid) {
    // Eight-column files, one with rounds and one with only its header, as the writer produced
    // them when no round had 班.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"eight columns",
         lines({"回,日付,出席番号,氏名,くじ順,座席番号,隣の出席番号,隣の氏名", "1,2025-04-08,1,s1,2,1,2,s2",
                "1,2025-04-08,2,\"木村, 一\",1,9,1,s1", "2,2025-05-08,1,s1,1,3,,"})},
        {"no rounds", lines({"回,日付,出席番号,氏名,くじ順,座席番号,隣の出席番号,隣の氏名"})},
    };
    for (const auto &c : cases) {
        QString problem;
        const std::optional<ClassHistory> read = ClassHistory::parse(c.bytes, problem);
        ASSERT_TRUE(read) << c.what << ": " << problem.toStdString();
        // Neither file has a 班 column, so the history reports no groups.
        EXPECT_FALSE(read->hasGroups()) << c.what;
        // Byte-for-byte equality shows the writer leaves out the ninth column when no round had
        // groups.
        EXPECT_EQ(read->bytes(), c.bytes) << c.what;
    }

    // A column a spreadsheet added after the desk-mate's name is no 班.
    QString problem;
    // The ninth header here is not the 班 header, so its values are not read as groups.
    const std::optional<ClassHistory> added = ClassHistory::parse(
        lines({"回,日付,出席番号,氏名,くじ順,座席番号,隣の出席番号,隣の氏名,メモ", "1,2025-04-08,1,s1,1,1,,,3"}),
        problem);
    ASSERT_TRUE(added) << problem.toStdString();
    EXPECT_FALSE(added->hasGroups());
}

// Round 1: 班 1 holds 1 and 2, 班 2 holds 3 and 10. Round 2 (another draw
// order): 班 1 holds 1 and 3, 班 2 holds 2 alone, 10 is in none. A draw
// today from round 2's order on its day redoes it.
TEST_F(ClassFilesModel, GroupMatesAreThePairsOfTheLastRoundsBeforeTheDraw) {
    groups.set({0, 0}, 1);
    groups.set({1, 0}, 1);
    groups.set({0, 1}, 2);
    groups.set({1, 1}, 2);
    classOf(4, {{1, 1}, {2, 9}, {3, 2}, {4, 10}});
    // Student 4's attendance becomes "10", so pairs name it by that text and sort it before "3".
    students.setCell(roster::attendanceCol, 4, text("10"));
    ClassHistory history;
    history.record(students, layout, groups, QDate(2026, 4, 8));
    for (int r = 1; r <= 4; ++r)
        students.setCell(roster::orderCol, r, SjisText(QByteArray::number(5 - r)));
    // Round 2 seats rows 1 to 4 at seats 1, 2, 9 and 17, putting 1 and 3 in 班 1, 2 alone in 班 2,
    // and 4 in none.
    for (const auto &[row, seat] : {std::pair{1, 1}, {2, 2}, {3, 9}, {4, 17}})
        students.setSeat(row, SeatNumber(seat));
    history.record(students, layout, groups, QDate(2026, 5, 8));
    // Two rounds, since the second record came from another order on another day.
    ASSERT_EQ(history.rounds().size(), 2u);

    using Pairs = std::set<std::pair<SjisText, SjisText>>;
    const Pairs first{{text("1"), text("2")}, {text("10"), text("3")}}; // "10" before "3" by bytes
    const Pairs second{{text("1"), text("3")}};
    Pairs both = first;
    both.insert(second.begin(), second.end());
    // groupMates takes how many of the latest rounds to look back on. A today equal to round 2's
    // date, with round 2's order, is a redo of round 2, so round 2 is left out and looking back
    // starts at round 1. Asking for two rounds then yields only round 1.
    const struct {
        const char *what;
        QDate today;
        int rounds;
        Pairs expected;
    } cases[] = {
        {"the last round", QDate(2026, 6, 1), 1, second},
        {"the last two rounds", QDate(2026, 6, 1), 2, both},
        {"no rounds", QDate(2026, 6, 1), 0, {}},
        {"a redo: the round before it", QDate(2026, 5, 8), 1, first},
        {"a redo: no round before that", QDate(2026, 5, 8), 2, first},
    };
    for (const auto &c : cases)
        EXPECT_EQ(history.groupMates(c.rounds, students, c.today), c.expected) << c.what;
}

TEST_F(ClassFilesModel, FilesEditedIntoNonsenseAreRefusedWithTheirLine) {
    const struct {
        const char *what;
        QByteArray bytes;
        bool history;
        QString problem;
    } cases[] = {
        {"a history without its header", lines({"1,2026-04-08,1,s1,1,1,,"}), true,
         QStringLiteral("席替えの履歴の見出しがありません")},
        {"a history seat that is no seat",
         lines({"回,日付,出席番号,氏名,くじ順,座席番号,隣の出席番号,隣の氏名", "1,2026-04-08,1,s1,1,49,,"}), true,
         QStringLiteral("席替えの履歴の 2 行目が読めません")},
        {"a history date that is no date",
         lines({"回,日付,出席番号,氏名,くじ順,座席番号,隣の出席番号,隣の氏名", "1,4月8日,1,s1,1,3,,"}), true,
         QStringLiteral("席替えの履歴の 2 行目が読めません")},
        {"conditions without their header", lines({"前の席,1,s1,,,1"}), false,
         QStringLiteral("座席の条件の見出しがありません")},
        {"a front seat of four rows",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "前の席,1,s1,,,4"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"a back seat of no rows",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "後ろの席,1,s1,,,0"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"a student kept apart from themselves",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "離す,1,s1,1,s1,"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"a condition of an unknown kind",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "隣にする,1,s1,2,s2,"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"a student spread over the 班 without attendance number",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "班に分散,,s1,,,"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"a student kept from a 班 with nobody",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "別の班,1,s1,,,"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"a student kept from their own 班",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "班に分散,1,s1,,,", "別の班,2,s2,2,s2,"}), false,
         QStringLiteral("座席の条件の 3 行目が読めません")},
        {"班 kept new for no rounds",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "班の重複なし,,,,,0"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"班 kept new for more rounds than may be looked back on",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "班の重複なし,,,,,6"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"班 kept new for rounds in words",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "班の重複なし,,,,,三"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
        {"班 kept new for rounds not given",
         lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "班の重複なし,,,,,"}), false,
         QStringLiteral("座席の条件の 2 行目が読めません")},
    };
    for (const auto &c : cases) {
        QString problem;
        // Only the chosen parser runs, and it must leave its message in problem.
        const bool read = c.history ? ClassHistory::parse(c.bytes, problem).has_value()
                                    : SeatConditions::parse(c.bytes, problem).has_value();
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST_F(ClassFilesModel, ConditionsApplyToTheNamesTheyWereSetForUntilConfirmed) {
    // A class of three: students 1 to 3, named s1 to s3.
    classOf(3);
    QString problem;
    std::optional<SeatConditions> c = SeatConditions::parse(
        lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "前の席,1,s1,,,2", "前の席,2,別の人,,,1",
               "離す,1,s1,3,s3,", "離す,3,s3,9,s9,"}),
        problem);
    ASSERT_TRUE(c) << problem.toStdString();
    // rowOf finds the roster row matching both number and name, and gives 0 when the name differs
    // or the number is absent.
    EXPECT_EQ(SeatConditions::rowOf(students, text("1"), text("s1")), 1);
    EXPECT_EQ(SeatConditions::rowOf(students, text("2"), text("別の人")), 0) << "a new name for 2";
    EXPECT_EQ(SeatConditions::rowOf(students, text("9"), text("s9")), 0) << "no student 9";
    // confirmNames takes the roster's name for each number that is in the roster; number 9 is not,
    // so its name stays as the file had it.
    c->confirmNames(students);
    EXPECT_EQ(c->front[1].name, text("s2"));
    EXPECT_EQ(SeatConditions::rowOf(students, c->front[1].attendance, c->front[1].name), 2);
    EXPECT_EQ(c->apart[1].otherName, text("s9")) << "student 9 stays as the file named them";
    QString again;
    // A file written after confirming reads back to the same bytes.
    EXPECT_EQ(SeatConditions::parse(c->bytes(), again)->bytes(), c->bytes());
}

// Back seats, students together and everyone moving are lines of the same file; a file written
// reads back as it was, and the writer writes what it read byte for byte.
TEST_F(ClassFilesModel, BackSeatsAndEveryoneMovingAreKeptInTheConditionsFile) {
    classOf(3);
    const QByteArray file = lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "前の席,1,s1,,,2",
                                   "後ろの席,2,s2,,,3", "離す,1,s1,3,s3,", "同じ机にする,1,s1,2,s2,",
                                   "近くにする,2,s2,3,s3,", "全員が席を移動,,,,,"});
    QString problem;
    std::optional<SeatConditions> c = SeatConditions::parse(file, problem);
    ASSERT_TRUE(c) << problem.toStdString();
    EXPECT_EQ(c->back, (std::vector<SeatConditions::Back>{{text("2"), text("s2"), 3}}));
    EXPECT_TRUE(c->everyoneMoves);
    // The last field tells the two kinds apart: true for a 同じ机にする line, false for 近くにする.
    EXPECT_EQ(c->together, (std::vector<SeatConditions::Together>{{text("1"), text("s1"), text("2"), text("s2"), true},
                                                                   {text("2"), text("s2"), text("3"), text("s3"), false}}));
    EXPECT_EQ(c->bytes(), file);

    // A conditions object holding only everyoneMoves is not empty, and its file reads back with
    // that flag and no seat lists.
    SeatConditions moving;
    moving.everyoneMoves = true;
    EXPECT_FALSE(moving.isEmpty());
    const std::optional<SeatConditions> again = SeatConditions::parse(moving.bytes(), problem);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->everyoneMoves);
    EXPECT_TRUE(again->back.empty() && again->front.empty() && again->apart.empty());
}

// The conditions on the 班 are lines of the same file, after the others;
// each alone is a condition, and the file reads back byte for byte.
TEST_F(ClassFilesModel, ConditionsOnTheGroupsAreKeptInTheConditionsFile) {
    // The 班 lines come after the others, and 5 is the largest round count accepted, equal to
    // maxGroupRounds.
    const QByteArray file = lines({"条件,出席番号,氏名,相手の出席番号,相手の氏名,列数", "前の席,1,s1,,,1",
                                   "班に分散,3,s3,,,", "班に分散,1,s1,,,", "別の班,1,s1,2,s2,", "別の班,4,s4,3,旧姓,",
                                   "班の男女を均等,,,,,", "班の重複なし,,,,,5"});
    QString problem;
    const std::optional<SeatConditions> c = SeatConditions::parse(file, problem);
    ASSERT_TRUE(c) << problem.toStdString();
    EXPECT_EQ(c->spread, (std::vector<SeatConditions::Spread>{{text("3"), text("s3")}, {text("1"), text("s1")}}));
    EXPECT_EQ(c->groupApart, (std::vector<SeatConditions::GroupApart>{{text("1"), text("s1"), text("2"), text("s2")},
                                                                      {text("4"), text("s4"), text("3"), text("旧姓")}}));
    EXPECT_TRUE(c->groupGenders);
    EXPECT_EQ(c->groupRounds, SeatConditions::maxGroupRounds);
    EXPECT_EQ(c->bytes(), file);

    // Each setter turns on exactly one 班 condition, to show that any one alone makes a non-empty
    // file.
    const std::pair<const char *, std::function<void(SeatConditions &)>> alone[] = {
        {"spread", [](SeatConditions &g) { g.spread.push_back({text("1"), text("s1")}); }},
        {"groupApart",
         [](SeatConditions &g) { g.groupApart.push_back({text("1"), text("s1"), text("2"), text("s2")}); }},
        {"groupGenders", [](SeatConditions &g) { g.groupGenders = true; }},
        {"groupRounds", [](SeatConditions &g) { g.groupRounds = 1; }},
    };
    // Each case starts from empty conditions, so only its own setter decides hasGroupConditions
    // before and after reading back.
    for (const auto &[what, set] : alone) {
        SeatConditions g;
        set(g);
        EXPECT_TRUE(g.hasGroupConditions() && !g.isEmpty()) << what;
        const std::optional<SeatConditions> again = SeatConditions::parse(g.bytes(), problem);
        ASSERT_TRUE(again) << what;
        EXPECT_EQ(again->bytes(), g.bytes()) << what;
        EXPECT_TRUE(again->hasGroupConditions()) << what;
    }
}
