#include "model/ModelFixture.h"

#include "audit/Audit.h"
#include "audit/FairnessCheck.h"
#include "conditions/SeatConditions.h"
#include "draw/Random.h"
#include "platform/TextFile.h"
#include "session/ClassSession.h"

#include <QDate>
#include <QTemporaryDir>

#include <cmath>

namespace {

using audit::FairnessCheck;

// A class of twelve on a room of four columns and three rows, in real
// files: the roster and, where a test sets them, its conditions beside it.
class Fairness : public ModelTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (int c = 0; c < layout::columns; ++c)
            for (int r = 0; r < layout::rows; ++r)
                layout.setCell(c, r, c < 4 && r < 3 ? SjisText() : noSeatMark());
        layout.renumber();
        students.makeNew(12);
        for (int row = 1; row <= 12; ++row)
            students.setCell(roster::nameCol, row, SjisText("s" + QByteArray::number(row)));
    }

    QString rosterFile() const { return dir.filePath(QStringLiteral("2年1組.csv")); }

    // s2 in the front row, s3 and s4 apart, six boys and six girls, a boy
    // and a girl at each desk.
    static SeatConditions everyKind() {
        SeatConditions c;
        c.front.push_back({text("2"), text("s2"), 1});
        c.apart.push_back({text("3"), text("s3"), text("4"), text("s4")});
        for (int k = 1; k <= 12; ++k)
            c.genders.push_back({SjisText(QByteArray::number(k)), SjisText("s" + QByteArray::number(k)),
                                 k % 2 ? SeatConditions::Gender::Boy : SeatConditions::Gender::Girl});
        c.pattern = SeatConditions::Pattern::DeskPairs;
        return c;
    }

    // The class opened as the window opens it (not yet prepared), with
    // these conditions beside the roster.
    void open(const SeatConditions &conditions, const Roster &roster) {
        textfile::save(rosterFile(), roster.bytes());
        textfile::save(SeatConditions::pathFor(rosterFile()), conditions.bytes());
        session.withoutJournal();
        for (int c = 0; c < layout::columns; ++c)
            for (int r = 0; r < layout::rows; ++r)
                session.layout().setCell(c, r, layout.cell(c, r));
        session.setRosterFile(rosterFile());
        ASSERT_TRUE(session.openRoster(rosterFile(), roster.bytes()).isEmpty());
    }
    void open(const SeatConditions &conditions) { open(conditions, students); }

    std::unique_ptr<ClassSession> prepared() {
        QString problem;
        std::unique_ptr<ClassSession> copy = audit::preparedCopy(session, problem);
        EXPECT_TRUE(copy) << problem.toStdString();
        return copy;
    }

    static void runToTheEnd(FairnessCheck &check, std::chrono::milliseconds slice = std::chrono::milliseconds(50)) {
        while (!check.finished())
            check.advance(slice);
    }

    QTemporaryDir dir;
    ClassSession session;
};

// Every count of a check, spin's and reference's, seat by seat.
std::vector<int> countsOf(const FairnessCheck &check) {
    std::vector<int> out;
    for (int s = 0; s < check.students().size(); ++s)
        for (int seat = 0; seat < check.seats().size(); ++seat)
            out.insert(out.end(), {check.spinAtSeat(s, seat), check.referenceAtSeat(s, seat)});
    return out;
}

QString passing(int draws) {
    return QStringLiteral("%1回の席替えで、どの生徒がどの行になるかの偏りは、公平なくじで普通に起こる範囲です。")
        .arg(draws);
}

} // namespace

// The p-value against values from tables (and exp(-x/2) for two degrees).
TEST(ChiSquareTail, MatchesTheTables) {
    const struct {
        double statistic;
        int freedom;
        double p;
    } rows[] = {
        {3.841, 1, 0.05},     {6.635, 1, 0.01},      {10.828, 1, 0.001}, {5.0, 2, std::exp(-2.5)},
        {0.5, 2, std::exp(-0.25)}, {29.588, 10, 0.001}, {18.307, 10, 0.05}, {9.342, 10, 0.5},
        {149.449, 100, 0.001}, {99.334, 100, 0.5},   {0, 4, 1},          {7, 0, 1},
    };
    for (const auto &r : rows)
        EXPECT_NEAR(audit::chiSquareTail(r.statistic, r.freedom), r.p, r.p * 2e-3)
            << r.statistic << " with " << r.freedom;
}

