#include "model/ChiSquare.h"
#include "model/ModelFixture.h"

#include "draw/ConditionsInForce.h"
#include "draw/Draw.h"
#include "draw/Random.h"
#include "draw/SeatingPlan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>

namespace {

bool near(Position a, Position b) {
    return std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1 && !(a == b);
}

bool sameDesk(Position a, Position b) {
    return a.row == b.row && a.col / 2 == b.col / 2 && !(a == b);
}

} // namespace

class PlanModel : public ModelTest {
protected:
    // Every position but these holds no seat; the seats numbered again.
    void keepOnly(std::initializer_list<std::pair<int, int>> positions) {
        for (int c = 0; c < layout::columns; ++c)
            for (int r = 0; r < layout::rows; ++r)
                layout.setCell(c, r, noSeatMark());
        for (const auto &[c, r] : positions)
            layout.setCell(c, r, SjisText());
        layout.renumber();
    }
    Position where(int row) const { return layout.position(SeatNumber::parse(students.cell(roster::seatCol, row))); }

    // A whole draw as the window runs it: a tick and an accepted stop per
    // student. Answers false where a stop was not accepted.
    // With tickTries, each tick's rejection may make so many tries, and the
    // draw begins from a seating drawn exactly, as a preparation under
    // tight conditions begins it.
    bool drawAll(Draw &draw, const DrawConditions &conditions, long tickTries = 0) {
        draw.prepare(students, layout.seatCount());
        draw.keep(conditions, layout, layout.seatCount());
        if (tickTries > 0) {
            draw.setTickTries(tickTries);
            if (!draw.seekExactStart(students, 1'000'000))
                return false;
        }
        while (students.isWithoutSeat(draw.turnRow())) {
            draw.start();
            draw.tick(students);
            if (draw.stop(students, layout, true) != Draw::Stop::Accepted)
                return false;
            draw.accept(students);
            draw.passTurn(students);
        }
        return true;
    }
    void emptySeats() {
        for (int r = 1; r < students.rowCount(); ++r)
            students.setSeat(r, SeatNumber());
    }

    // Every seating of the class's seats that keepsAll lists, with how often
    // whole draws under the conditions gave it: drawsPerSeating draws for
    // each, as the window draws them, from this seed. A drawn seating that
    // is not listed, or fewer than 50 listed, fails the test; so do counts
    // that a uniform draw gives once in a thousand times or less.
    using Counts = std::map<std::vector<SeatNumber>, int>;
    Counts drawnUniformly(const DrawConditions &conditions,
                          const std::function<bool(const std::vector<SeatNumber> &)> &keepsAll, int drawsPerSeating,
                          std::uint32_t seed, long tickTries = 0) {
        const int n = students.studentCount();
        Counts count;
        std::vector<SeatNumber> seating;
        for (int s = 1; s <= n; ++s)
            seating.push_back(SeatNumber(s));
        do
            if (keepsAll(seating))
                count[seating] = 0;
        while (std::next_permutation(seating.begin(), seating.end()));
        const int valid = static_cast<int>(count.size());
        EXPECT_GT(valid, 50);

        const int draws = valid * drawsPerSeating;
        rng::seed(seed);
        for (int i = 0; i < draws; ++i) {
            emptySeats();
            Draw draw;
            if (!drawAll(draw, conditions, tickTries)) {
                ADD_FAILURE() << "a stop was not accepted";
                return count;
            }
            std::vector<SeatNumber> got;
            for (int r = 1; r <= n; ++r)
                got.push_back(SeatNumber::parse(students.cell(roster::seatCol, r)));
            auto it = count.find(got);
            if (it == count.end()) {
                ADD_FAILURE() << "a seating that breaks a condition";
                return count;
            }
            ++it->second;
        }
        const double expected = static_cast<double>(draws) / valid;
        double chi = 0;
        for (const auto &[s, times] : count)
            chi += (times - expected) * (times - expected) / expected;
        EXPECT_LT(chi, chiSquareLimit(valid - 1)) << valid << " seatings, " << draws << " draws";
        return count;
    }
};

