#include "draw/SeatingPlan.h"

#include "draw/Random.h"
#include "roster/Roster.h"
#include "seats/SeatLayout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

constexpr int anywhere = 4;

SeatingPlan::Effort spent;

// A pick below range from a generator of the caller's own.
std::int32_t ownIndex(std::uint32_t &state, std::int32_t range) {
    state = state * 1103515245u + 12345u;
    return static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(range));
}

// How many ways to choose k of n.
std::int32_t choose(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    std::int64_t c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return static_cast<std::int32_t>(std::min<std::int64_t>(c, std::int64_t(1) << 30));
}

bool relatedPositions(Position a, Position b, bool near) {
    if (a.isNone() || b.isNone() || a == b)
        return false;
    if (near)
        return std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1;
    return a.row == b.row && a.col / 2 == b.col / 2;
}

} // namespace

SeatingPlan::SeatingPlan(const Roster &roster, const SeatLayout &layout, int seatCount,
                         const DrawConditions &conditions) {
    for (int r = 1; r < roster.rowCount(); ++r)
        if (roster.isWithoutSeat(r))
            rows.push_back(r);
    for (int s = 1; s <= seatCount; ++s)
        if (!roster.holdsSeat(SeatNumber(s)))
            seats.push_back(SeatNumber(s));
    // Never more than a mask can hold: a layout has at most 48 seats.
    if (seats.size() > 64)
        seats.resize(64);
    const int m = static_cast<int>(seats.size());
    const int n = static_cast<int>(rows.size());

    // The rows of the layout that hold seats, front to back: a student with
    // a front seat sits in the first one, two or three of them.
    int rankOfRow[layout::rows] = {};
    bool holdsSeats[layout::rows] = {};
    int rank = 0;
    for (int r = 0; r < layout::rows; ++r) {
        bool any = false;
        for (int c = 0; c < layout::columns; ++c)
            any = any || layout.isSeatAt(c, r);
        holdsSeats[r] = any;
        rankOfRow[r] = any ? ++rank : 0;
    }
    // And back to front, for a student with a back seat.
    int rankFromBack[layout::rows] = {};
    rank = 0;
    for (int r = layout::rows - 1; r >= 0; --r)
        rankFromBack[r] = holdsSeats[r] ? ++rank : 0;
    std::vector<Position> at(static_cast<size_t>(m));
    std::vector<int> band(static_cast<size_t>(m), anywhere);
    backBand.assign(static_cast<size_t>(m), anywhere);
    for (int j = 0; j < m; ++j) {
        at[static_cast<size_t>(j)] = layout.position(seats[static_cast<size_t>(j)]);
        const Position p = at[static_cast<size_t>(j)];
        if (!p.isNone() && rankOfRow[p.row] >= 1 && rankOfRow[p.row] <= 3)
            band[static_cast<size_t>(j)] = rankOfRow[p.row];
        if (!p.isNone() && rankFromBack[p.row] >= 1 && rankFromBack[p.row] <= 3)
            backBand[static_cast<size_t>(j)] = rankFromBack[p.row];
    }
    for (int j = 0; j < m; ++j)
        byBand.push_back(j);
    std::stable_sort(byBand.begin(), byBand.end(),
                     [&](int a, int b) { return band[static_cast<size_t>(a)] < band[static_cast<size_t>(b)]; });
    Mask bandMask[5] = {0, 0, 0, 0, 0};
    Mask backMask[5] = {0, 0, 0, 0, 0};
    for (int level = 1; level <= anywhere; ++level) {
        for (int j = 0; j < m; ++j) {
            if (band[static_cast<size_t>(j)] <= level) {
                ++bandEnd[level];
                bandMask[level] |= Mask(1) << j;
            }
            if (backBand[static_cast<size_t>(j)] <= level) {
                ++backEnd[level];
                backMask[level] |= Mask(1) << j;
            }
        }
    }

    nearSeats.assign(static_cast<size_t>(m), 0);
    deskSeat.assign(static_cast<size_t>(m), 0);
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b) {
            if (relatedPositions(at[static_cast<size_t>(a)], at[static_cast<size_t>(b)], true))
                nearSeats[static_cast<size_t>(a)] |= Mask(1) << b;
            if (relatedPositions(at[static_cast<size_t>(a)], at[static_cast<size_t>(b)], false))
                deskSeat[static_cast<size_t>(a)] |= Mask(1) << b;
        }

    level.assign(static_cast<size_t>(n), anywhere);
    for (const DrawConditions::Front &f : conditions.front)
        if (const int k = studentOf(f.row); k >= 0)
            level[static_cast<size_t>(k)] = std::min(level[static_cast<size_t>(k)], std::clamp(f.rows, 1, 3));
    backLevel.assign(static_cast<size_t>(n), anywhere);
    for (const DrawConditions::Back &b : conditions.back)
        if (const int k = studentOf(b.row); k >= 0)
            backLevel[static_cast<size_t>(k)] =
                std::min(backLevel[static_cast<size_t>(k)], std::clamp(b.rows, 1, 3));
    domain.assign(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k)
        domain[static_cast<size_t>(k)] =
            bandMask[level[static_cast<size_t>(k)]] & backMask[backLevel[static_cast<size_t>(k)]];
    // The rows asked for from the front and from the back share no seat:
    // the back students' choices never depend on the front students'.
    int frontmost = 0;
    int backmost = 0;
    for (int k = 0; k < n; ++k) {
        if (level[static_cast<size_t>(k)] < anywhere)
            frontmost = std::max(frontmost, level[static_cast<size_t>(k)]);
        if (backLevel[static_cast<size_t>(k)] < anywhere)
            backmost = std::max(backmost, backLevel[static_cast<size_t>(k)]);
    }
    backByConstruction = backmost > 0 && (frontmost == 0 || (bandMask[frontmost] & backMask[backmost]) == 0);
    // The seat of the last change is not drawn again.
    for (const DrawConditions::Leave &l : conditions.leave) {
        const int k = studentOf(l.row);
        const auto it = std::find(seats.begin(), seats.end(), l.seat);
        if (k >= 0 && it != seats.end())
            domain[static_cast<size_t>(k)] &= ~(Mask(1) << (it - seats.begin()));
    }

    // A held seat stays: a pair with a seated student keeps the other away
    // from the seats beside it.
    auto heldPosition = [&](int row) {
        std::int32_t s = 0;
        return inttext::tryParse(roster.cell(roster::seatCol, row).bytes(), s) ? layout.position(SeatNumber(s))
                                                                                : Position{};
    };
    partners.assign(static_cast<size_t>(n), {});
    for (const DrawConditions::Pair &p : conditions.pairs) {
        const bool near = p.kind == DrawConditions::Apart::Near;
        const int a = studentOf(p.row);
        const int b = studentOf(p.otherRow);
        if (a >= 0 && b >= 0 && a != b) {
            partners[static_cast<size_t>(a)].push_back({b, near});
            partners[static_cast<size_t>(b)].push_back({a, near});
            continue;
        }
        const int free = a >= 0 ? a : b;
        if (free < 0 || p.row == p.otherRow)
            continue;
        const Position held = heldPosition(a >= 0 ? p.otherRow : p.row);
        for (int j = 0; j < m; ++j)
            if (relatedPositions(at[static_cast<size_t>(j)], held, near))
                domain[static_cast<size_t>(free)] &= ~(Mask(1) << j);
    }
    // Students who sit together; one held keeps the other beside the seat.
    for (const DrawConditions::Together &t : conditions.together) {
        const bool near = !t.sameDesk;
        const int a = studentOf(t.row);
        const int b = studentOf(t.otherRow);
        if (a >= 0 && b >= 0 && a != b) {
            partners[static_cast<size_t>(a)].push_back({b, near, true});
            partners[static_cast<size_t>(b)].push_back({a, near, true});
            continue;
        }
        const int free = a >= 0 ? a : b;
        if (free < 0 || t.row == t.otherRow)
            continue;
        const Position held = heldPosition(a >= 0 ? t.otherRow : t.row);
        for (int j = 0; j < m; ++j)
            if (!relatedPositions(at[static_cast<size_t>(j)], held, near))
                domain[static_cast<size_t>(free)] &= ~(Mask(1) << j);
    }

    buildPattern(roster, layout, seatCount, conditions);
    buildGroups(roster, conditions);

    for (int k = 0; k < n; ++k)
        order.push_back(k);
    // Front students first, then back students, then the rest; under a
    // pattern, within each the boys, then the girls, then the others.
    // A gender that may have to sit anywhere comes after those kept to
    // their colour, which leave it the seats it needs.
    const auto genderRank = [&](size_t k) {
        return gender[k] == 0 ? 4 : anywhereToo[static_cast<size_t>(gender[k])] ? 3 : gender[k];
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t x = static_cast<size_t>(a);
        const size_t y = static_cast<size_t>(b);
        return std::tuple(level[x], backLevel[x], genderRank(x)) < std::tuple(level[y], backLevel[y], genderRank(y));
    });
    // Then, before the rest, the students who sit together, each group
    // partner after partner, so that every one but the first of a group
    // has one seated before it.
    auto sitsTogether = [&](int k) {
        return std::any_of(partners[static_cast<size_t>(k)].begin(), partners[static_cast<size_t>(k)].end(),
                           [](const Partner &p) { return p.together; });
    };
    auto isRest = [&](int k) {
        return level[static_cast<size_t>(k)] == anywhere && backLevel[static_cast<size_t>(k)] == anywhere;
    };
    const auto restBegin = std::find_if(order.begin(), order.end(), isRest);
    std::vector<int> placed(order.begin(), restBegin);
    std::vector<int> rest(restBegin, order.end());
    std::vector<char> inOrder(static_cast<size_t>(n), 0);
    for (const int k : placed)
        inOrder[static_cast<size_t>(k)] = 1;
    std::vector<int> grouped;
    for (const int root : rest) {
        if (inOrder[static_cast<size_t>(root)] || !sitsTogether(root))
            continue;
        // The group of root, in the order its members are reached.
        std::vector<int> group{root};
        inOrder[static_cast<size_t>(root)] = 1;
        for (size_t g = 0; g < group.size(); ++g)
            for (const Partner &p : partners[static_cast<size_t>(group[g])])
                if (p.together && !inOrder[static_cast<size_t>(p.student)] && isRest(p.student)) {
                    inOrder[static_cast<size_t>(p.student)] = 1;
                    group.push_back(p.student);
                }
        grouped.insert(grouped.end(), group.begin(), group.end());
    }
    placed.insert(placed.end(), grouped.begin(), grouped.end());
    for (const int k : rest)
        if (!inOrder[static_cast<size_t>(k)])
            placed.push_back(k);
    order = placed;
    anchor.assign(static_cast<size_t>(n), -1);
    anchorNear.assign(static_cast<size_t>(n), 0);
    std::vector<char> before(static_cast<size_t>(n), 0);
    for (const int k : order) {
        if (isRest(k))
            for (const Partner &p : partners[static_cast<size_t>(k)])
                if (p.together && before[static_cast<size_t>(p.student)]) {
                    anchor[static_cast<size_t>(k)] = p.student;
                    anchorNear[static_cast<size_t>(k)] = p.near;
                    break;
                }
        before[static_cast<size_t>(k)] = 1;
    }

    // The seats each student's rows give them, and under a pattern the most
    // seats their pick may have to choose among: the most their rows and
    // colour hold under any way of laying it, less those taken for certain
    // by students before them whose seats lie within theirs.
    bandOf.assign(static_cast<size_t>(n), bandMask[anywhere]);
    for (int k = 0; k < n; ++k) {
        const size_t x = static_cast<size_t>(k);
        if (level[x] < anywhere)
            bandOf[x] = bandMask[level[x]];
        else if (backByConstruction && backLevel[x] < anywhere)
            bandOf[x] = backMask[backLevel[x]];
    }
    if (!patternOn)
        return;
    // By gender (1 boy, 2 girl) and unit: the free seats of the unit that
    // gender may take without breaking the pattern, under each way.
    const size_t units = ways.size();
    std::vector<std::array<Mask, 2>> fits[3];
    for (int g = 1; g <= 2; ++g) {
        fits[g].assign(units, {0, 0});
        for (int j = 0; j < m; ++j)
            for (int b = 0; b < 2; ++b)
                if (const char c = colour[static_cast<size_t>(j)][static_cast<size_t>(b)]; c == 0 || c == g)
                    fits[g][static_cast<size_t>(unitOf[static_cast<size_t>(j)])][static_cast<size_t>(b)] |= Mask(1) << j;
    }
    bound.assign(static_cast<size_t>(n), 0);
    for (size_t o = 0; o < order.size(); ++o) {
        const size_t k = static_cast<size_t>(order[o]);
        const int g = gender[k];
        int most = 0;
        if (anywhereToo[static_cast<size_t>(g)]) {
            most = std::popcount(bandOf[k]);
        } else if (g == extraGender) {
            // Its colour's seats and, of the other colour, no more than the
            // breaks left.
            for (int b = 0; b < 2; ++b)
                if ((ways[0] >> b) & 1)
                    most = std::max(most, std::popcount(bandOf[k] & fits[g][0][static_cast<size_t>(b)])
                                              + std::min(extraLeft[static_cast<size_t>(b)],
                                                         std::popcount(bandOf[k] & ~fits[g][0][static_cast<size_t>(b)]
                                                                       & bandMask[anywhere])));
        } else if (extraGender != 0) {
            // Its colour's seats less those the other gender's extra
            // students take, as many as lie outside the student's rows at most.
            for (int b = 0; b < 2; ++b) {
                if (!((ways[0] >> b) & 1))
                    continue;
                const Mask own = fits[g][0][static_cast<size_t>(b)];
                const int outside = std::popcount(own & ~bandOf[k] & bandMask[anywhere]);
                most = std::max(most, std::popcount(bandOf[k] & own)
                                          - std::max(0, extraLeft[static_cast<size_t>(b)] - outside));
            }
        } else {
            for (size_t u = 0; u < units; ++u) {
                int best = 0;
                for (int b = 0; b < 2; ++b)
                    if ((ways[u] >> b) & 1)
                        best = std::max(best, std::popcount(bandOf[k] & fits[g][u][static_cast<size_t>(b)]));
                most += best;
            }
        }
        // The students before whose seats lie within this student's for
        // certain, under every way of laying the pattern: those of the same
        // colour within the student's rows, and for a student who may sit
        // anywhere in their rows, everyone within them. A student seated
        // beside a partner sits anywhere in the room.
        const bool anyColour = g == 0 || alwaysAnywhere[static_cast<size_t>(g)];
        for (size_t e = 0; e < o; ++e) {
            const size_t before = static_cast<size_t>(order[e]);
            const Mask within = anchor[before] < 0 ? bandOf[before] : bandMask[anywhere];
            if ((anyColour || gender[before] == g) && (within & ~bandOf[k]) == 0)
                --most;
        }
        bound[k] = most;
    }
}

