/*
 * Turns the teacher's seat conditions, the pairs and seats taken from the history, and the roster
 * order into DrawConditions indexed by roster row. Students are found by SeatConditions::rowOf or
 * by attendance number. An entry whose student cannot be found, or a pair that resolves to one
 * row, is dropped. examine decides with SeatingPlan whether some seating keeps all these
 * conditions. When none does, it removes conditions one kind at a time, in a fixed order, and
 * blames the first whose removal makes a seating possible. describe writes the conditions in force
 * as one line for the draw record.
 */
#include "draw/ConditionsInForce.h"

#include "conditions/SeatConditions.h"
#include "roster/Roster.h"
#include "seats/SeatGroups.h"
#include "seats/SeatLayout.h"

#include <QStringList>

#include <map>
#include <optional>
#include <utility>

namespace conditionsinforce {

namespace {

QString nameOf(const Roster &roster, int row) {
    return roster.cell(roster::nameCol, row).toUnicode();
}

// Row 0 is skipped because students start at row 1 here. When two rows share an attendance number,
// emplace keeps the first.
std::map<QByteArray, int> rowsByAttendance(const Roster &roster) {
    std::map<QByteArray, int> rows;
    for (int r = 1; r < roster.rowCount(); ++r)
        rows.emplace(roster.cell(roster::attendanceCol, r).bytes(), r);
    return rows;
}

// The pairs the teacher named, as attendance numbers "3-17"; those from the
// history only counted.
template <typename Pairs> QStringList namedPairs(const Roster &roster, const Pairs &pairs, int &fromHistory) {
    QStringList named;
    for (const auto &p : pairs) {
        // fromHistory is only incremented, so the caller must set it to zero before the call.
        if (p.fromHistory) {
            ++fromHistory;
            continue;
        }
        named << roster.cell(roster::attendanceCol, p.row).toUnicode() + QLatin1Char('-')
                     + roster.cell(roster::attendanceCol, p.otherRow).toUnicode();
    }
    return named;
}

} // namespace

// rowOf gives 0 for a student no longer in the roster, and the `if` skips that entry. Front and
// back entries keep their row counts, apart pairs go in as Near and not from the history, and
// together pairs keep sameDesk.
void addConditions(DrawConditions &out, const Roster &roster, const SeatConditions &conditions) {
    for (const SeatConditions::Front &f : conditions.front)
        if (const int row = SeatConditions::rowOf(roster, f.attendance, f.name))
            out.front.push_back({row, f.rows});
    for (const SeatConditions::Back &b : conditions.back)
        if (const int row = SeatConditions::rowOf(roster, b.attendance, b.name))
            out.back.push_back({row, b.rows});
    for (const SeatConditions::Apart &a : conditions.apart) {
        const int row = SeatConditions::rowOf(roster, a.attendance, a.name);
        const int other = SeatConditions::rowOf(roster, a.otherAttendance, a.otherName);
        // A pair that names the same student twice would constrain nothing and is dropped.
        if (row && other && row != other)
            out.pairs.push_back({row, other, DrawConditions::Apart::Near, false});
    }
    for (const SeatConditions::Together &t : conditions.together) {
        const int row = SeatConditions::rowOf(roster, t.attendance, t.name);
        const int other = SeatConditions::rowOf(roster, t.otherAttendance, t.otherName);
        if (row && other && row != other)
            out.together.push_back({row, other, t.sameDesk});
    }
}

void addPattern(DrawConditions &out, const Roster &roster, const SeatConditions &conditions,
                const std::map<SjisText, SeatNumber> &lastSeats) {
    // Any gender other than Boy becomes Girl.
    const auto toDraw = [](SeatConditions::Gender g) {
        return g == SeatConditions::Gender::Boy ? DrawConditions::Gender::Boy : DrawConditions::Gender::Girl;
    };
    for (const SeatConditions::Student &g : conditions.genders)
        if (const int row = SeatConditions::rowOf(roster, g.attendance, g.name))
            out.genders.push_back({row, toDraw(g.gender)});
    // The pattern is converted through its integer value, so the two enums must list their
    // patterns in the same order.
    out.pattern = static_cast<DrawConditions::Pattern>(static_cast<int>(conditions.pattern));
    if (conditions.pattern != SeatConditions::Pattern::Kept)
        return;
    // A keptSeats entry takes the gender the conditions give that attendance number, whether or
    // not the student is still in the roster. Non-seats and students with no gender set are
    // skipped. The first matching gender entry wins.
    for (const auto &[attendance, seat] : lastSeats) {
        if (!seat.isSeat())
            continue;
        for (const SeatConditions::Student &g : conditions.genders)
            if (g.attendance == attendance) {
                out.keptSeats[seat.value()] = toDraw(g.gender);
                break;
            }
    }
}

QString patternNote(const SeatingPlan &plan, DrawConditions::Pattern pattern) {
    const SeatingPlan::PatternShortfall s = plan.patternShortfall();
    // breaks of 0 means the pattern holds at every seat, and the caller gets an empty note.
    if (s.breaks == 0)
        return {};
    QString why;
    // Only when exactly one sex is in surplus is the surplus given as the reason; otherwise the
    // breaks come from seats already fixed. For example, boysOver 2, girlsOver 0 and breaks 2
    // under DeskPairs give "男子が2人多いため、2組の机は男女のペアになりません".
    if (s.boysOver > 0 && s.girlsOver == 0)
        why = QStringLiteral("男子が%1人多いため、").arg(s.boysOver);
    else if (s.girlsOver > 0 && s.boysOver == 0)
        why = QStringLiteral("女子が%1人多いため、").arg(s.girlsOver);
    else
        why = QStringLiteral("すでに決まっている席があるため、");
    // DeskPairs counts broken desks; every other pattern counts seats.
    if (pattern == DrawConditions::Pattern::DeskPairs)
        return why + QStringLiteral("%1組の机は男女のペアになりません").arg(s.breaks);
    return why + QStringLiteral("%1席は男女の並びになりません").arg(s.breaks);
}

std::vector<std::pair<int, int>> matesByRow(const Roster &roster, const AttendancePairs &mates) {
    const std::map<QByteArray, int> rows = rowsByAttendance(roster);
    std::vector<std::pair<int, int>> out;
    for (const auto &[a, b] : mates) {
        const auto ra = rows.find(a.bytes());
        const auto rb = rows.find(b.bytes());
        // A pair is dropped when either attendance number is missing from the roster, or when both
        // map to one row.
        if (ra != rows.end() && rb != rows.end() && ra->second != rb->second)
            out.emplace_back(ra->second, rb->second);
    }
    return out;
}

void addFormerMates(DrawConditions &out, const Roster &roster, const AttendancePairs &mates) {
    for (const auto &[a, b] : matesByRow(roster, mates))
        out.pairs.push_back({a, b, DrawConditions::Apart::DeskMates, true});
}

// The roster's attendance bytes are wrapped as SjisText to look up the last seats. A student with
// no last seat, or whose last position is not a seat, gets no leave entry and may sit anywhere.
void addLastSeats(DrawConditions &out, const Roster &roster, const std::map<SjisText, SeatNumber> &seats) {
    for (const auto &[attendance, row] : rowsByAttendance(roster))
        if (const auto at = seats.find(SjisText(attendance)); at != seats.end() && at->second.isSeat())
            out.leave.push_back({row, at->second});
}

void addGroups(DrawConditions &out, const Roster &roster, const SeatConditions &conditions, const SeatLayout &layout,
               const SeatGroups &groups, int seatCount) {
    // Without 班 on the layout the conditions on them ask nothing.
    if (!conditions.hasGroupConditions() || groups.count() == 0)
        return;
    // There is one slot per seat plus slot 0, so a seat number indexes the vector directly and
    // slot 0 stays 0. A negative seatCount still gives a vector of size 1.
    out.groupOfSeat.assign(static_cast<size_t>(std::max(seatCount, 0)) + 1, 0);
    for (int s = 1; s <= seatCount; ++s)
        out.groupOfSeat[static_cast<size_t>(s)] = groups.at(layout.position(SeatNumber(s)));
    for (const SeatConditions::Spread &sp : conditions.spread)
        if (const int row = SeatConditions::rowOf(roster, sp.attendance, sp.name))
            out.spread.push_back(row);
    for (const SeatConditions::GroupApart &a : conditions.groupApart) {
        const int row = SeatConditions::rowOf(roster, a.attendance, a.name);
        const int other = SeatConditions::rowOf(roster, a.otherAttendance, a.otherName);
        if (row && other && row != other)
            out.groupApart.push_back({row, other, false});
    }
    out.groupGenders = conditions.groupGenders;
}

void addFormerGroupMates(DrawConditions &out, const Roster &roster, const AttendancePairs &mates) {
    for (const auto &[a, b] : matesByRow(roster, mates))
        out.groupApart.push_back({a, b, true});
}

void addRosterOrderMates(DrawConditions &out, const Roster &roster, const SeatLayout &layout) {
    // Row r is taken as seat r. Each desk is added once, from its lower seat, and only when both
    // seats hold students. For example, with seat 4 as seat 3's mate, the pair is added at r=3 and
    // skipped at r=4.
    for (int r = 1; r <= roster.studentCount(); ++r) {
        const SeatNumber mate = layout.deskMate(SeatNumber(r));
        if (mate.value() > r && mate.value() <= roster.studentCount())
            out.pairs.push_back({r, mate.value(), DrawConditions::Apart::DeskMates, true});
    }
}

Finding examine(const Roster &roster, const SeatLayout &layout, int seatCount, const DrawConditions &conditions) {
    Finding found;
    // Two students to sit together whom a pair keeps apart where together
    // means: said at once, not left to a search that may not finish.
    for (const DrawConditions::Together &t : conditions.together)
        for (const DrawConditions::Pair &p : conditions.pairs) {
            // The pair matches in either order.
            const bool same = (p.row == t.row && p.otherRow == t.otherRow) || (p.row == t.otherRow && p.otherRow == t.row);
            // A DeskMates pair conflicts only with a same-desk together; a Near pair conflicts
            // with either kind.
            if (!same || (p.kind == DrawConditions::Apart::DeskMates && !t.sameDesk))
                continue;
            found.verdict = SeatingPlan::Verdict::Impossible;
            found.historyIsTheCause = p.fromHistory;
            found.conflict = p.fromHistory
                                 ? QStringLiteral("%1さんと%2さんは前に隣同士だったため、同じ机にできません")
                                 : QStringLiteral("%1さんと%2さんは、離す組と近くに座らせる組の両方に入っています");
            found.conflict = found.conflict.arg(nameOf(roster, t.row), nameOf(roster, t.otherRow));
            return found;
        }
    // This single plan serves the shortage, seatless-row and verdict checks below.
    const SeatingPlan plan(roster, layout, seatCount, conditions);
    const std::pair<std::optional<SeatingPlan::Shortage>, QString> shortages[] = {
        {plan.frontShortage(), QStringLiteral("前の席の生徒%1人に、前から%2行の空席は%3席です")},
        {plan.backShortage(), QStringLiteral("後ろの席の生徒%1人に、後ろから%2行の空席は%3席です")},
    };
    // The front shortage is reported before the back one. The arguments fill students, rows and
    // seats in that order.
    for (const auto &[shortage, text] : shortages)
        if (shortage) {
            found.verdict = SeatingPlan::Verdict::Impossible;
            found.conflict = text.arg(shortage->students).arg(shortage->rows).arg(shortage->seats);
            return found;
        }
    // rowWithoutAnySeat gives 0 when every student has some seat.
    if (const int row = plan.rowWithoutAnySeat()) {
        found.verdict = SeatingPlan::Verdict::Impossible;
        found.conflict = QStringLiteral("%1さんの座れる席がありません").arg(nameOf(roster, row));
        return found;
    }
    found.verdict = plan.verdict();
    // A possible seating returns with an empty conflict.
    if (found.verdict == SeatingPlan::Verdict::Possible)
        return found;
    // An undecided plan gets no removal search, since those searches could end undecided too.
    if (found.verdict == SeatingPlan::Verdict::Undecided) {
        found.conflict = QStringLiteral("座席の条件が複雑すぎて確かめられません");
        return found;
    }

    // Which condition stands in the way: the history as a whole, else the
    // first pair the teacher named without which a seating exists.
    DrawConditions without = conditions;
    std::erase_if(without.pairs, [](const DrawConditions::Pair &p) { return p.fromHistory; });
    // The size check avoids building the same plan again when no history pairs exist.
    if (without.pairs.size() < conditions.pairs.size()
        && SeatingPlan(roster, layout, seatCount, without).verdict() == SeatingPlan::Verdict::Possible) {
        found.historyIsTheCause = true;
        found.conflict = QStringLiteral("前に隣同士だった人を離す座り方がありません");
        return found;
    }
    // Each relaxation below counts as the cause only when its plan is Possible; an Undecided
    // result does not count.
    if (conditions.pattern != DrawConditions::Pattern::None) {
        DrawConditions plain = conditions;
        plain.pattern = DrawConditions::Pattern::None;
        if (SeatingPlan(roster, layout, seatCount, plain).verdict() == SeatingPlan::Verdict::Possible) {
            found.conflict = QStringLiteral("男女の並びとほかの条件を両方満たす座り方がありません");
            return found;
        }
    }
    if (!conditions.leave.empty()) {
        DrawConditions staying = conditions;
        staying.leave.clear();
        if (SeatingPlan(roster, layout, seatCount, staying).verdict() == SeatingPlan::Verdict::Possible) {
            found.conflict = QStringLiteral("全員が前回と違う席に移る座り方がありません");
            return found;
        }
    }
    if (conditions.hasGroupConditions()) {
        // Each candidate works on its own copy, so removals never add up from one try to the next.
        const auto possibleWithout = [&](auto change) {
            DrawConditions less = conditions;
            change(less);
            return SeatingPlan(roster, layout, seatCount, less).verdict() == SeatingPlan::Verdict::Possible;
        };
        if (possibleWithout([](DrawConditions &c) {
                std::erase_if(c.groupApart, [](const DrawConditions::GroupPair &p) { return p.fromHistory; });
            })) {
            found.conflict = QStringLiteral("前に同じ班だった人を別の班にする座り方がありません");
            return found;
        }
        if (!conditions.spread.empty() && possibleWithout([](DrawConditions &c) { c.spread.clear(); })) {
            found.conflict = QStringLiteral("班に分散する生徒を各班に均等に分けられません");
            return found;
        }
        if (conditions.groupGenders && possibleWithout([](DrawConditions &c) { c.groupGenders = false; })) {
            found.conflict = QStringLiteral("どの班も男女を均等にする座り方がありません");
            return found;
        }
        // The named group pairs are tried one at a time, each removed by its index from a fresh
        // copy; pairs from the history were judged as a whole above.
        for (size_t i = 0; i < conditions.groupApart.size(); ++i) {
            const DrawConditions::GroupPair &p = conditions.groupApart[i];
            if (!p.fromHistory && possibleWithout([i](DrawConditions &c) {
                    c.groupApart.erase(c.groupApart.begin() + static_cast<std::ptrdiff_t>(i));
                })) {
                found.conflict = QStringLiteral("%1さんと%2さんを別の班にできません")
                                     .arg(nameOf(roster, p.row), nameOf(roster, p.otherRow));
                return found;
            }
        }
    }
    // The together pairs come before the named apart pairs, so when either removal would help, the
    // together pair is blamed.
    for (size_t i = 0; i < conditions.together.size(); ++i) {
        DrawConditions less = conditions;
        less.together.erase(less.together.begin() + static_cast<std::ptrdiff_t>(i));
        if (SeatingPlan(roster, layout, seatCount, less).verdict() == SeatingPlan::Verdict::Possible) {
            found.conflict = QStringLiteral("%1さんと%2さんを近くに座らせられません")
                                 .arg(nameOf(roster, conditions.together[i].row),
                                      nameOf(roster, conditions.together[i].otherRow));
            return found;
        }
    }
    // History pairs are skipped because they were judged as a whole at the start of the search.
    for (size_t i = 0; i < conditions.pairs.size(); ++i) {
        if (conditions.pairs[i].fromHistory)
            continue;
        DrawConditions less = conditions;
        less.pairs.erase(less.pairs.begin() + static_cast<std::ptrdiff_t>(i));
        if (SeatingPlan(roster, layout, seatCount, less).verdict() == SeatingPlan::Verdict::Possible) {
            found.conflict = QStringLiteral("%1さんと%2さんを離して座らせられません")
                                 .arg(nameOf(roster, conditions.pairs[i].row), nameOf(roster, conditions.pairs[i].otherRow));
            return found;
        }
    }
    // This is reached when no single removal tried above makes a seating possible.
    found.conflict = QStringLiteral("座席の条件をすべて満たす座り方がありません");
    return found;
}

// Students appear by attendance number, not by name. Sections with nothing in them are left out,
// so no conditions give an empty string.
QString describe(const Roster &roster, const DrawConditions &conditions, int rounds) {
    QStringList parts;
    QStringList front;
    for (const DrawConditions::Front &f : conditions.front)
        front << QStringLiteral("%1(%2行)").arg(roster.cell(roster::attendanceCol, f.row).toUnicode()).arg(f.rows);
    if (!front.isEmpty())
        parts << QStringLiteral("前の席: ") + front.join(QLatin1Char(' '));
    QStringList back;
    for (const DrawConditions::Back &b : conditions.back)
        back << QStringLiteral("%1(%2行)").arg(roster.cell(roster::attendanceCol, b.row).toUnicode()).arg(b.rows);
    if (!back.isEmpty())
        parts << QStringLiteral("後ろの席: ") + back.join(QLatin1Char(' '));
    // The history pairs are only counted here. rounds comes from the caller and is only displayed.
    int mates = 0;
    const QStringList apart = namedPairs(roster, conditions.pairs, mates);
    if (!apart.isEmpty())
        parts << QStringLiteral("離す: ") + apart.join(QLatin1Char(' '));
    QStringList desk;
    QStringList near;
    for (const DrawConditions::Together &t : conditions.together)
        (t.sameDesk ? desk : near) << roster.cell(roster::attendanceCol, t.row).toUnicode() + QLatin1Char('-')
                                          + roster.cell(roster::attendanceCol, t.otherRow).toUnicode();
    if (!desk.isEmpty())
        parts << QStringLiteral("同じ机: ") + desk.join(QLatin1Char(' '));
    if (!near.isEmpty())
        parts << QStringLiteral("近く: ") + near.join(QLatin1Char(' '));
    if (mates > 0)
        parts << QStringLiteral("前に隣同士: 過去%1回 %2組").arg(rounds).arg(mates);
    // The count is the number of students who have a last seat, not the size of the roster.
    if (!conditions.leave.empty())
        parts << QStringLiteral("全員が席を移動: %1人").arg(conditions.leave.size());
    if (conditions.pattern != DrawConditions::Pattern::None) {
        int boys = 0;
        int girls = 0;
        // Any gender other than Boy is counted as a girl.
        for (const DrawConditions::Student &g : conditions.genders)
            (g.gender == DrawConditions::Gender::Boy ? boys : girls)++;
        // The pattern goes back to SeatConditions through its integer value, the reverse of
        // addPattern. The break count is shown only when it is positive.
        parts << QStringLiteral("男女の並び: %1（男子%2人 女子%3人")
                     .arg(SeatConditions::patternName(static_cast<SeatConditions::Pattern>(static_cast<int>(conditions.pattern))))
                     .arg(boys)
                     .arg(girls)
                 + (conditions.patternBreaks > 0 ? QStringLiteral(" 崩れ%1").arg(conditions.patternBreaks) : QString())
                 + QStringLiteral("）");
    }
    if (!conditions.spread.empty()) {
        QStringList spread;
        for (const int row : conditions.spread)
            spread << roster.cell(roster::attendanceCol, row).toUnicode();
        parts << QStringLiteral("班に分散: ") + spread.join(QLatin1Char(' '));
    }
    // Named and history group pairs are counted separately, as with desk-mates above.
    int groupMates = 0;
    const QStringList groupApart = namedPairs(roster, conditions.groupApart, groupMates);
    if (!groupApart.isEmpty())
        parts << QStringLiteral("別の班: ") + groupApart.join(QLatin1Char(' '));
    if (conditions.groupGenders)
        parts << QStringLiteral("班の男女を均等");
    if (groupMates > 0)
        parts << QStringLiteral("前に同じ班: %1組").arg(groupMates);
    return parts.join(QStringLiteral(" / "));
}

} // namespace conditionsinforce