// The real draw under front seats, a pair apart and a checkerboard of boys
// and girls passes; its counts are those of whole valid seatings; the
// same seed gives the same counts however the work is sliced, and the
// program's generator is left exactly where it stood.
TEST_F(Fairness, TheRealDrawUnderConditionsPassesAndLeavesTheGeneratorAlone) {
    open(everyKind());
    const auto copy = prepared();
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->draw().conditionsKept(), nullptr);
    EXPECT_EQ(copy->draw().conditionsKept()->pattern, DrawConditions::Pattern::DeskPairs);
    rng::seed(4242);
    rng::randomIndex(10);
    const rng::Snapshot live = rng::snapshot();

    FairnessCheck check(*copy, 1000, 17);
    runToTheEnd(check);
    EXPECT_EQ(rng::snapshot(), live);
    ASSERT_FALSE(check.referenceOutOfReach());
    EXPECT_EQ(check.drawn(), 1000);
    EXPECT_EQ(check.referenceDrawn(), 1000);
    EXPECT_EQ(check.sentence(), passing(1000));
    EXPECT_EQ(check.seatRows(), QStringList({"前から1行目", "前から2行目", "前から3行目"}));
    EXPECT_EQ(check.students().value(1), QStringLiteral("2 s2"));
    for (int s = 0; s < 12; ++s) {
        int spin = 0;
        int reference = 0;
        for (int r = 0; r < 3; ++r) {
            spin += check.spinInRow(s, r);
            reference += check.referenceInRow(s, r);
        }
        EXPECT_EQ(spin, 1000);
        EXPECT_EQ(reference, 1000);
    }
    EXPECT_EQ(check.spinInRow(1, 0), 1000) << "s2 sits in the front row";
    EXPECT_EQ(check.referenceInRow(1, 0), 1000);

    FairnessCheck again(*copy, 1000, 17);
    runToTheEnd(again, std::chrono::milliseconds(0));
    EXPECT_EQ(countsOf(again), countsOf(check));
    FairnessCheck other(*copy, 1000, 18);
    runToTheEnd(other);
    EXPECT_NE(countsOf(other), countsOf(check));
    EXPECT_EQ(rng::snapshot(), live);
    EXPECT_TRUE(session.record().empty()) << "the open session was not prepared";
}

// A draw that gives s1 the front row about twice as often as it should is
// found out, on the same class.
TEST_F(Fairness, ADrawThatFavoursOneStudentFails) {
    open(everyKind());
    const auto copy = prepared();
    ASSERT_TRUE(copy);
    const auto favoursS1 = [](const ClassSession &s) {
        std::optional<std::vector<SjisText>> seating = audit::drawWhole(s);
        const auto front = [&] { return s.layout().position(SeatNumber::parse(seating->at(0))).row == 0; };
        if (seating && !front())
            seating = audit::drawWhole(s);
        return seating;
    };
    FairnessCheck check(*copy, 1000, 17, favoursS1);
    runToTheEnd(check);
    const FairnessCheck::Verdict v = check.verdict();
    ASSERT_TRUE(v.tested);
    EXPECT_LT(v.p, FairnessCheck::significance);
    EXPECT_GT(check.spinInRow(0, 0), check.referenceInRow(0, 0) * 3 / 2);
    EXPECT_EQ(check.sentence(),
              QStringLiteral("1000回の席替えで、公平なくじでは起こりにくい偏りが見つかりました（p < 0.0001）。"));
}

// Without conditions every shuffle is a reference seating, and the plain
// draw passes.
TEST_F(Fairness, ThePlainDrawPasses) {
    open({});
    const auto copy = prepared();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->draw().conditionsKept(), nullptr);
    FairnessCheck check(*copy, 1000, 3);
    runToTheEnd(check);
    EXPECT_EQ(check.sentence(), passing(1000));
    EXPECT_EQ(check.verdict().freedom, 12 * 2);
}