void SeatingPlan::buildPattern(const Roster &roster, const SeatLayout &layout, int seatCount,
                               const DrawConditions &conditions) {
    const size_t m = seats.size();
    std::map<int, char> byRow;
    for (const DrawConditions::Student &g : conditions.genders)
        byRow[g.row] = static_cast<char>(g.gender);
    gender.assign(rows.size(), 0);
    for (size_t k = 0; k < rows.size(); ++k)
        gender[k] = byRow.count(rows[k]) ? byRow[rows[k]] : 0;
    using P = DrawConditions::Pattern;
    // A pattern with no student of either gender asks nothing.
    patternOn = conditions.pattern != P::None
                && std::any_of(byRow.begin(), byRow.end(), [](const auto &g) { return g.second != 0; });
    if (!patternOn)
        return;

    // The ranks of the layout's rows and columns that hold seats.
    int rowRank[layout::rows] = {};
    int colRank[layout::columns] = {};
    for (int r = 0, rank = 0; r < layout::rows; ++r) {
        bool any = false;
        for (int c = 0; c < layout::columns; ++c)
            any = any || layout.isSeatAt(c, r);
        rowRank[r] = any ? rank++ : 0;
    }
    for (int c = 0, rank = 0; c < layout::columns; ++c) {
        bool any = false;
        for (int r = 0; r < layout::rows; ++r)
            any = any || layout.isSeatAt(c, r);
        colRank[c] = any ? rank++ : 0;
    }
    // Every seat's unit and colour under each way.
    std::map<std::pair<int, int>, int> desks;
    const auto place = [&](SeatNumber seat, int &unit, std::array<char, 2> &c) {
        const Position p = layout.position(seat);
        unit = 0;
        c = {0, 0};
        if (conditions.pattern == P::Kept) {
            if (const auto it = conditions.keptSeats.find(seat.value()); it != conditions.keptSeats.end())
                c[0] = c[1] = static_cast<char>(it->second);
            return;
        }
        if (p.isNone())
            return;
        if (conditions.pattern == P::DeskPairs) {
            unit = desks.emplace(std::pair(p.row, p.col / 2), static_cast<int>(desks.size())).first->second;
            const SeatNumber mate = layout.deskMate(seat);
            if (mate.isSeat() && mate.value() <= seatCount)
                c = p.col % 2 == 0 ? std::array<char, 2>{1, 2} : std::array<char, 2>{2, 1};
            return;
        }
        const int parity = (colRank[p.col] + (conditions.pattern == P::Checker ? rowRank[p.row] : 0)) % 2;
        c = parity == 0 ? std::array<char, 2>{1, 2} : std::array<char, 2>{2, 1};
    };
    unitOf.assign(m, 0);
    colour.assign(m, {0, 0});
    for (size_t j = 0; j < m; ++j)
        place(seats[j], unitOf[j], colour[j]);
    // The students who hold seats already count where they sit.
    std::vector<std::pair<int, std::array<char, 2>>> heldAt; // unit, colour, by held student's gender
    std::vector<char> heldGender;
    for (int r = 1; r < roster.rowCount(); ++r) {
        std::int32_t s = 0;
        if (roster.isWithoutSeat(r) || !byRow.count(r) || byRow[r] == 0
            || !inttext::tryParse(roster.cell(roster::seatCol, r).bytes(), s) || s < 1 || s > seatCount)
            continue;
        int unit = 0;
        std::array<char, 2> c{};
        place(SeatNumber(s), unit, c);
        heldAt.push_back({unit, c});
        heldGender.push_back(byRow[r]);
    }
    const size_t units = desks.empty() ? 1 : desks.size();
    ways.assign(units, 1);
    heldBreaks.assign(units, {0, 0});
    for (size_t j = 0; j < m; ++j)
        if (colour[j][0] != colour[j][1])
            ways[static_cast<size_t>(unitOf[j])] = 3;
    for (size_t h = 0; h < heldAt.size(); ++h) {
        const auto &[unit, c] = heldAt[h];
        if (c[0] != c[1])
            ways[static_cast<size_t>(unit)] = 3;
        for (size_t b = 0; b < 2; ++b)
            heldBreaks[static_cast<size_t>(unit)][b] += c[b] != 0 && c[b] != heldGender[h];
    }

    // The fewest breaks the numbers allow: over every way of laying the
    // units, the breaks at held seats and the students of a gender beyond
    // the free seats of its colour and the free seats of either.
    int boys = 0;
    int girls = 0;
    for (const char g : gender) {
        boys += g == 1;
        girls += g == 2;
    }
    int either = 0;
    int coloured = 0;
    for (size_t j = 0; j < m; ++j)
        (colour[j][0] == 0 ? either : coloured)++;
    constexpr int none = 1 << 20;
    std::vector<int> fewest(m + 1, none); // by free boys' seats: fewest breaks at held seats
    fewest[0] = 0;
    for (size_t u = 0; u < units; ++u) {
        std::vector<int> next(m + 1, none);
        for (int b = 0; b < 2; ++b) {
            if (!((ways[u] >> b) & 1))
                continue;
            size_t boySeats = 0;
            for (size_t j = 0; j < m; ++j)
                boySeats += unitOf[j] == static_cast<int>(u) && colour[j][static_cast<size_t>(b)] == 1;
            for (size_t f = 0; f + boySeats <= m; ++f)
                if (fewest[f] < none)
                    next[f + boySeats] = std::min(next[f + boySeats], fewest[f] + heldBreaks[u][static_cast<size_t>(b)]);
        }
        fewest = next;
    }
    int least = none;
    for (size_t f = 0; f <= m; ++f) {
        if (fewest[f] == none)
            continue;
        const int boysOver = std::max(0, boys - static_cast<int>(f));
        const int girlsOver = std::max(0, girls - (coloured - static_cast<int>(f)));
        const int breaks = fewest[f] + std::max(0, boysOver + girlsOver - either);
        if (breaks < least) {
            least = breaks;
            shortfall = {breaks, boysOver, girlsOver};
        }
    }
    allowance = conditions.patternBreaks >= 0 ? conditions.patternBreaks : least;
    shortfall.breaks = allowance;
    // Ways that break the pattern at held seats beyond what it may are out.
    for (size_t u = 0; u < units; ++u)
        for (size_t b = 0; b < 2; ++b)
            if (heldBreaks[u][b] > allowance)
                ways[u] &= static_cast<char>(~(1 << b));
    // Where one pattern covers the room, a way that leaves more students
    // beyond their colour's seats than it may still break is out too: no
    // seating keeps it, and its seats would only loosen every pick's bound.
    if (units == 1)
        for (size_t b = 0; b < 2; ++b) {
            int seatsOf[3] = {0, 0, 0};
            for (size_t j = 0; j < m; ++j)
                ++seatsOf[static_cast<int>(colour[j][b])];
            const int over = std::max(0, boys - seatsOf[1]) + std::max(0, girls - seatsOf[2]);
            if (heldBreaks[0][b] + std::max(0, over - seatsOf[0]) > allowance)
                ways[0] &= static_cast<char>(~(1 << b));
        }
    // Over the ways each unit may be laid, the fewest (or most) breaks at
    // held seats and free seats of each colour, summed over the units.
    struct Extremes {
        int held = 0;
        int seats[3] = {0, 0, 0};
    };
    const auto extremes = [&](const auto &better) {
        Extremes sum;
        for (size_t u = 0; u < units; ++u) {
            std::optional<Extremes> unit;
            for (int b = 0; b < 2; ++b) {
                if (!((ways[u] >> b) & 1))
                    continue;
                Extremes e;
                e.held = heldBreaks[u][static_cast<size_t>(b)];
                for (size_t j = 0; j < m; ++j)
                    if (unitOf[j] == static_cast<int>(u))
                        ++e.seats[static_cast<int>(colour[j][static_cast<size_t>(b)])];
                if (!unit) {
                    unit = e;
                    continue;
                }
                unit->held = better(unit->held, e.held);
                for (int g = 1; g <= 2; ++g)
                    unit->seats[g] = better(unit->seats[g], e.seats[g]);
            }
            if (!unit) // no way left: nothing keeps the pattern
                unit = Extremes{1 << 20, {0, 0, 0}};
            sum.held += unit->held;
            for (int g = 1; g <= 2; ++g)
                sum.seats[g] += unit->seats[g];
        }
        return sum;
    };
    // Whether a gender may have to sit anywhere under some way (where it
    // outnumbers its seats and the pattern may still break), and whether
    // under every way.
    const Extremes low = extremes([](int a, int b) { return std::min(a, b); });
    const Extremes high = extremes([](int a, int b) { return std::max(a, b); });
    anywhereToo = {true, low.held < allowance && boys > low.seats[1], low.held < allowance && girls > low.seats[2]};
    alwaysAnywhere = {true, high.held < allowance && boys > high.seats[1], high.held < allowance && girls > high.seats[2]};

    // Where one pattern covers the room, every seat coloured, and under
    // every way one gender outnumbers its seats by just the breaks left:
    // those students take that many seats of the other colour, chosen
    // first. Each gender then keeps to seats of its own.
    if (units != 1 || either != 0)
        return;
    int extra = 0;
    for (int b = 0; b < 2; ++b) {
        if (!((ways[0] >> b) & 1))
            continue;
        int seatsOf[3] = {0, 0, 0};
        for (size_t j = 0; j < m; ++j)
            ++seatsOf[static_cast<int>(colour[j][static_cast<size_t>(b)])];
        const int left = allowance - heldBreaks[0][static_cast<size_t>(b)];
        const int counts[3] = {0, boys, girls};
        // A way that may break the pattern no more keeps both to their colours.
        if (left == 0)
            continue;
        int g = 0;
        for (int x = 1; x <= 2; ++x)
            if (counts[x] - seatsOf[x] == left && counts[3 - x] <= seatsOf[3 - x])
                g = x;
        if (g == 0 || (extra != 0 && extra != g))
            return;
        extra = g;
        extraLeft[b] = left;
        extraChoices = std::max(extraChoices, choose(seatsOf[3 - g], left));
    }
    extraGender = extra;
    if (extra != 0)
        anywhereToo[static_cast<size_t>(extra)] = alwaysAnywhere[static_cast<size_t>(extra)] = false;
}

