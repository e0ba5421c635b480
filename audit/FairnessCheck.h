#pragma once

#include "platform/SjisText.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClassSession;
class SeatingPlan;

namespace audit {

// The chance that a chi-square statistic with these degrees of freedom
// comes out at least this large: the p-value of a chi-square test. 1 for no
// degrees of freedom.
double chiSquareTail(double statistic, int freedom);

// The open class as its draw would be prepared now, in a session of its
// own that keeps no journal: the roster as it stands (seats held
// included), its layout, its neighbour rule and the class's files beside
// it. The open session and the program's generator stay as they were.
// Nothing, with the reason in problem, where the draw cannot be prepared.
// A long preparation (tight conditions) tells progress as the draw's does
// (ClassSession::setPreparationProgress); one called off is prepared as the
// draw would be had its teacher called it off.
std::unique_ptr<ClassSession> preparedCopy(const ClassSession &open, QString &problem,
                                           const std::function<bool(int, int)> &progress = {});

// Whether the draw of a prepared class is fair, as anyone can check it in
// the window: many whole seatings drawn exactly as the spin draws them,
// beside as many drawn by a sampler that is uniform by definition (the free
// seats shuffled, kept only where the seating keeps every condition the
// draw keeps, the plain draw's neighbour rule included). For each student still without a seat it counts how often
// each seat and each row of seats came out in both, and a chi-square test
// of homogeneity over the rows says whether the spin's counts differ more
// than chance makes them differ.
//
// Everything is drawn from generators of the check's own, seeded from its
// seed, put in the program's generator's place for each slice of work and
// taken out again: the draw's generator, whose record replays from its
// seed, is left exactly as it was, and the same seed gives the same counts
// however the work is sliced.
class FairnessCheck {
public:
    // One whole seating, as audit::drawWhole gives it: each student's seat
    // text in roster order; nothing where the draw could not go on.
    using Sampler = std::function<std::optional<std::vector<SjisText>>(const ClassSession &)>;

    // session: prepared, kept alive and unchanged while the check runs.
    FairnessCheck(const ClassSession &session, int draws, std::uint32_t seed, Sampler spin = {});
    ~FairnessCheck();
    FairnessCheck(const FairnessCheck &) = delete;
    FairnessCheck &operator=(const FairnessCheck &) = delete;

    // Draws on for about this long, whole seatings of the spin and of the
    // reference in step; stopping between two calls keeps what was drawn.
    void advance(std::chrono::milliseconds slice);
    bool finished() const;

    int draws() const { return asked; }
    std::uint32_t seed() const { return seedValue; }
    // Whole seatings of the spin drawn so far, and of the reference.
    int drawn() const { return spinDrawn; }
    int referenceDrawn() const { return referenceKept; }
    // The reference keeps too few of its shuffles to be drawn: the counts
    // are shown without a verdict.
    bool referenceOutOfReach() const { return gaveUp; }

    // The students still without a seat, "attendance number name", in roster order.
    const QStringList &students() const { return studentLabels; }
    // The rows of seats holding free seats, front to back ("前から1行目"),
    // and the free seats ("12番").
    const QStringList &seatRows() const { return rowLabels; }
    const QStringList &seats() const { return seatLabels; }
    // How often a student (index into students()) came out in a row of
    // seats (index into seatRows()) or at a seat (index into seats()).
    int spinInRow(int student, int row) const;
    int referenceInRow(int student, int row) const;
    int spinAtSeat(int student, int seat) const;
    int referenceAtSeat(int student, int seat) const;

    // The chi-square test over the rows, as the counts stand.
    struct Verdict {
        bool tested = false; // both have drawn and the reference was in reach
        double statistic = 0;
        int freedom = 0;
        double p = 1;
        bool fair = true; // p at or above the significance
    };
    Verdict verdict() const;
    static constexpr double significance = 0.001;
    // The verdict in a sentence a teacher understands.
    QString sentence() const;

    // A reference that keeps fewer than one shuffle in this many is out of reach.
    static constexpr long long referenceTries = 200'000;

private:
    void drawSpin();
    void drawReference(int tries);

    const ClassSession &session;
    Sampler spin;
    int asked;
    std::uint32_t seedValue;
    struct Generator;
    std::unique_ptr<Generator> spinGenerator;
    std::unique_ptr<Generator> referenceGenerator;
    std::unique_ptr<SeatingPlan> plan;

    std::vector<int> studentRows;           // roster rows of the students counted
    std::vector<std::int32_t> freeSeats;    // seat numbers
    std::vector<int> rowOfSeat;             // by free seat: index into rowLabels
    QStringList studentLabels;
    QStringList rowLabels;
    QStringList seatLabels;
    std::vector<int> spinCounts;      // by student and free seat
    std::vector<int> referenceCounts; // by student and free seat

    int spinDrawn = 0;
    int referenceKept = 0;
    long long shuffles = 0;
    bool gaveUp = false;
    bool stuck = false; // the spin could not go on
    std::vector<int> shuffled;
};

} // namespace audit