// The plain draw's neighbour rule refuses a former desk-mate at the stop;
// the reference keeps the rule too. Three seats: a double desk in front
// (seats 1 and 3) and seat 2 behind; in the roster order s1 and s3 sat at
// the desk, so one of them sits behind and s2 always in front.
TEST_F(Fairness, TheReferenceKeepsThePlainDrawsNeighbourRule) {
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            layout.setCell(c, r, (c == 0 && r < 2) || (c == 1 && r == 0) ? SjisText() : noSeatMark());
    layout.renumber();
    students.makeNew(3);
    session.setNeighbourRule({true, 1});
    open({});
    const auto copy = prepared();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->draw().conditionsKept(), nullptr);
    FairnessCheck check(*copy, 300, 1);
    runToTheEnd(check);
    EXPECT_EQ(check.referenceDrawn(), 300);
    EXPECT_EQ(check.referenceInRow(1, 0), 300);
    EXPECT_EQ(check.referenceInRow(1, 1), 0);
    EXPECT_GT(check.referenceInRow(0, 1), 0);
    EXPECT_GT(check.referenceInRow(2, 1), 0);
}

// A check stopped halfway keeps what was drawn and judges it; the students
// already holding a seat are not counted.
TEST_F(Fairness, AStoppedCheckJudgesWhatWasDrawn) {
    students.setSeat(5, SeatNumber(1));
    open({});
    const auto copy = prepared();
    ASSERT_TRUE(copy);
    FairnessCheck check(*copy, 100'000, 9);
    check.advance(std::chrono::milliseconds(30));
    ASSERT_FALSE(check.finished());
    ASSERT_GT(check.drawn(), 0);
    EXPECT_LE(check.drawn() - check.referenceDrawn(), 1);
    EXPECT_EQ(check.students().size(), 11);
    EXPECT_FALSE(check.students().contains(QStringLiteral("5 s5")));
    EXPECT_EQ(check.seats().size(), 11);
    EXPECT_FALSE(check.seats().contains(QStringLiteral("1番")));
    EXPECT_EQ(check.sentence(), passing(check.drawn()));
}

// Conditions so tight that shuffles almost never keep them: no verdict,
// the counts all the same.
TEST_F(Fairness, AReferenceOutOfReachGivesTheCountsWithoutAVerdict) {
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            layout.setCell(c, r, r < 4 ? SjisText() : noSeatMark());
    layout.renumber();
    students.makeNew(24);
    SeatConditions c;
    for (int k = 1; k <= 24; ++k) {
        students.setCell(roster::nameCol, k, SjisText("s" + QByteArray::number(k)));
        c.genders.push_back({SjisText(QByteArray::number(k)), SjisText("s" + QByteArray::number(k)),
                             k % 2 ? SeatConditions::Gender::Boy : SeatConditions::Gender::Girl});
    }
    c.pattern = SeatConditions::Pattern::Checker;
    open(c);
    const auto copy = prepared();
    ASSERT_TRUE(copy);
    FairnessCheck check(*copy, 100, 5);
    runToTheEnd(check);
    EXPECT_TRUE(check.referenceOutOfReach());
    EXPECT_EQ(check.drawn(), 100);
    EXPECT_EQ(check.referenceDrawn(), 0);
    EXPECT_FALSE(check.verdict().tested);
    EXPECT_EQ(check.sentence(),
              QStringLiteral("条件がきびしいため、比べるための見本のくじが引けません。回数だけを表示します。"));
}

// A class whose draw cannot be prepared is said so, and the open session
// is left as it was.
TEST_F(Fairness, AClassThatCannotBePreparedIsSaidSo) {
    QString problem;
    EXPECT_FALSE(audit::preparedCopy(session, problem));
    EXPECT_EQ(problem, QStringLiteral("名簿を開いてから確認してください"));

    const struct {
        const char *what;
        std::function<void(Roster &)> change;
        QString problem;
    } cases[] = {
        {"a student too many", [](Roster &r) { r.makeNew(13); },
         QStringLiteral("くじ引きの準備ができないため、確認できません。\n座席の数と人数があいません！")},
        {"everyone seated",
         [](Roster &r) {
             for (int row = 1; row <= 12; ++row)
                 r.setSeat(row, SeatNumber(row));
         },
         QStringLiteral("席の決まっていない生徒がいないため、確認するくじがありません。"
                        "「座席番号をくじ順へ」で席を空けてから確認してください")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Roster changed;
        changed.read(students.bytes());
        c.change(changed);
        open({}, changed);
        const QByteArray before = session.roster().bytes();
        EXPECT_FALSE(audit::preparedCopy(session, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(session.roster().bytes(), before);
        EXPECT_TRUE(session.record().empty());
    }
}