int SeatingPlan::studentOf(int row) const {
    const auto it = std::lower_bound(rows.begin(), rows.end(), row);
    return it != rows.end() && *it == row ? static_cast<int>(it - rows.begin()) : -1;
}

bool SeatingPlan::related(int seatA, int seatB, bool near) const {
    return ((near ? nearSeats : deskSeat)[static_cast<size_t>(seatA)] >> seatB) & 1;
}

bool SeatingPlan::tryOnce(std::vector<int> &assignment) const {
    return tryWith(assignment, [](std::int32_t range) { return rng::randomIndex(range); });
}

template <typename Pick> bool SeatingPlan::tryWith(std::vector<int> &assignment, Pick pick) const {
    std::array<int, 64> free{};
    std::copy(byBand.begin(), byBand.end(), free.begin());
    assignment.assign(rows.size(), -1);
    int taken = 0;

    // Under a pattern: each unit laid one way or the other at random, and
    // what that leaves each gender.
    std::array<char, 64> way{};
    int left = 0;       // breaks still allowed
    Mask fitsFor[3] = {~Mask(0), ~Mask(0), ~Mask(0)}; // by gender: seats it may take
    if (patternOn) {
        left = allowance;
        for (size_t u = 0; u < ways.size(); ++u) {
            way[u] = ways[u] == 3 ? static_cast<char>(pick(2)) : static_cast<char>(ways[u] == 2);
            if (ways[u] == 0)
                return false;
            left -= heldBreaks[u][static_cast<size_t>(way[u])];
        }
        if (left < 0)
            return false;
        int seatsOf[3] = {0, 0, 0};
        int students[3] = {0, 0, 0};
        Mask own[3] = {0, 0, 0};
        for (size_t j = 0; j < seats.size(); ++j) {
            const char c = colour[j][static_cast<size_t>(way[static_cast<size_t>(unitOf[j])])];
            ++seatsOf[static_cast<int>(c)];
            own[static_cast<int>(c)] |= Mask(1) << j;
        }
        for (const char g : gender)
            ++students[static_cast<int>(g)];
        // A gender keeps to its colour unless it outnumbers its seats where
        // the pattern may break.
        for (int g = 1; g <= 2; ++g)
            if (left == 0 || students[g] <= seatsOf[g])
                fitsFor[g] = own[g] | own[0];
        if (extraGender != 0 && left == 0 && extraChoices > 1 && pick(extraChoices) != 0)
            // This way takes no seats of the other colour: one choice of
            // none, with the same chance as each choice under the others.
            return false;
        if (const int g = extraGender; g != 0 && left > 0) {
            // The students beyond their colour's seats take as many seats
            // of the other colour, which every seating that keeps the
            // pattern gives them: those seats drawn first, uniformly, so
            // that each gender then keeps to seats of its own.
            const int other = 3 - g;
            if (own[0] != 0 || students[g] - seatsOf[g] != left || students[other] > seatsOf[other])
                return false;
            std::array<int, 64> pool{};
            int count = 0;
            for (Mask m = own[other]; m; m &= m - 1)
                pool[static_cast<size_t>(count++)] = std::countr_zero(m);
            // Every way gives each choice the same chance.
            if (extraChoices > 1 && pick(extraChoices) >= choose(count, left))
                return false;
            Mask taken = 0;
            for (int t = 0; t < left; ++t) {
                std::swap(pool[static_cast<size_t>(t)], pool[static_cast<size_t>(t + pick(count - t))]);
                taken |= Mask(1) << pool[static_cast<size_t>(t)];
            }
            fitsFor[g] = own[g] | taken;
            fitsFor[other] = own[other] & ~taken;
        }
    }

    GroupState groups;
    if (groupsOn)
        groups = heldInGroups;

    for (const int k : order) {
        int i = 0;
        if (const int partner = anchor[static_cast<size_t>(k)]; partner >= 0) {
            // Around the partner seated before: the pick's number among the
            // places around (8, or the one desk-mate), its free seats counted
            // in order; a number beyond them throws the seating away.
            const bool near = anchorNear[static_cast<size_t>(k)];
            const Mask around = (near ? nearSeats : deskSeat)[static_cast<size_t>(assignment[static_cast<size_t>(partner)])];
            const int number = pick(near ? 8 : 1);
            int seen = 0;
            i = -1;
            for (int f = taken; f < bandEnd[anywhere] && i < 0; ++f)
                if ((around >> free[static_cast<size_t>(f)]) & 1 && seen++ == number)
                    i = f;
            if (i < 0)
                return false;
        } else if (patternOn) {
            // Among the free seats of the student's rows and colour: the
            // pick's number up to the most there could be, a number beyond
            // them throwing the seating away.
            const Mask within = bandOf[static_cast<size_t>(k)] & fitsFor[static_cast<int>(gender[static_cast<size_t>(k)])];
            std::array<int, 64> candidates{};
            int count = 0;
            for (int f = taken; f < bandEnd[anywhere]; ++f)
                if ((within >> free[static_cast<size_t>(f)]) & 1)
                    candidates[static_cast<size_t>(count++)] = f;
            if (count == 0)
                return false;
            const int number = pick(bound[static_cast<size_t>(k)]);
            if (number >= count)
                return false;
            i = candidates[static_cast<size_t>(number)];
        } else if (const int back = backLevel[static_cast<size_t>(k)];
                   backByConstruction && back < anywhere && level[static_cast<size_t>(k)] == anywhere) {
            // A seat of the student's back rows, uniformly among those left.
            std::array<int, 64> within{};
            int count = 0;
            for (int f = taken; f < bandEnd[anywhere]; ++f)
                if (backBand[static_cast<size_t>(free[static_cast<size_t>(f)])] <= back)
                    within[static_cast<size_t>(count++)] = f;
            if (count == 0)
                return false;
            i = within[static_cast<size_t>(pick(count))];
        } else {
            const int end = bandEnd[level[static_cast<size_t>(k)]];
            if (end <= taken)
                return false;
            i = taken + pick(end - taken);
        }
        std::swap(free[static_cast<size_t>(taken)], free[static_cast<size_t>(i)]);
        const int j = free[static_cast<size_t>(taken++)];
        if (!((domain[static_cast<size_t>(k)] >> j) & 1))
            return false;
        for (const Partner &p : partners[static_cast<size_t>(k)]) {
            const int other = assignment[static_cast<size_t>(p.student)];
            if (other >= 0 && related(j, other, p.near) != p.together)
                return false;
        }
        if (patternOn) {
            // A gender kept to its colour never sits on the other in a
            // seating that keeps the pattern; the other breaks it at most
            // as often as it may.
            const char g = gender[static_cast<size_t>(k)];
            const char c = colour[static_cast<size_t>(j)][static_cast<size_t>(way[static_cast<size_t>(unitOf[static_cast<size_t>(j)])])];
            if (g != 0 && (!((fitsFor[static_cast<int>(g)] >> j) & 1) || (c != 0 && c != g && --left < 0)))
                return false;
        }
        if (groupsOn) {
            // A seating that two students who never share a 班 share one
            // in, or a 班 over its spread students or a gender's share, is
            // thrown away at once.
            if (const int g = groupAt[static_cast<size_t>(j)]; g >= 0) {
                for (const int other : apartInGroup[static_cast<size_t>(k)])
                    if (const int o = assignment[static_cast<size_t>(other)]; o >= 0 && groupAt[static_cast<size_t>(o)] == g)
                        return false;
                addToGroups(groups, k, j, 1);
                const size_t x = static_cast<size_t>(g);
                const size_t gd = static_cast<size_t>(gender[static_cast<size_t>(k)]);
                if (groups.spread[x] > spreadHigh || groups.genders[x][gd] > genderHigh[x][gd])
                    return false;
            } else {
                addToGroups(groups, k, j, 1);
            }
        }
        assignment[static_cast<size_t>(k)] = j;
    }
    if (groupsOn && !groupsMayKeep(groups, true))
        return false;
    if (patternOn) {
        // A seating that other ways of laying the pattern keep too would
        // come that many times as often: it stays with one chance in so many.
        PatternState state = heldPattern();
        for (size_t k = 0; k < assignment.size(); ++k)
            addToPattern(state, static_cast<int>(k), assignment[k], 1);
        const std::int64_t kept = waysKept(state);
        if (kept > 1 && pick(static_cast<std::int32_t>(std::min<std::int64_t>(kept, 1 << 30))) != 0)
            return false;
    }
    return true;
}