TEST_F(PlanModel, EveryDrawnSeatingKeepsFrontSeatsPairsApartAndFormerDeskMates) {
    classOf(48);
    DrawConditions c;
    c.front = {{5, 1}, {17, 1}, {30, 2}, {41, 3}};
    c.pairs = {{1, 2, DrawConditions::Apart::Near, false},
               {3, 4, DrawConditions::Apart::Near, false},
               {30, 41, DrawConditions::Apart::Near, false},
               {6, 7, DrawConditions::Apart::DeskMates, true},
               {8, 9, DrawConditions::Apart::DeskMates, true}};
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        rng::seed(seed);
        emptySeats();
        Draw draw;
        ASSERT_TRUE(drawAll(draw, c));
        EXPECT_EQ(where(5).row, 0);
        EXPECT_EQ(where(17).row, 0);
        EXPECT_LE(where(30).row, 1);
        EXPECT_LE(where(41).row, 2);
        for (const DrawConditions::Pair &p : c.pairs) {
            const Position a = where(p.row);
            const Position b = where(p.otherRow);
            EXPECT_FALSE(p.kind == DrawConditions::Apart::Near ? near(a, b) : sameDesk(a, b)) << p.row << "-" << p.otherRow;
        }
    }
}

// Three seats in a row and two students kept apart: a student who took the
// middle seat would leave the other none, so the spin never shows it to them.
TEST_F(PlanModel, TheSpinShowsOnlySeatsThatLeaveEveryLaterStudentASeat) {
    keepOnly({{0, 0}, {1, 0}, {2, 0}});
    classOf(3);
    Draw draw;
    draw.prepare(students, 3);
    EXPECT_EQ(draw.seatsTheSpinMayShow(students), draw.pool()) << "without conditions, the pool";
    DrawConditions c;
    c.pairs = {{1, 2, DrawConditions::Apart::Near, false}};
    draw.keep(c, layout, 3);
    EXPECT_EQ(draw.seatsTheSpinMayShow(students), (std::vector<SeatNumber>{SeatNumber(1), SeatNumber(3)}));
    rng::seed(5);
    for (int i = 0; i < 50; ++i) {
        emptySeats();
        ASSERT_TRUE(drawAll(draw, c));
        EXPECT_EQ(students.cell(roster::seatCol, 3), text("2"));
    }
}

// Seats already written in the roster stay: their neighbours keep the pairs.
TEST_F(PlanModel, AHeldSeatStaysAndKeepsItsPartnerAway) {
    classOf(48, {{1, 9}}); // row 1 holds seat 9, at (1, 0)
    DrawConditions c;
    c.pairs = {{1, 2, DrawConditions::Apart::Near, false}};
    const SeatingPlan plan(students, layout, 48, c);
    EXPECT_EQ(plan.students().front(), 2);
    const std::vector<SeatNumber> allowed = plan.seatsFor(2);
    for (const int forbidden : {1, 2, 10, 17, 18})
        EXPECT_EQ(std::count(allowed.begin(), allowed.end(), SeatNumber(forbidden)), 0) << forbidden;
    EXPECT_EQ(allowed.size(), 47u - 5u);
}

