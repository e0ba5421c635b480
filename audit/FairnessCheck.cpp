/*
 * Checks whether the spin draw seats students fairly by drawing many seatings two ways and
 * comparing them. preparedCopy builds a prepared session apart from the open one. FairnessCheck
 * then alternates, in time slices from advance, between whole seatings from the spin sampler and a
 * reference made by shuffling the free seats and counting only the shuffles the seating plan
 * keeps. Each side runs on its own saved generator state, swapped in and out around every draw, so
 * the program's generator is put back where it stood. Counts are kept per student and free seat;
 * verdict pools them into layout rows and tests the two samples with chi-square, whose tail
 * chiSquareTail computes from the incomplete gamma function.
 */
#include "audit/FairnessCheck.h"

#include "audit/Audit.h"
#include "draw/ConditionsInForce.h"
#include "draw/Random.h"
#include "draw/SeatingPlan.h"
#include "roster/Roster.h"
#include "seats/SeatLayout.h"
#include "session/ClassSession.h"

#include <QDate>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>

namespace audit {

namespace {

// The regularized lower incomplete gamma function P(a, x) as its series,
// which converges quickly for x below a + 1.
double lowerGammaSeries(double a, double x) {
    // The series sums x^n / (a (a+1) … (a+n)): each term is the one before times x / (a + n), and
    // the loop stops once a term no longer changes the sum at double precision.
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < 10'000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * 1e-16)
            break;
    }
    // Multiplying by e^-x x^a / Γ(a), worked out in logarithms so that large a or x do not
    // overflow, turns the sum into P(a, x).
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The regularized upper incomplete gamma function Q(a, x) as its continued
// fraction (evaluated by the modified Lentz method), for x above a + 1.
double upperGammaFraction(double a, double x) {
    // tiny replaces a denominator that comes out as zero, so no Lentz step divides by zero.
    constexpr double tiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
    double b = x + 1 - a;
    double c = 1 / tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 10'000; ++i) {
        // The i-th numerator of the fraction is -i (i - a), and the denominators grow by 2 from x
        // + 1 - a.
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        // The loop stops once a further step changes the product h by less than double precision.
        if (std::abs(step - 1) < 1e-16)
            break;
    }
    // The same factor e^-x x^a / Γ(a) as in the series turns the fraction into Q(a, x).
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// Runs work with the check's own generator in the program's generator's
// place, then puts the program's back exactly as it stood; the check's
// generator keeps where it got to for the next slice.
template <typename Work> void withGenerator(rng::Snapshot &own, Work work) {
    // The program's state is saved before own is put in. The guard saves own's progress and
    // restores the program's state even when work throws.
    const rng::Snapshot live = rng::snapshot();
    rng::put(own);
    const auto back = qScopeGuard([&] {
        own = rng::snapshot();
        rng::put(live);
    });
    work();
}

// The reference's generator: seeded from the check's seed, but away from
// the spin's sequence.
std::uint32_t referenceSeed(std::uint32_t seed) {
    // The seed is offset and its bits are mixed by multiply and shift steps before it seeds the
    // reference.
    std::uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// Gives the state the generator has just after seeding with seed, and puts the live state back.
rng::Snapshot seededWith(std::uint32_t seed) {
    const rng::Snapshot live = rng::snapshot();
    rng::seed(seed);
    const rng::Snapshot seeded = rng::snapshot();
    rng::put(live);
    return seeded;
}

} // namespace

double chiSquareTail(double statistic, int freedom) {
    // A statistic of zero or less, or NaN (which fails the comparison), or no degrees of freedom,
    // gives a tail of 1.
    if (freedom <= 0 || !(statistic > 0))
        return 1;
    const double a = freedom / 2.0;
    const double x = statistic / 2;
    // The chi-square tail with k degrees of freedom is Q(k/2, statistic/2). For 2 degrees of
    // freedom and a statistic of 6, a = 1 and x = 3 lie above a + 1 = 2, so the fraction is used
    // and gives e^-3, about 0.05.
    const double q = x < a + 1 ? 1 - lowerGammaSeries(a, x) : upperGammaFraction(a, x);
    // Clamping keeps rounding from giving a probability just outside 0 to 1.
    return std::clamp(q, 0.0, 1.0);
}

std::unique_ptr<ClassSession> preparedCopy(const ClassSession &open, QString &problem,
                                           const std::function<bool(int, int)> &progress) {
    problem.clear();
    if (!open.hasRoster()) {
        problem = QStringLiteral("名簿を開いてから確認してください");
        return nullptr;
    }
    // Under tight conditions preparing draws a first seating from the
    // program's generator: the draw under way must not feel it.
    const rng::Snapshot live = rng::snapshot();
    const auto back = qScopeGuard([&] { rng::put(live); });

    // The copy keeps no journal and takes the open session's layout cell by cell and its neighbour
    // rule, so its preparation works on its own layout.
    auto copy = std::make_unique<ClassSession>();
    copy->withoutJournal();
    copy->setPreparationProgress(progress);
    for (int col = 0; col < layout::columns; ++col)
        for (int row = 0; row < layout::rows; ++row)
            copy->layout().setCell(col, row, open.layout().cell(col, row));
    copy->setNeighbourRule(open.neighbourOptions());
    // A roster made in the program has no file to reopen, so its bytes are read into a new roster
    // of the same size. Otherwise the file name is reopened with the open roster's bytes as
    // content.
    if (open.rosterMade()) {
        copy->newRoster(open.roster().studentCount());
        copy->roster().read(open.roster().bytes());
    } else {
        // A class file that cannot be used was said so when the roster was
        // opened; the draw goes on without it, and so does the check.
        copy->setRosterFile(open.rosterFile());
        copy->openRoster(open.rosterFile(), open.roster().bytes());
    }

    const ClassSession::Preparation found = copy->prepare(drawrecord::Kind::Preparation, QDate::currentDate());
    using Outcome = ClassSession::Preparation::Outcome;
    switch (found.outcome) {
    case Outcome::Ready:
        break;
    case Outcome::NoRoster:
    case Outcome::Failed:
        problem = QStringLiteral("くじ引きの準備ができないため、確認できません。\n")
                  + (found.seatFault ? found.seatFault->toUnicode() : copy->draw().screen().status);
        return nullptr;
    case Outcome::HistoryInTheWay:
        problem = QStringLiteral("くじ引きの準備ができないため、確認できません。\n%1"
                                 "（近くにしない過去の席替えを%2回分にすれば確認できます）")
                      .arg(found.conflict)
                      .arg(found.fewerRounds);
        return nullptr;
    }
    // There is nothing to check unless at least one student is still without a seat and the pool
    // is not empty.
    bool anyoneToSeat = false;
    for (int row = 1; row <= copy->roster().studentCount(); ++row)
        anyoneToSeat = anyoneToSeat || copy->roster().isWithoutSeat(row);
    if (!anyoneToSeat || copy->draw().pool().empty()) {
        problem = QStringLiteral("席の決まっていない生徒がいないため、確認するくじがありません。"
                                 "「座席番号をくじ順へ」で席を空けてから確認してください");
        return nullptr;
    }
    return copy;
}

struct FairnessCheck::Generator {
    rng::Snapshot state;
};

// A null sampler falls back to drawWhole. Both generators start as snapshots, so building the
// check leaves the program's generator untouched.
FairnessCheck::FairnessCheck(const ClassSession &session, int draws, std::uint32_t seed, Sampler spin)
    : session(session), spin(spin ? std::move(spin) : Sampler(&drawWhole)), asked(draws), seedValue(seed),
      spinGenerator(new Generator{seededWith(seed)}),
      referenceGenerator(new Generator{seededWith(referenceSeed(seed))}) {
    const Roster &roster = session.roster();
    const SeatLayout &room = session.layout();
    // The reference follows the conditions the draw keeps. Where none are kept, it starts from
    // empty conditions.
    const DrawConditions *kept = session.draw().conditionsKept();
    DrawConditions reference = kept ? *kept : DrawConditions{};
    // The plain draw's neighbour rule refuses a former desk-mate at the
    // stop: the reference keeps them apart too.
    if (!kept && session.neighbourOptions().on) {
        if (const auto &mates = session.draw().formerMatesKept())
            for (const auto &[row, otherRow] : *mates)
                reference.pairs.push_back({row, otherRow, DrawConditions::Apart::DeskMates, true});
        else
            conditionsinforce::addRosterOrderMates(reference, roster, room);
    }
    // The plan covers every seat of the layout under the reference conditions. Its students and
    // its free seats are the two axes of both count tables.
    plan = std::make_unique<SeatingPlan>(roster, room, room.seatCount(), reference);

    studentRows = plan->students();
    for (const int row : studentRows)
        studentLabels << roster.cell(roster::attendanceCol, row).toUnicode() + QLatin1Char(' ')
                             + roster.cell(roster::nameCol, row).toUnicode();

    // The rows of the layout that hold seats, counted from the front as
    // the conditions count them; those with a free seat are shown.
    int rankOf[layout::rows] = {};
    // Each layout row with at least one seat gets a rank counted from 1 at the front, and rows
    // with no seat get 0. For example, with seats only in rows 0 and 2, those rows rank 1 and 2.
    for (int r = 0, rank = 0; r < layout::rows; ++r) {
        bool any = false;
        for (int c = 0; c < layout::columns; ++c)
            any = any || room.isSeatAt(c, r);
        rankOf[r] = any ? ++rank : 0;
    }
    std::vector<int> seatRank;
    for (const SeatNumber seat : plan->freeSeats()) {
        freeSeats.push_back(seat.value());
        seatLabels << QStringLiteral("%1番").arg(seat.value());
        const Position p = room.position(seat);
        // A free seat with no position in the layout takes rank 0.
        seatRank.push_back(p.isNone() ? 0 : rankOf[p.row]);
    }
    // ranks holds each distinct rank once, in ascending order. rowOfSeat maps each free seat to
    // the index of its rank there, which is the row index that spinInRow and verdict use.
    std::vector<int> ranks = seatRank;
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    for (const int rank : ranks)
        rowLabels << QStringLiteral("前から%1行目").arg(rank);
    for (const int rank : seatRank)
        rowOfSeat.push_back(static_cast<int>(std::lower_bound(ranks.begin(), ranks.end(), rank) - ranks.begin()));

    // Both tables are students by free seats, stored student by student: student k at free seat i
    // is at k × free-seat count + i.
    const size_t cells = studentRows.size() * freeSeats.size();
    spinCounts.assign(cells, 0);
    referenceCounts.assign(cells, 0);
    // shuffled starts as the free-seat indexes in order and keeps its last order from one shuffle
    // to the next.
    for (int i = 0; i < static_cast<int>(freeSeats.size()); ++i)
        shuffled.push_back(i);
}

FairnessCheck::~FairnessCheck() = default;

bool FairnessCheck::finished() const {
    // The check is finished once it is stuck, or once all asked spin draws are in and the
    // reference has either given up or kept as many.
    return stuck || (spinDrawn >= asked && (gaveUp || referenceKept >= asked));
}

void FairnessCheck::advance(std::chrono::milliseconds slice) {
    QElapsedTimer clock;
    clock.start();
    while (!finished()) {
        // The reference keeps up with the spin, so that a check stopped
        // halfway compares samples of about one size.
        if (spinDrawn < asked && (gaveUp || referenceKept >= spinDrawn))
            drawSpin();
        else
            drawReference(1000);
        // The time is checked only after a whole draw or batch, so a slice can run past its length
        // by one of them.
        if (clock.elapsed() >= slice.count())
            break;
    }
}

void FairnessCheck::drawSpin() {
    std::optional<std::vector<SjisText>> seating;
    withGenerator(spinGenerator->state, [&] { seating = spin(session); });
    std::vector<size_t> at;
    for (const int row : studentRows) {
        const size_t r = static_cast<size_t>(row - 1);
        // A sampler that returns nothing, or a seating shorter than a student's row, marks the
        // check stuck and ends it.
        if (!seating || r >= seating->size()) {
            stuck = true;
            return;
        }
        // A seat that is not one of the free seats also marks it stuck. Counts are added only
        // after every student is found, so a broken seating adds nothing.
        const auto seat = std::find(freeSeats.begin(), freeSeats.end(), SeatNumber::parse((*seating)[r]).value());
        if (seat == freeSeats.end()) {
            stuck = true;
            return;
        }
        at.push_back(static_cast<size_t>(seat - freeSeats.begin()));
    }
    for (size_t k = 0; k < at.size(); ++k)
        ++spinCounts[k * freeSeats.size() + at[k]];
    ++spinDrawn;
}

void FairnessCheck::drawReference(int tries) {
    std::vector<SeatNumber> seating(studentRows.size());
    withGenerator(referenceGenerator->state, [&] {
        for (int t = 0; t < tries; ++t) {
            // Fisher and Yates: every order of the free seats equally likely,
            // whatever order they stood in before.
            for (int i = static_cast<int>(shuffled.size()) - 1; i > 0; --i)
                std::swap(shuffled[static_cast<size_t>(i)], shuffled[static_cast<size_t>(rng::randomIndex(i + 1))]);
            ++shuffles;
            // Student k takes the free seat at shuffled[k]. Free seats beyond the number of
            // students stay empty.
            for (size_t k = 0; k < seating.size(); ++k)
                seating[k] = SeatNumber(freeSeats[static_cast<size_t>(shuffled[k])]);
            // Only shuffles the plan keeps are counted. This rejection makes the reference equally
            // likely over the seatings the conditions allow.
            if (plan->keeps(seating)) {
                for (size_t k = 0; k < seating.size(); ++k)
                    ++referenceCounts[k * freeSeats.size() + static_cast<size_t>(shuffled[k])];
                ++referenceKept;
                return;
            }
            // After referenceTries shuffles in all, the reference gives up once fewer than one
            // shuffle in referenceTries has been kept. referenceKept × referenceTries < shuffles
            // states this without a division.
            if (shuffles >= referenceTries && referenceKept * referenceTries < shuffles) {
                gaveUp = true;
                return;
            }
        }
    });
}

int FairnessCheck::spinAtSeat(int student, int seat) const {
    return spinCounts[static_cast<size_t>(student) * freeSeats.size() + static_cast<size_t>(seat)];
}

int FairnessCheck::referenceAtSeat(int student, int seat) const {
    return referenceCounts[static_cast<size_t>(student) * freeSeats.size() + static_cast<size_t>(seat)];
}

int FairnessCheck::spinInRow(int student, int row) const {
    // Sums a student's counts over the free seats whose rowOfSeat is this row.
    int n = 0;
    for (size_t s = 0; s < freeSeats.size(); ++s)
        if (rowOfSeat[s] == row)
            n += spinAtSeat(student, static_cast<int>(s));
    return n;
}

int FairnessCheck::referenceInRow(int student, int row) const {
    int n = 0;
    for (size_t s = 0; s < freeSeats.size(); ++s)
        if (rowOfSeat[s] == row)
            n += referenceAtSeat(student, static_cast<int>(s));
    return n;
}

FairnessCheck::Verdict FairnessCheck::verdict() const {
    Verdict v;
    // Where no test is possible, the default Verdict comes back unchanged.
    if (gaveUp || stuck || spinDrawn == 0 || referenceKept == 0)
        return v;
    const double n1 = spinDrawn;
    const double n2 = referenceKept;
    const double smaller = std::min(n1, n2);
    struct Cell {
        double spin;
        double reference;
        double total() const { return spin + reference; }
    };
    for (int s = 0; s < students().size(); ++s) {
        std::vector<Cell> cells;
        for (int r = 0; r < seatRows().size(); ++r)
            if (const Cell c{double(spinInRow(s, r)), double(referenceInRow(s, r))}; c.total() > 0)
                cells.push_back(c);
        // Rows a student rarely comes out in are pooled, the rarest first,
        // until each expected count is at least 5.
        auto byTotal = [](const Cell &a, const Cell &b) { return a.total() < b.total(); };
        std::sort(cells.begin(), cells.end(), byTotal);
        // A cell's expected count in the smaller sample is smaller × total / (n1 + n2). With 100
        // draws on each side, a row with 8 appearances in all expects 4, so it is merged into the
        // next rarest. Sorting again after each merge keeps the rarest first.
        while (cells.size() > 1 && smaller * cells.front().total() / (n1 + n2) < 5) {
            cells[1].spin += cells[0].spin;
            cells[1].reference += cells[0].reference;
            cells.erase(cells.begin());
            std::sort(cells.begin(), cells.end(), byTotal);
        }
        // A student left with one cell has no spread to test and adds no freedom.
        if (cells.size() < 2)
            continue;
        for (const Cell &c : cells) {
            const double e1 = n1 * c.total() / (n1 + n2);
            const double e2 = n2 * c.total() / (n1 + n2);
            // Each cell adds (observed − expected)² / expected for both samples. For example, with
            // 100 draws each, a spin count of 30 and a reference count of 50 both expect 40, and
            // the row adds 2.5 + 2.5 = 5.
            v.statistic += (c.spin - e1) * (c.spin - e1) / e1 + (c.reference - e2) * (c.reference - e2) / e2;
        }
        // Each student adds cells − 1 degrees of freedom, because their counts in each sample add
        // up to that sample's size.
        v.freedom += static_cast<int>(cells.size()) - 1;
    }
    v.tested = true;
    v.p = chiSquareTail(v.statistic, v.freedom);
    // The draw counts as fair when the tail probability is not below the significance level.
    v.fair = v.p >= significance;
    return v;
}

QString FairnessCheck::sentence() const {
    // spinDrawn counts finished draws, so the draw that stalled is the next one.
    if (stuck)
        return QStringLiteral("%1回目の席替えが進まなくなりました。").arg(spinDrawn + 1);
    if (gaveUp)
        return QStringLiteral("条件がきびしいため、比べるための見本のくじが引けません。回数だけを表示します。");
    const Verdict v = verdict();
    // An untested verdict gives an empty sentence.
    if (!v.tested)
        return {};
    if (v.fair)
        return QStringLiteral("%1回の席替えで、どの生徒がどの行になるかの偏りは、公平なくじで普通に起こる範囲です。")
            .arg(spinDrawn);
    const QString p =
        v.p >= 0.0001 ? QStringLiteral("p = %1").arg(v.p, 0, 'f', 4) : QStringLiteral("p < 0.0001");
    return QStringLiteral("%1回の席替えで、公平なくじでは起こりにくい偏りが見つかりました（%2）。").arg(spinDrawn).arg(p);
}

} // namespace audit