void SeatingPlan::buildGroups(const Roster &roster, const DrawConditions &conditions) {
    const size_t m = seats.size();
    const size_t n = rows.size();
    groupAt.assign(m, -1);
    spreadStudent.assign(n, 0);
    apartInGroup.assign(n, {});
    if (!conditions.hasGroupConditions())
        return;
    const auto groupNumberOf = [&](SeatNumber s) {
        const std::int32_t v = s.value();
        return v > 0 && static_cast<size_t>(v) < conditions.groupOfSeat.size() ? conditions.groupOfSeat[static_cast<size_t>(v)]
                                                                                : 0;
    };
    // The 班 that hold a seat, numbered from 0 in ascending order.
    std::map<int, int> index;
    for (const int g : conditions.groupOfSeat)
        if (g > 0)
            index.emplace(g, 0);
    if (index.empty() || index.size() > static_cast<size_t>(maxGroups))
        return;
    for (auto &[number, i] : index)
        i = groupTotal++;
    const auto groupOf = [&](SeatNumber s) {
        const int g = groupNumberOf(s);
        return g > 0 ? index[g] : -1;
    };
    groupSeats.assign(static_cast<size_t>(groupTotal), 0);
    for (size_t j = 0; j < m; ++j) {
        groupAt[j] = groupOf(seats[j]);
        if (groupAt[j] >= 0)
            groupSeats[static_cast<size_t>(groupAt[j])] |= Mask(1) << j;
    }

    // The students who hold a seat stay where they are, in its 班.
    std::map<int, int> heldGroup; // by roster row: the 班 of the held seat, -1 for none
    for (int r = 1; r < roster.rowCount(); ++r) {
        if (roster.isWithoutSeat(r))
            continue;
        std::int32_t s = 0;
        if (inttext::tryParse(roster.cell(roster::seatCol, r).bytes(), s) && SeatNumber(s).isSeat())
            heldGroup[r] = groupOf(SeatNumber(s));
    }
    std::map<int, char> genderByRow;
    for (const DrawConditions::Student &g : conditions.genders)
        genderByRow[g.row] = static_cast<char>(g.gender);
    const auto genderOfRow = [&](int row) {
        const auto it = genderByRow.find(row);
        return it == genderByRow.end() ? 0 : static_cast<int>(it->second);
    };

    GroupState &h = heldInGroups;
    for (int g = 0; g < groupTotal; ++g)
        h.freeLeft[static_cast<size_t>(g)] = std::popcount(groupSeats[static_cast<size_t>(g)]);
    int spreadCount = 0;
    for (const int row : conditions.spread) {
        if (const int k = studentOf(row); k >= 0) {
            if (!spreadStudent[static_cast<size_t>(k)])
                ++h.spreadLeft, ++spreadCount;
            spreadStudent[static_cast<size_t>(k)] = 1;
        } else if (const auto it = heldGroup.find(row); it != heldGroup.end()) {
            ++spreadCount;
            if (it->second >= 0)
                ++h.spread[static_cast<size_t>(it->second)];
        }
    }
    if (spreadCount > 0) {
        spreadLow = spreadCount / groupTotal;
        spreadHigh = (spreadCount + groupTotal - 1) / groupTotal;
    }
    for (size_t k = 0; k < n; ++k)
        ++h.gendersLeft[static_cast<size_t>(gender[k])];
    classSize = static_cast<int>(n) + static_cast<int>(heldGroup.size());
    for (size_t k = 0; k < n; ++k)
        ++classGenders[static_cast<size_t>(gender[k])];
    for (const auto &[row, g] : heldGroup) {
        const int gd = genderOfRow(row);
        ++classGenders[static_cast<size_t>(gd)];
        if (g >= 0)
            ++h.genders[static_cast<size_t>(g)][static_cast<size_t>(gd)];
    }
    gendersEven = conditions.groupGenders && classGenders[1] + classGenders[2] > 0;
    seatsFilled = n == m;
    genderHigh.assign(static_cast<size_t>(groupTotal), {1 << 20, 1 << 20, 1 << 20});
    if (gendersEven && seatsFilled)
        for (int g = 0; g < groupTotal; ++g) {
            const size_t x = static_cast<size_t>(g);
            const int seated = h.genders[x][0] + h.genders[x][1] + h.genders[x][2] + h.freeLeft[x];
            for (size_t gd = 1; gd <= 2; ++gd)
                genderHigh[x][gd] = (seated * classGenders[gd] + classSize - 1) / classSize;
        }

    // Two students never in one 班; one held keeps the other out of its 班.
    bool anyApart = false;
    for (const DrawConditions::GroupPair &p : conditions.groupApart) {
        const int a = studentOf(p.row);
        const int b = studentOf(p.otherRow);
        if (a >= 0 && b >= 0 && a != b) {
            apartInGroup[static_cast<size_t>(a)].push_back(b);
            apartInGroup[static_cast<size_t>(b)].push_back(a);
            anyApart = true;
            continue;
        }
        const int free = a >= 0 ? a : b;
        if (free < 0 || p.row == p.otherRow)
            continue;
        const auto held = heldGroup.find(a >= 0 ? p.otherRow : p.row);
        if (held != heldGroup.end() && held->second >= 0)
            domain[static_cast<size_t>(free)] &= ~groupSeats[static_cast<size_t>(held->second)];
    }
    for (std::vector<int> &apart : apartInGroup) {
        std::sort(apart.begin(), apart.end());
        apart.erase(std::unique(apart.begin(), apart.end()), apart.end());
    }
    groupsOn = spreadCount > 0 || anyApart || gendersEven;
}