TEST_F(PlanModel, ConditionsThatCannotBeMetAreNamed) {
    using Apart = DrawConditions::Apart;
    const std::vector<std::pair<int, int>> twoDesks{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const struct {
        const char *what;
        std::vector<std::pair<int, int>> seatsAt; // none: the full layout
        int students;
        std::map<int, int> held;
        std::vector<DrawConditions::Front> front;
        std::vector<DrawConditions::Pair> pairs;
        QString conflict;
        bool history;
    } cases[] = {
        {"seven front seats for the six of the first row", {}, 48, {},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, {},
         QStringLiteral("前の席の生徒7人に、前から1行の空席は6席です"), false},
        {"a pair to keep apart with one double desk left", {{0, 0}, {1, 0}}, 2, {}, {},
         {{1, 2, Apart::Near, false}}, QStringLiteral("s1さんとs2さんを離して座らせられません"), false},
        {"a front seat beside a seated partner", twoDesks, 4, {{1, 1}}, {{2, 1}},
         {{1, 2, Apart::Near, false}}, QStringLiteral("s2さんの座れる席がありません"), false},
        {"two desks and three rounds of every pairing", twoDesks, 4, {}, {},
         {{1, 2, Apart::DeskMates, true}, {3, 4, Apart::DeskMates, true}, {1, 3, Apart::DeskMates, true},
          {2, 4, Apart::DeskMates, true}, {1, 4, Apart::DeskMates, true}, {2, 3, Apart::DeskMates, true}},
         QStringLiteral("前に隣同士だった人を離す座り方がありません"), true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.seatsAt.empty()) {
            for (int col = 0; col < layout::columns; ++col)
                for (int row = 0; row < layout::rows; ++row)
                    layout.setCell(col, row, SjisText());
            layout.renumber();
        } else {
            for (int col = 0; col < layout::columns; ++col)
                for (int row = 0; row < layout::rows; ++row)
                    layout.setCell(col, row, noSeatMark());
            for (const auto &[col, row] : k.seatsAt)
                layout.setCell(col, row, SjisText());
            layout.renumber();
        }
        classOf(k.students, k.held);
        DrawConditions c;
        c.front = k.front;
        c.pairs = k.pairs;
        const conditionsinforce::Finding f = conditionsinforce::examine(students, layout, layout.seatCount(), c);
        EXPECT_EQ(f.verdict, SeatingPlan::Verdict::Impossible);
        EXPECT_EQ(f.conflict, k.conflict);
        EXPECT_EQ(f.historyIsTheCause, k.history);
        // Nothing is drawn where nothing can be.
        EXPECT_TRUE(SeatingPlan(students, layout, layout.seatCount(), c).drawSeating().empty());
    }
}

// Conditions so tight that rejection would want millions of tries: twelve
// students on twelve seats, each with one desk-mate left after ten rounds of
// a round robin, and pairs kept apart besides (48 of the 479,001,600
// seatings keep them all). The search draws the seating instead, and it
// keeps every condition; the tally of the effort says which way each draw
// went.
TEST_F(PlanModel, ASeatingTooRareForRejectionIsDrawnByTheSearch) {
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    classOf(12);
    DrawConditions tight;
    // In round r student 12 sits with r + 1, and r + 1 + i with r + 1 - i (mod 11).
    for (int r = 0; r < 10; ++r) {
        tight.pairs.push_back({r + 1, 12, DrawConditions::Apart::DeskMates, true});
        for (int i = 1; i <= 5; ++i)
            tight.pairs.push_back({(r + i) % 11 + 1, (r + 11 - i) % 11 + 1, DrawConditions::Apart::DeskMates, true});
    }
    for (const auto &[a, b] : {std::pair{6, 10}, {3, 9}, {7, 11}, {3, 4}, {2, 8}, {8, 9}, {4, 5}, {1, 2}, {1, 8},
                               {10, 12}, {2, 3}, {5, 7}})
        tight.pairs.push_back({a, b, DrawConditions::Apart::Near, false});

    const struct {
        const char *what;
        DrawConditions conditions;
        std::uint64_t tries;
        std::uint64_t searches;
        double share; // of the ticks that search
    } cases[] = {
        {"no conditions: the first try", {}, 1, 0, 0},
        {"tight: every try, then the search", tight, SeatingPlan::rejectionBudget, 1, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const SeatingPlan plan(students, layout, 12, k.conditions);
        ASSERT_EQ(plan.verdict(), SeatingPlan::Verdict::Possible);
        rng::seed(7);
        const SeatingPlan::Effort before = SeatingPlan::effort();
        EXPECT_TRUE(plan.keeps(plan.drawSeating()));
        EXPECT_EQ(SeatingPlan::effort().tries - before.tries, k.tries);
        EXPECT_EQ(SeatingPlan::effort().searches - before.searches, k.searches);
        // Told before the draw, without a draw of the program's generator.
        const std::uint64_t draws = rng::drawsSinceSeed();
        EXPECT_EQ(plan.searchShare(), k.share);
        EXPECT_EQ(rng::drawsSinceSeed(), draws);
    }
}

// The whole seating a draw produces is uniform over every seating that keeps
// the conditions: on a class small enough to list them all, the frequencies
// of many seeded draws pass a chi-square test. Drawn as the window draws,
// one tick and one stop per student.
TEST_F(PlanModel, WholeSeatingsComeOutUniformly) {
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}});
    classOf(8);
    DrawConditions c;
    c.front = {{1, 1}, {2, 1}, {3, 1}};
    c.pairs = {{1, 2, DrawConditions::Apart::Near, false},
               {4, 5, DrawConditions::Apart::Near, false},
               {3, 4, DrawConditions::Apart::DeskMates, true},
               {5, 6, DrawConditions::Apart::DeskMates, true},
               {7, 8, DrawConditions::Apart::DeskMates, true}};

    // Every valid seating, listed by the plan's own check.
    const SeatingPlan plan(students, layout, 8, c);
    const Counts count =
        drawnUniformly(c, [&](const std::vector<SeatNumber> &s) { return plan.keeps(s); }, 60, 4242);
    const int valid = static_cast<int>(count.size());

    // Seat by seat the choice is not uniform among the allowed seats: the
    // seats that leave more ways for the rest come up more often, which the
    // plain pick would miss. The first student's seats show it.
    std::map<SeatNumber, int> firstSeat;
    for (const auto &[s, n] : count)
        firstSeat[s[0]] += 1;
    int fewest = valid;
    int most = 0;
    for (const auto &[s, n] : firstSeat) {
        fewest = std::min(fewest, n);
        most = std::max(most, n);
    }
    EXPECT_LT(fewest, most) << "the example shows no difference between seats";
}

// Conditions so tight that most ticks find no seating within their tries:
// such a tick shows again the seat of the last seating drawn exactly, and
// the whole seating stays uniform without a single search.
TEST_F(PlanModel, TicksThatFindNoSeatingKeepTheWholeSeatingUniform) {
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}});
    classOf(8);
    DrawConditions c;
    c.front = {{1, 1}, {2, 1}};
    c.pairs = {{1, 2, DrawConditions::Apart::Near, false},
               {3, 4, DrawConditions::Apart::Near, false},
               {5, 6, DrawConditions::Apart::Near, false},
               {7, 8, DrawConditions::Apart::DeskMates, true}};
    const SeatingPlan plan(students, layout, 8, c);
    int misses = 0;
    for (int i = 0; i < 200; ++i)
        misses += !plan.drawSeatingExactly(1);
    ASSERT_GT(misses, 100) << "most ticks of one try would find a seating: the example shows nothing";
    const SeatingPlan::Effort before = SeatingPlan::effort();
    drawnUniformly(c, [&](const std::vector<SeatNumber> &s) { return plan.keeps(s); }, 40, 777, 1);
    EXPECT_EQ(SeatingPlan::effort().searches, before.searches);
}

// Back seats and everyone moving keep the whole seating uniform: where the
// rows asked for from the front and the back share no seat (back students
// then take their rows by construction), and where they do (a room of two
// rows, where rejection keeps the back rows). Every seating is listed with
// the test's own predicate, not the plan's.
TEST_F(PlanModel, BackSeatsAndEveryoneMovingComeOutUniformly) {
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}});
    classOf(8);
    struct Case {
        const char *what;
        int frontRows; // for the student of row 1
    };
    for (const Case &k : {Case{"front and back rows apart", 1}, Case{"front and back rows overlap", 2}}) {
        SCOPED_TRACE(k.what);
        DrawConditions c;
        c.front = {{1, k.frontRows}};
        c.back = {{2, 1}, {3, 1}};
        c.pairs = {{7, 8, DrawConditions::Apart::Near, false}};
        // Everyone leaves the seat of the last change: row r sat at seat r.
        for (int r = 1; r <= 8; ++r)
            c.leave.push_back({r, SeatNumber(r)});

        auto keepsAll = [&](const std::vector<SeatNumber> &s) {
            for (int r = 1; r <= 8; ++r)
                if (s[static_cast<size_t>(r - 1)] == SeatNumber(r))
                    return false;
            const auto at = [&](int row) { return layout.position(s[static_cast<size_t>(row - 1)]); };
            return at(1).row < k.frontRows && at(2).row == 1 && at(3).row == 1 && !near(at(7), at(8));
        };
        drawnUniformly(c, keepsAll, 20, 777);
    }
}