void SeatingPlan::addToGroups(GroupState &state, int student, int seat, int sign) const {
    const size_t k = static_cast<size_t>(student);
    const int gd = gender[k];
    state.spreadLeft -= sign * spreadStudent[k];
    state.gendersLeft[static_cast<size_t>(gd)] -= sign;
    if (const int g = groupAt[static_cast<size_t>(seat)]; g >= 0) {
        const size_t x = static_cast<size_t>(g);
        state.genders[x][static_cast<size_t>(gd)] += sign;
        state.spread[x] += sign * spreadStudent[k];
        state.freeLeft[x] -= sign;
    }
}

bool SeatingPlan::closedTo(const GroupState &state, int student, int group) const {
    const size_t k = static_cast<size_t>(student);
    const size_t x = static_cast<size_t>(group);
    return (spreadStudent[k] && state.spread[x] >= spreadHigh)
           || state.genders[x][static_cast<size_t>(gender[k])] >= genderHigh[x][static_cast<size_t>(gender[k])];
}

bool SeatingPlan::closesGroup(const GroupState &state, int student, int group) const {
    const size_t k = static_cast<size_t>(student);
    const size_t x = static_cast<size_t>(group);
    return (spreadStudent[k] && state.spread[x] == spreadHigh)
           || state.genders[x][static_cast<size_t>(gender[k])] == genderHigh[x][static_cast<size_t>(gender[k])];
}