// Too few back seats, and no seating where everyone moves, are named.
TEST_F(PlanModel, BackSeatsAndEveryoneMovingThatCannotBeKeptAreNamed) {
    keepOnly({{0, 0}, {1, 0}, {0, 1}, {1, 1}}); // seats 1 and 3 in front, 2 and 4 behind
    ASSERT_EQ(layout.position(SeatNumber(4)), (Position{1, 1}));
    classOf(4);
    DrawConditions back;
    back.back = {{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(conditionsinforce::examine(students, layout, 4, back).conflict,
              QStringLiteral("後ろの席の生徒3人に、後ろから1行の空席は2席です"));

    // s1 and s2 hold seats 1 and 2; s3 and s4 had seats 3 and 4 last time.
    classOf(4, {{1, 1}, {2, 2}});
    DrawConditions moving;
    moving.leave = {{3, SeatNumber(3)}, {4, SeatNumber(4)}};
    EXPECT_EQ(conditionsinforce::examine(students, layout, 4, moving).verdict, SeatingPlan::Verdict::Possible)
        << "they swap";
    // s4 must sit behind, in seat 4: s3 would stay.
    moving.back = {{4, 1}};
    moving.leave = {{3, SeatNumber(3)}};
    EXPECT_EQ(conditionsinforce::examine(students, layout, 4, moving).conflict,
              QStringLiteral("全員が前回と違う席に移る座り方がありません"));
    moving.leave = {{4, SeatNumber(4)}};
    EXPECT_EQ(conditionsinforce::examine(students, layout, 4, moving).conflict,
              QStringLiteral("s4さんの座れる席がありません"));
}

// Students who sit together keep the whole seating uniform: a pair at one
// double desk, and a chain of three near each other whose first member has
// a front seat, beside a pair kept apart.
TEST_F(PlanModel, StudentsWhoSitTogetherComeOutUniformly) {
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}});
    classOf(8);
    DrawConditions c;
    c.front = {{3, 1}};
    c.together = {{1, 2, true}, {3, 4, false}, {4, 5, false}};
    c.pairs = {{6, 7, DrawConditions::Apart::Near, false}};

    auto keepsAll = [&](const std::vector<SeatNumber> &s) {
        const auto at = [&](int row) { return layout.position(s[static_cast<size_t>(row - 1)]); };
        return sameDesk(at(1), at(2)) && near(at(3), at(4)) && near(at(4), at(5)) && !near(at(6), at(7))
               && at(3).row == 0;
    };
    drawnUniformly(c, keepsAll, 30, 4711);

    // Together and apart at once cannot be kept; a seated partner keeps the other beside.
    emptySeats();
    DrawConditions both;
    both.together = {{1, 2, true}};
    both.pairs = {{1, 2, DrawConditions::Apart::Near, false}};
    conditionsinforce::Finding f = conditionsinforce::examine(students, layout, 8, both);
    EXPECT_EQ(f.verdict, SeatingPlan::Verdict::Impossible);
    EXPECT_EQ(f.conflict, QStringLiteral("s1さんとs2さんは、離す組と近くに座らせる組の両方に入っています"));
    // Former desk-mates cannot share a desk, but may sit near.
    both.pairs = {{2, 1, DrawConditions::Apart::DeskMates, true}};
    f = conditionsinforce::examine(students, layout, 8, both);
    EXPECT_EQ(f.conflict, QStringLiteral("s1さんとs2さんは前に隣同士だったため、同じ机にできません"));
    EXPECT_TRUE(f.historyIsTheCause);
    both.together = {{1, 2, false}};
    EXPECT_EQ(conditionsinforce::examine(students, layout, 8, both).verdict, SeatingPlan::Verdict::Possible);
    students.setSeat(1, SeatNumber(1));
    DrawConditions together;
    together.together = {{1, 2, true}};
    const SeatingPlan held(students, layout, 8, together);
    EXPECT_EQ(held.seatsFor(2), std::vector<SeatNumber>{layout.deskMate(SeatNumber(1))});
}

// Boys and girls: every pattern, with numbers that fit and numbers that do
// not, alone and with other conditions. A seating keeps a pattern where it
// breaks at no more places than the fewest the numbers allow.
TEST_F(PlanModel, PatternsOfBoysAndGirlsComeOutUniformly) {
    using G = DrawConditions::Gender;
    using P = DrawConditions::Pattern;
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}});
    classOf(8);
    // Colours of a seat under one way of laying each pattern: 1 boy, 2 girl.
    const auto breaks = [&](P pattern, const std::vector<G> &genders, const std::vector<SeatNumber> &s,
                            const std::map<std::int32_t, G> &kept) {
        int fewest = 1 << 20;
        for (int way = 0; way < 2; ++way) {
            int count = 0;
            for (size_t k = 0; k < s.size(); ++k) {
                const Position p = layout.position(s[k]);
                const G g = genders[k];
                if (g == G::Unset)
                    continue;
                G seat = G::Unset;
                if (pattern == P::Checker)
                    seat = (p.col + p.row) % 2 == way ? G::Boy : G::Girl;
                else if (pattern == P::Columns)
                    seat = p.col % 2 == way ? G::Boy : G::Girl;
                else if (pattern == P::Kept && kept.count(s[k].value()))
                    seat = kept.at(s[k].value());
                count += seat != G::Unset && seat != g;
            }
            if (pattern == P::DeskPairs) {
                count = 0;
                for (size_t a = 0; a < s.size(); ++a)
                    for (size_t b = a + 1; b < s.size(); ++b)
                        count += genders[a] != G::Unset && genders[a] == genders[b]
                                 && sameDesk(layout.position(s[a]), layout.position(s[b]));
            }
            fewest = std::min(fewest, count);
        }
        return fewest;
    };
    const G B = G::Boy;
    const G W = G::Girl;
    const G U = G::Unset;
    // Beside the pattern, as the case asks: s2 in the front row, s5 and s6
    // apart, s1 and s4 together (at one desk, or near).
    enum Others { Alone, Near, Desk };
    struct Case {
        const char *name;
        P pattern;
        std::vector<G> genders;
        int breaks; // the fewest the numbers allow
        Others others;
    };
    const Case cases[] = {
        {"columns, a boy too many", P::Columns, {B, B, B, B, B, W, W, W}, 1, Desk},
        {"checker, some not set", P::Checker, {B, B, B, B, W, W, W, U}, 0, Near},
        {"checker, a boy too many", P::Checker, {B, B, B, B, B, W, W, W}, 1, Near},
        {"pairs", P::DeskPairs, {B, B, B, B, W, W, W, W}, 0, Near},
        {"pairs, two boys too many", P::DeskPairs, {B, B, B, B, B, W, W, W}, 1, Desk},
        {"columns", P::Columns, {B, W, B, W, B, W, U, U}, 0, Near},
        {"kept", P::Kept, {B, W, B, W, W, B, B, W}, 0, Alone},
    };
    const std::map<std::int32_t, G> kept = {{1, B}, {2, B}, {3, W}, {4, W}, {5, W}, {6, W}, {7, B}};
    std::uint32_t seed = 100;
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        emptySeats();
        DrawConditions c;
        c.pattern = t.pattern;
        for (size_t k = 0; k < t.genders.size(); ++k)
            c.genders.push_back({static_cast<int>(k) + 1, t.genders[k]});
        if (t.pattern == P::Kept)
            c.keptSeats = kept;
        if (t.others != Alone) {
            c.front = {{2, 1}};
            c.pairs = {{5, 6, DrawConditions::Apart::Near, false}};
            c.together = {{1, 4, t.others == Desk}};
        }
        EXPECT_EQ(SeatingPlan(students, layout, 8, c).patternShortfall().breaks, t.breaks);
        auto keepsAll = [&](const std::vector<SeatNumber> &s) {
            const auto at = [&](int row) { return layout.position(s[static_cast<size_t>(row - 1)]); };
            return breaks(t.pattern, t.genders, s, kept) <= t.breaks
                   && (t.others == Alone
                       || (at(2).row == 0 && !near(at(5), at(6))
                           && (t.others == Desk ? sameDesk(at(1), at(4)) : near(at(1), at(4)))));
        };
        drawnUniformly(c, keepsAll, 8, ++seed);
    }
}