bool SeatingPlan::groupsMayKeep(const GroupState &state, bool complete) const {
    int spreadNeeded = 0;
    std::array<int, 3> gendersNeeded{};
    for (int g = 0; g < groupTotal; ++g) {
        const size_t x = static_cast<size_t>(g);
        if (state.spread[x] > spreadHigh)
            return false;
        const int spreadShort = std::max(0, spreadLow - state.spread[x]);
        spreadNeeded += spreadShort;
        const int free = complete ? 0 : state.freeLeft[x];
        if (spreadShort > free && !complete)
            return false;
        if (!gendersEven || (!complete && !seatsFilled))
            continue;
        // What the 班 seats in the end: those there now, and where every
        // free seat is taken, as many more as it has free seats.
        const int seated = state.genders[x][0] + state.genders[x][1] + state.genders[x][2] + free;
        int shortHere = 0;
        for (size_t gd = 1; gd <= 2; ++gd) {
            const int low = seated * classGenders[gd] / classSize;
            const int high = (seated * classGenders[gd] + classSize - 1) / classSize;
            if (state.genders[x][gd] > high)
                return false;
            const int lacking = std::max(0, low - state.genders[x][gd]);
            gendersNeeded[gd] += lacking;
            shortHere += lacking;
        }
        if (shortHere > free)
            return false;
    }
    return spreadNeeded <= state.spreadLeft && gendersNeeded[1] <= state.gendersLeft[1]
           && gendersNeeded[2] <= state.gendersLeft[2];
}

SeatingPlan::PatternState SeatingPlan::heldPattern() const {
    PatternState state;
    if (!patternOn)
        return state;
    state.breaks = heldBreaks;
    for (size_t u = 0; u < ways.size(); ++u) {
        int fewest = 1 << 20;
        for (size_t b = 0; b < 2; ++b)
            if ((ways[u] >> b) & 1)
                fewest = std::min(fewest, heldBreaks[u][b]);
        state.least += fewest;
    }
    return state;
}

void SeatingPlan::addToPattern(PatternState &state, int student, int seat, int sign) const {
    if (!patternOn)
        return;
    const char g = gender[static_cast<size_t>(student)];
    if (g == 0)
        return;
    const size_t u = static_cast<size_t>(unitOf[static_cast<size_t>(seat)]);
    const auto fewest = [&] {
        int f = 1 << 20;
        for (size_t b = 0; b < 2; ++b)
            if ((ways[u] >> b) & 1)
                f = std::min(f, state.breaks[u][b]);
        return f;
    };
    const int before = fewest();
    for (size_t b = 0; b < 2; ++b)
        if (const char c = colour[static_cast<size_t>(seat)][b]; c != 0 && c != g)
            state.breaks[u][b] += sign;
    state.least += fewest() - before;
}

std::int64_t SeatingPlan::waysKept(const PatternState &state) const {
    // By breaks so far: how many ways of laying the units seen give them.
    std::vector<std::int64_t> count(static_cast<size_t>(allowance) + 1, 0);
    count[0] = 1;
    for (size_t u = 0; u < ways.size(); ++u) {
        std::vector<std::int64_t> next(count.size(), 0);
        for (size_t b = 0; b < 2; ++b)
            if ((ways[u] >> b) & 1)
                for (size_t t = 0; t + static_cast<size_t>(state.breaks[u][b]) < count.size(); ++t)
                    next[t + static_cast<size_t>(state.breaks[u][b])] += count[t];
        count = std::move(next);
    }
    std::int64_t all = 0;
    for (const std::int64_t c : count)
        all += c;
    return all;
}

bool SeatingPlan::searchFrom(std::vector<int> &assignment, std::vector<Mask> &domains, Mask used, bool randomOrder,
                             Steps &steps, PatternState &pattern, GroupState &groups) const {
    if (++steps.taken > steps.limit)
        return false;
    // The student with the fewest seats left goes first.
    int best = -1;
    int fewest = 65;
    for (size_t k = 0; k < assignment.size(); ++k) {
        if (assignment[k] >= 0)
            continue;
        const int count = std::popcount(domains[k] & ~used);
        if (count == 0)
            return false;
        if (count < fewest) {
            fewest = count;
            best = static_cast<int>(k);
        }
    }
    if (best < 0)
        return !groupsOn || groupsMayKeep(groups, true);
    std::array<int, 64> candidates{};
    int count = 0;
    for (Mask left = domains[static_cast<size_t>(best)] & ~used; left; left &= left - 1)
        candidates[static_cast<size_t>(count++)] = std::countr_zero(left);
    if (randomOrder)
        for (int i = count - 1; i > 0; --i)
            std::swap(candidates[static_cast<size_t>(i)],
                      candidates[static_cast<size_t>(steps.own ? ownIndex(*steps.own, i + 1) : rng::randomIndex(i + 1))]);

    const std::vector<Partner> &mine = partners[static_cast<size_t>(best)];
    static const std::vector<int> nobody;
    const std::vector<int> &apartMine = groupsOn ? apartInGroup[static_cast<size_t>(best)] : nobody;
    std::vector<Mask> saved(mine.size() + apartMine.size());
    for (int c = 0; c < count; ++c) {
        const int j = candidates[static_cast<size_t>(c)];
        const Mask nowUsed = used | (Mask(1) << j);
        bool ok = true;
        for (size_t i = 0; i < mine.size(); ++i) {
            const size_t p = static_cast<size_t>(mine[i].student);
            saved[i] = domains[p];
            if (assignment[p] >= 0)
                continue;
            const Mask around = (mine[i].near ? nearSeats : deskSeat)[static_cast<size_t>(j)];
            domains[p] &= mine[i].together ? around : ~around;
            ok = ok && (domains[p] & ~nowUsed) != 0;
        }
        // Who never shares a 班 with this student keeps out of the seat's 班.
        const int group = groupsOn ? groupAt[static_cast<size_t>(j)] : -1;
        for (size_t i = 0; i < apartMine.size(); ++i) {
            const size_t p = static_cast<size_t>(apartMine[i]);
            saved[mine.size() + i] = domains[p];
            if (assignment[p] >= 0 || group < 0)
                continue;
            domains[p] &= ~groupSeats[static_cast<size_t>(group)];
            ok = ok && (domains[p] & ~nowUsed) != 0;
        }
        if (ok) {
            addToPattern(pattern, best, j, 1);
            if (groupsOn)
                addToGroups(groups, best, j, 1);
            if (pattern.least <= allowance && (!groupsOn || groupsMayKeep(groups, false))) {
                assignment[static_cast<size_t>(best)] = j;
                // A 班 that now holds all the spread students or the
                // students of the gender it may hold is closed to the others.
                const bool closes = group >= 0 && closesGroup(groups, best, group);
                std::vector<Mask> open;
                if (closes) {
                    open = domains;
                    for (size_t k = 0; k < assignment.size(); ++k)
                        if (assignment[k] < 0 && closedTo(groups, static_cast<int>(k), group))
                            domains[k] &= ~groupSeats[static_cast<size_t>(group)];
                }
                if (searchFrom(assignment, domains, nowUsed, randomOrder, steps, pattern, groups))
                    return true;
                if (closes)
                    domains = std::move(open);
                assignment[static_cast<size_t>(best)] = -1;
            }
            if (groupsOn)
                addToGroups(groups, best, j, -1);
            addToPattern(pattern, best, j, -1);
        }
        for (size_t i = apartMine.size(); i-- > 0;)
            domains[static_cast<size_t>(apartMine[i])] = saved[mine.size() + i];
        for (size_t i = mine.size(); i-- > 0;)
            domains[static_cast<size_t>(mine[i].student)] = saved[i];
        if (steps.taken > steps.limit)
            return false;
    }
    return false;
}

bool SeatingPlan::startsPossible() const {
    if (rows.size() > seats.size())
        return false;
    return heldPattern().least <= allowance && (!groupsOn || groupsMayKeep(heldInGroups, false));
}

bool SeatingPlan::searchAfresh(std::vector<int> &assignment, bool randomOrder, Steps &steps) const {
    assignment.assign(rows.size(), -1);
    std::vector<Mask> domains = domain;
    PatternState pattern = heldPattern();
    GroupState groups = heldInGroups;
    return searchFrom(assignment, domains, 0, randomOrder, steps, pattern, groups);
}

template <typename Attempt> SeatingPlan::Verdict SeatingPlan::restarting(Attempt attempt, Steps &steps) const {
    // In random order, a search that runs long starts afresh with twice the
    // steps: a tight class seldom needs many, but an unlucky first choice
    // can cost them all. One that ends within its steps has tried every seat.
    for (long slice = 2'000; steps.taken < steps.budget; slice *= 2) {
        steps.limit = std::min(steps.budget, steps.taken + slice);
        if (attempt(true, steps))
            return Verdict::Possible;
        if (steps.taken <= steps.limit)
            return Verdict::Impossible;
    }
    return Verdict::Undecided;
}

bool SeatingPlan::search(std::vector<int> &assignment, Steps &steps) const {
    return startsPossible()
           && restarting([&](bool randomOrder, Steps &s) { return searchAfresh(assignment, randomOrder, s); }, steps)
                  == Verdict::Possible;
}

template <typename Attempt> SeatingPlan::Verdict SeatingPlan::searchPatiently(Attempt attempt) const {
    // A short search in a fixed order settles most classes, a seating found
    // or none there; a long one goes on in random orders from a generator
    // of the plan's own (the program's is not touched), then in the fixed
    // order again with what is left, which can tell that there is none.
    Steps quick;
    quick.budget = quick.limit = searchBudget / 100;
    if (attempt(false, quick))
        return Verdict::Possible;
    if (quick.taken <= quick.limit)
        return Verdict::Impossible;
    std::uint32_t state = 20261213u;
    Steps shuffled;
    shuffled.own = &state;
    shuffled.budget = searchBudget / 2;
    if (const Verdict v = restarting(attempt, shuffled); v != Verdict::Undecided)
        return v;
    Steps rest;
    rest.budget = rest.limit = searchBudget / 2;
    if (attempt(false, rest))
        return Verdict::Possible;
    return rest.taken > rest.limit ? Verdict::Undecided : Verdict::Impossible;
}

SeatingPlan::Verdict SeatingPlan::verdict() const {
    if (!startsPossible())
        return Verdict::Impossible;
    std::vector<int> assignment;
    return searchPatiently(
        [&](bool randomOrder, Steps &steps) { return searchAfresh(assignment, randomOrder, steps); });
}