// What the teacher is told where the numbers do not fit, and a pattern no
// seating can keep together with the other conditions.
TEST_F(PlanModel, APatternThatCannotHoldEverywhereSaysWhereAndWhy) {
    using G = DrawConditions::Gender;
    using P = DrawConditions::Pattern;
    markNoSeat({{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {4, 6}, {5, 6}});
    classOf(40);
    DrawConditions c;
    for (int r = 1; r <= 40; ++r)
        c.genders.push_back({r, r <= 22 ? G::Boy : G::Girl});
    const std::pair<P, QString> notes[] = {
        {P::Checker, QStringLiteral("男子が2人多いため、2席は男女の並びになりません")},
        {P::Columns, QStringLiteral("男子が2人多いため、2席は男女の並びになりません")},
        {P::DeskPairs, QStringLiteral("男子が2人多いため、2組の机は男女のペアになりません")},
    };
    for (const auto &[pattern, note] : notes) {
        c.pattern = pattern;
        const SeatingPlan plan(students, layout, layout.seatCount(), c);
        EXPECT_EQ(conditionsinforce::patternNote(plan, pattern), note);
        rng::seed(7);
        const std::vector<SeatNumber> seating = plan.drawSeating();
        ASSERT_EQ(seating.size(), 40u);
        EXPECT_TRUE(plan.keeps(seating));
    }
    // Even numbers: no note.
    for (int r = 1; r <= 40; ++r)
        c.genders[static_cast<size_t>(r - 1)].gender = r % 2 ? G::Boy : G::Girl;
    c.pattern = P::Checker;
    EXPECT_EQ(conditionsinforce::patternNote(SeatingPlan(students, layout, layout.seatCount(), c), P::Checker), QString());

    // Two boys who must share a desk under 男女ペア.
    c.pattern = P::DeskPairs;
    c.together = {{1, 3, true}};
    const conditionsinforce::Finding f = conditionsinforce::examine(students, layout, layout.seatCount(), c);
    EXPECT_EQ(f.verdict, SeatingPlan::Verdict::Impossible);
    EXPECT_EQ(f.conflict, QStringLiteral("男女の並びとほかの条件を両方満たす座り方がありません"));
}

// 班: the 班 of each seat by its position, as the layout gives them.
namespace {

std::vector<int> groupsByPosition(const SeatLayout &layout, int seatCount,
                                  const std::function<int(Position)> &groupAt) {
    std::vector<int> out(static_cast<size_t>(seatCount) + 1, 0);
    for (int s = 1; s <= seatCount; ++s)
        out[static_cast<size_t>(s)] = groupAt(layout.position(SeatNumber(s)));
    return out;
}

} // namespace

// Every condition on 班, alone and mixed with the others, on eight seats
// whose every seating can be listed: the 班 are checked here from the
// seats' positions, not by the plan.
TEST_F(PlanModel, ConditionsOnGroupsComeOutUniformly) {
    using G = DrawConditions::Gender;
    using P = DrawConditions::Pattern;
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}});
    classOf(8);
    const G B = G::Boy;
    const G W = G::Girl;
    const G U = G::Unset;
    // Two 班 of four side by side; four of one double desk each; or three,
    // one of them a single seat, with a seat of no 班.
    const auto twoSquares = [](Position p) { return p.col < 2 ? 1 : 2; };
    const auto desks = [](Position p) { return 1 + p.col / 2 + 2 * p.row; };
    const auto threeUneven = [](Position p) {
        if (p.row == 0)
            return p.col < 2 ? 1 : 2;
        return p.col == 0 ? 1 : p.col == 3 ? 0 : 3;
    };
    struct Case {
        const char *name;
        std::function<int(Position)> groups;
        std::vector<int> spread;
        std::vector<G> genders; // where 班 genders are kept
        std::vector<DrawConditions::GroupPair> apart;
        bool others; // s5 in the front row, s6 beside s7, a checkerboard
    };
    const Case cases[] = {
        {"spread, never in one 班 named and from the history", twoSquares, {1, 3, 5, 7}, {},
         {{1, 2, false}, {3, 4, true}, {5, 6, false}, {7, 8, true}}, false},
        {"genders, boys too many and one not set", desks, {1, 2, 6, 7}, {B, B, B, B, B, W, W, U}, {{2, 3, false}},
         false},
        {"uneven 班 and a seat of none", threeUneven, {1, 2, 3}, {B, W, B, W, B, W, B, W},
         {{3, 8, true}, {4, 5, false}}, false},
        {"with the other conditions", twoSquares, {1, 8}, {B, W, B, W, B, W, W, B}, {{2, 3, false}}, true},
    };
    std::uint32_t seed = 300;
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        emptySeats();
        DrawConditions c;
        c.groupOfSeat = groupsByPosition(layout, 8, t.groups);
        c.spread = t.spread;
        c.groupApart = t.apart;
        c.groupGenders = !t.genders.empty();
        for (size_t k = 0; k < t.genders.size(); ++k)
            c.genders.push_back({static_cast<int>(k) + 1, t.genders[k]});
        if (t.others) {
            c.front = {{5, 1}};
            c.together = {{6, 7, false}};
            c.pattern = P::Checker;
        }
        auto keepsAll = [&](const std::vector<SeatNumber> &s) {
            const auto at = [&](int row) { return layout.position(s[static_cast<size_t>(row - 1)]); };
            const auto groupOf = [&](int row) { return t.groups(at(row)); };
            std::map<int, std::array<int, 3>> genders; // by 班: unset, boys, girls
            std::map<int, int> spread;
            for (int g = 1; g <= 3; ++g)
                if (std::any_of(s.begin(), s.end(), [&](SeatNumber n) { return t.groups(layout.position(n)) == g; })) {
                    genders[g] = {};
                    spread[g] = 0;
                }
            for (int row = 1; row <= 8; ++row)
                if (const int g = groupOf(row)) {
                    ++genders[g][t.genders.empty() ? 0 : static_cast<size_t>(t.genders[static_cast<size_t>(row - 1)])];
                    spread[g] += std::count(t.spread.begin(), t.spread.end(), row) > 0;
                }
            // Spread: each 班 holds their number over the 班', rounded down or up.
            const int groups = static_cast<int>(spread.size());
            const int many = static_cast<int>(t.spread.size());
            for (const auto &[g, count] : spread)
                if (count < many / groups || count > (many + groups - 1) / groups)
                    return false;
            // A 班 of n students holds n × boys / class of the boys, rounded down or up; so for girls.
            if (!t.genders.empty())
                for (const auto &[g, count] : genders) {
                    const int n = count[0] + count[1] + count[2];
                    for (size_t gd = 1; gd <= 2; ++gd) {
                        const int inClass =
                            static_cast<int>(std::count(t.genders.begin(), t.genders.end(), static_cast<G>(gd)));
                        if (count[gd] * 8 < n * inClass - 7 || count[gd] * 8 > n * inClass + 7)
                            return false;
                    }
                }
            for (const DrawConditions::GroupPair &p : t.apart)
                if (groupOf(p.row) != 0 && groupOf(p.row) == groupOf(p.otherRow))
                    return false;
            if (t.others) {
                int breaks[2] = {0, 0};
                for (int row = 1; row <= 8; ++row)
                    for (int way = 0; way < 2; ++way)
                        breaks[way] += ((at(row).col + at(row).row) % 2 == way ? B : W) != t.genders[static_cast<size_t>(row - 1)];
                if (at(5).row != 0 || !near(at(6), at(7)) || std::min(breaks[0], breaks[1]) > 0)
                    return false;
            }
            return true;
        };
        drawnUniformly(c, keepsAll, 6, ++seed);
    }
}