bool SeatingPlan::allows(int row, SeatNumber seat) const {
    const int k = studentOf(row);
    const auto it = std::find(seats.begin(), seats.end(), seat);
    if (k < 0 || it == seats.end())
        return false;
    const int j = static_cast<int>(it - seats.begin());
    if (!((domain[static_cast<size_t>(k)] >> j) & 1))
        return false;
    std::vector<int> assignment(rows.size(), -1);
    std::vector<Mask> domains = domain;
    const Mask used = Mask(1) << j;
    for (const Partner &p : partners[static_cast<size_t>(k)]) {
        Mask &d = domains[static_cast<size_t>(p.student)];
        const Mask around = (p.near ? nearSeats : deskSeat)[static_cast<size_t>(j)];
        d &= p.together ? around : ~around;
        if ((d & ~used) == 0)
            return false;
    }
    if (groupsOn && groupAt[static_cast<size_t>(j)] >= 0)
        for (const int p : apartInGroup[static_cast<size_t>(k)]) {
            Mask &d = domains[static_cast<size_t>(p)];
            d &= ~groupSeats[static_cast<size_t>(groupAt[static_cast<size_t>(j)])];
            if ((d & ~used) == 0)
                return false;
        }
    assignment[static_cast<size_t>(k)] = j;
    PatternState pattern = heldPattern();
    addToPattern(pattern, k, j, 1);
    if (pattern.least > allowance)
        return false;
    GroupState groups = heldInGroups;
    if (groupsOn) {
        addToGroups(groups, k, j, 1);
        if (!groupsMayKeep(groups, false))
            return false;
    }
    // As the verdict searches: at once, then in random orders.
    return searchPatiently([&](bool randomOrder, Steps &steps) {
        std::vector<int> a = assignment;
        std::vector<Mask> d = domains;
        PatternState p = pattern;
        GroupState g = groups;
        return searchFrom(a, d, used, randomOrder, steps, p, g);
    }) == Verdict::Possible;
}

std::vector<SeatNumber> SeatingPlan::seatsFor(int row) const {
    std::vector<SeatNumber> out;
    for (const SeatNumber s : seats)
        if (allows(row, s))
            out.push_back(s);
    return out;
}

std::vector<int> SeatingPlan::rejectionSample(long tries, bool &found) const {
    std::vector<int> assignment;
    found = false;
    if (rows.size() > seats.size())
        return {};
    for (long attempt = 0; attempt < tries; ++attempt) {
        ++spent.tries;
        if (tryOnce(assignment)) {
            found = true;
            return assignment;
        }
    }
    return {};
}

std::vector<int> SeatingPlan::searchSample(long budget) const {
    std::vector<int> assignment;
    ++spent.searches;
    Steps steps;
    steps.budget = budget;
    if (search(assignment, steps))
        return assignment;
    return {};
}

std::vector<int> SeatingPlan::sample() const {
    bool found = false;
    std::vector<int> assignment = rejectionSample(rejectionBudget, found);
    if (found || rows.size() > seats.size())
        return assignment;
    return searchSample(searchBudget);
}

std::vector<SeatNumber> SeatingPlan::seatsOf(const std::vector<int> &assignment) const {
    std::vector<SeatNumber> out;
    out.reserve(assignment.size());
    for (const int j : assignment)
        out.push_back(seats[static_cast<size_t>(j)]);
    return out;
}

std::optional<std::vector<SeatNumber>> SeatingPlan::drawSeatingExactly(long tries) const {
    bool found = false;
    const std::vector<int> assignment = rejectionSample(tries, found);
    if (!found)
        return std::nullopt;
    return seatsOf(assignment);
}

std::vector<SeatNumber> SeatingPlan::searchSeating(long steps) const {
    return seatsOf(searchSample(steps));
}

double SeatingPlan::searchShare() const {
    if (rows.empty() || rows.size() > seats.size())
        return 0;
    // Tries until enough seatings were found to tell the rate, or as many
    // as twenty ticks may make: none found there, practically every tick
    // uses up its tries.
    std::uint32_t state = 20261212u;
    const auto pick = [&state](std::int32_t range) {
        state = state * 1103515245u + 12345u;
        return static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    std::vector<int> assignment;
    int found = 0;
    int tries = 0;
    while (tries < 20 * rejectionBudget && found < 100) {
        ++tries;
        found += tryWith(assignment, pick);
    }
    if (found == 0)
        return 1;
    const double share = std::pow(1 - static_cast<double>(found) / tries, rejectionBudget);
    return share < 1e-6 ? 0 : share;
}

SeatingPlan::Effort SeatingPlan::effort() {
    return spent;
}

SeatNumber SeatingPlan::drawSeat(int row) const {
    const int k = studentOf(row);
    if (k < 0)
        return {};
    const std::vector<int> seating = sample();
    return seating.empty() ? SeatNumber() : seats[static_cast<size_t>(seating[static_cast<size_t>(k)])];
}

std::vector<SeatNumber> SeatingPlan::drawSeating() const {
    return seatsOf(sample());
}

bool SeatingPlan::keeps(const std::vector<SeatNumber> &seating) const {
    if (seating.size() != rows.size())
        return false;
    std::vector<int> index;
    Mask used = 0;
    for (size_t k = 0; k < seating.size(); ++k) {
        const auto it = std::find(seats.begin(), seats.end(), seating[k]);
        if (it == seats.end())
            return false;
        const int j = static_cast<int>(it - seats.begin());
        if (((used >> j) & 1) || !((domain[k] >> j) & 1))
            return false;
        used |= Mask(1) << j;
        index.push_back(j);
    }
    for (size_t k = 0; k < index.size(); ++k)
        for (const Partner &p : partners[k])
            if (related(index[k], index[static_cast<size_t>(p.student)], p.near) != p.together)
                return false;
    PatternState pattern = heldPattern();
    for (size_t k = 0; k < index.size(); ++k)
        addToPattern(pattern, static_cast<int>(k), index[k], 1);
    if (!groupsOn)
        return pattern.least <= allowance;
    GroupState groups = heldInGroups;
    for (size_t k = 0; k < index.size(); ++k) {
        for (const int other : apartInGroup[k])
            if (groupAt[static_cast<size_t>(index[k])] >= 0
                && groupAt[static_cast<size_t>(index[k])] == groupAt[static_cast<size_t>(index[static_cast<size_t>(other)])])
                return false;
        addToGroups(groups, static_cast<int>(k), index[k], 1);
    }
    return pattern.least <= allowance && groupsMayKeep(groups, true);
}

namespace {

// The first 1, 2 or 3 rows of seats (from the front or the back) that more
// students must sit in than they have free seats: levels by student, ends
// the free seats within each number of rows.
std::optional<SeatingPlan::Shortage> shortageOf(const std::vector<int> &levels, const int (&ends)[5]) {
    for (int rowsOfSeats = 1; rowsOfSeats <= 3; ++rowsOfSeats) {
        const int students =
            static_cast<int>(std::count_if(levels.begin(), levels.end(), [&](int l) { return l <= rowsOfSeats; }));
        if (students > ends[rowsOfSeats])
            return SeatingPlan::Shortage{rowsOfSeats, students, ends[rowsOfSeats]};
    }
    return std::nullopt;
}

} // namespace

std::optional<SeatingPlan::Shortage> SeatingPlan::frontShortage() const {
    return shortageOf(level, bandEnd);
}

std::optional<SeatingPlan::Shortage> SeatingPlan::backShortage() const {
    return shortageOf(backLevel, backEnd);
}

SeatingPlan::PatternShortfall SeatingPlan::patternShortfall() const {
    return patternOn ? shortfall : PatternShortfall{};
}

int SeatingPlan::rowWithoutAnySeat() const {
    for (size_t k = 0; k < rows.size(); ++k)
        if (domain[k] == 0)
            return rows[k];
    return 0;
}