// Conditions on 班 that no seating keeps are named; a student seated in a
// 班 keeps those never to share it out of it.
TEST_F(PlanModel, ConditionsOnGroupsThatCannotBeKeptAreNamed) {
    using G = DrawConditions::Gender;
    keepOnly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}});
    classOf(8);
    const std::vector<int> byRow = groupsByPosition(layout, 8, [](Position p) { return p.row + 1; });
    const auto withGroups = [&] {
        DrawConditions c;
        c.groupOfSeat = byRow;
        return c;
    };
    struct Case {
        const char *name;
        std::function<void(DrawConditions &)> set;
        QString conflict;
    };
    const Case cases[] = {
        {"four former 班 mates, two 班",
         [](DrawConditions &c) {
             for (int a = 1; a <= 3; ++a)
                 for (int b = a + 1; b <= 4; ++b)
                     c.groupApart.push_back({a, b, true});
         },
         QStringLiteral("前に同じ班だった人を別の班にする座り方がありません")},
        {"four spread all in the front 班",
         [](DrawConditions &c) {
             c.spread = {1, 2, 3, 4};
             c.front = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
         },
         QStringLiteral("班に分散する生徒を各班に均等に分けられません")},
        {"four boys all in the front 班",
         [](DrawConditions &c) {
             for (int r = 1; r <= 8; ++r)
                 c.genders.push_back({r, r <= 4 ? G::Boy : G::Girl});
             c.groupGenders = true;
             c.front = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
         },
         QStringLiteral("どの班も男女を均等にする座り方がありません")},
        {"three named pairs, two 班",
         [](DrawConditions &c) { c.groupApart = {{1, 2, false}, {2, 3, false}, {1, 3, false}}; },
         QStringLiteral("s1さんとs2さんを別の班にできません")},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        DrawConditions c = withGroups();
        t.set(c);
        const conditionsinforce::Finding f = conditionsinforce::examine(students, layout, 8, c);
        EXPECT_EQ(f.verdict, SeatingPlan::Verdict::Impossible);
        EXPECT_EQ(f.conflict, t.conflict);
    }

    // s1 seated in the front 班: s2 may take only the back row's seats.
    students.setSeat(1, SeatNumber::parse(layout.cell(0, 0)));
    DrawConditions c = withGroups();
    c.groupApart = {{2, 1, false}};
    std::vector<SeatNumber> back;
    for (int col = 0; col < 4; ++col)
        back.push_back(SeatNumber::parse(layout.cell(col, 1)));
    std::sort(back.begin(), back.end());
    EXPECT_EQ(SeatingPlan(students, layout, 8, c).seatsFor(2), back);
}
