/*
 * Keeps a class's seat-change history and reads and writes it as a CSV through the rostercsv
 * helpers. Parse groups the file's lines into rounds by round number and sorts them, and bytes
 * writes them back with the 班 column only when some seat has a 班. Record turns a finished roster
 * into a round, either replacing the last round when it redoes it or appending the next number.
 * The queries (lastSeats, deskMates, groupMates) all look back from the end of the rounds, leaving
 * out a last round that a draw today would redo.
 */
#include "history/ClassHistory.h"

#include "roster/Roster.h"
#include "roster/RosterCsv.h"
#include "seats/SeatGroups.h"
#include "seats/SeatLayout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <span>

namespace {

// The 班 column comes last, and only in the file of a class that had 班:
// the columns before it are those of every history file.
const char *const columnNames[] = {"回", "日付", "出席番号", "氏名", "くじ順", "座席番号", "隣の出席番号", "隣の氏名", "班"};
// The 班 column is the last name, at index 8; every history file has the 8 columns before it.
constexpr size_t groupCol = std::size(columnNames) - 1;
constexpr size_t columnCount = groupCol;
const std::span<const char *const> withoutGroups(columnNames, columnCount);

// Each student's draw order in a round: what a redone round shares with it.
std::map<QByteArray, QByteArray> ordersOf(const ClassHistory::Round &r) {
    // A duplicated attendance number keeps the order of its last seat.
    std::map<QByteArray, QByteArray> byStudent;
    for (const ClassHistory::Seat &s : r.seats)
        byStudent[s.attendance.bytes()] = s.order.bytes();
    return byStudent;
}

std::pair<SjisText, SjisText> ordered(const SjisText &a, const SjisText &b) {
    // Ordering each pair by bytes makes (a, b) and (b, a) one entry of a set.
    return a.bytes() < b.bytes() ? std::pair{a, b} : std::pair{b, a};
}

} // namespace

QString ClassHistory::pathFor(const QString &rosterPath) {
    const QFileInfo roster(rosterPath);
    // completeBaseName drops only the last suffix, so "a.b.csv" keeps "a.b_履歴.csv" in the same
    // folder.
    return roster.dir().filePath(roster.completeBaseName() + QStringLiteral("_履歴.csv"));
}

std::optional<ClassHistory> ClassHistory::parse(const QByteArray &bytes, QString &problem) {
    ClassHistory h;
    const std::optional<std::vector<rostercsv::Fields>> lines =
        rostercsv::readSideFile(bytes, QStringLiteral("席替えの履歴"), withoutGroups, {0, 5}, problem);
    if (!lines)
        return std::nullopt;
    // A column after the desk-mate's name is the 班 only by its name: other
    // columns a spreadsheet added stay unread, as they always were.
    const bool groupsRead = !lines->empty() && lines->front().size() > groupCol
                            && SjisText(lines->front()[groupCol]) == SjisText::lit(columnNames[groupCol]);
    std::map<int, size_t> byNumber;
    for (size_t i = 1; i < lines->size(); ++i) {
        const rostercsv::Fields &f = (*lines)[i];
        bool numberOk = false;
        bool seatOk = false;
        // A line shorter than the eight fixed columns leaves numberOk false and so fails as
        // unreadable.
        const int number = f.size() >= columnCount ? f[0].toInt(&numberOk) : 0;
        const int seat = f.size() >= columnCount ? f[5].toInt(&seatOk) : 0;
        const QDate date = f.size() >= columnCount ? QDate::fromString(QString::fromLatin1(f[1]), Qt::ISODate) : QDate();
        if (!numberOk || number < 1 || !seatOk || !SeatNumber(seat).isSeat() || !date.isValid() || f[2].isEmpty()) {
            problem = QStringLiteral("席替えの履歴の %1 行目が読めません").arg(i + 1);
            return std::nullopt;
        }
        // Lines of one round need not be adjacent. A round takes the date of its first line, and
        // later lines with the same number but another date join it unchanged.
        auto at = byNumber.find(number);
        if (at == byNumber.end()) {
            at = byNumber.emplace(number, h.all.size()).first;
            h.all.push_back(Round{number, date, {}});
        }
        h.all[at->second].seats.push_back(Seat{SjisText(f[2]), SjisText(f[3]), SjisText(f[4]), SeatNumber(seat),
                                               SjisText(f[6]), SjisText(f[7]),
                                               groupsRead && f.size() > groupCol ? SjisText(f[groupCol]) : SjisText()});
    }
    // Sorted by number, the last round is the newest, which record and the queries rely on.
    std::sort(h.all.begin(), h.all.end(), [](const Round &a, const Round &b) { return a.number < b.number; });
    return h;
}

bool ClassHistory::hasGroups() const {
    return std::any_of(all.begin(), all.end(), [](const Round &r) {
        return std::any_of(r.seats.begin(), r.seats.end(), [](const Seat &s) { return !s.group.isEmpty(); });
    });
}

QByteArray ClassHistory::bytes() const {
    QByteArray out;
    const bool groups = hasGroups();
    // Once any seat has a 班, every row gets the column, empty where the seat had none.
    rostercsv::appendHeader(out, groups ? std::span<const char *const>(columnNames) : withoutGroups);
    std::vector<QByteArray> cells;
    for (const Round &r : all)
        for (const Seat &s : r.seats) {
            cells = {QByteArray::number(r.number), r.date.toString(Qt::ISODate).toLatin1(),
                     s.attendance.bytes(), s.name.bytes(), s.order.bytes(), s.seat.text().bytes(),
                     s.mate.bytes(), s.mateName.bytes()};
            if (groups)
                cells.push_back(s.group.bytes());
            rostercsv::appendRow(out, cells);
        }
    return out;
}

void ClassHistory::record(const Roster &roster, const SeatLayout &layout, const SeatGroups &groups,
                          const QDate &date) {
    Round round;
    round.date = date;
    std::map<std::int32_t, int> rowOfSeat;
    // Maps each seat to the first roster row holding it, so a desk-mate's seat can find that row.
    for (int r = 1; r < roster.rowCount(); ++r) {
        std::int32_t seat = 0;
        if (inttext::tryParse(roster.cell(roster::seatCol, r).bytes(), seat))
            rowOfSeat.emplace(seat, r);
    }
    for (int r = 1; r < roster.rowCount(); ++r) {
        std::int32_t seat = 0;
        // The history knows students by attendance number: a student
        // without one could never be told apart in a later round, and a line
        // without one would make the whole file unreadable.
        if (!inttext::tryParse(roster.cell(roster::seatCol, r).bytes(), seat) || !SeatNumber(seat).isSeat()
            || roster.cell(roster::attendanceCol, r).isEmpty())
            continue;
        Seat s{roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r),
               roster.cell(roster::orderCol, r), SeatNumber(seat), {}, {}, {}};
        // A 班 numbered 0 means the position is in none, and the cell stays empty.
        if (const Position p = layout.position(SeatNumber(seat)); !p.isNone())
            if (const int group = groups.at(p); group != 0)
                s.group = SjisText(QByteArray::number(group));
        SeatNumber mate;
        try {
            mate = layout.deskMate(SeatNumber(seat));
        } catch (const std::exception &) {
            // A layout cell that is no number has no desk-mate to record.
        }
        // The mate is kept only when some row holds the mate's seat with an attendance number.
        if (const auto m = rowOfSeat.find(mate.value());
            !mate.isNone() && m != rowOfSeat.end() && !roster.cell(roster::attendanceCol, m->second).isEmpty()) {
            s.mate = roster.cell(roster::attendanceCol, m->second);
            s.mateName = roster.cell(roster::nameCol, m->second);
        }
        round.seats.push_back(std::move(s));
    }
    // A redo keeps the replaced round's number, so the numbering has no gap.
    if (!all.empty() && all.back().date == date && ordersOf(all.back()) == ordersOf(round)) {
        round.number = all.back().number;
        all.back() = std::move(round);
        return;
    }
    // The next number follows the last round, not a count of rounds. After removeRound, a removed
    // last number is reused and gaps in the middle remain.
    round.number = all.empty() ? 1 : all.back().number + 1;
    all.push_back(std::move(round));
}

void ClassHistory::removeRound(int number) {
    // Removes nothing when no round has the number.
    std::erase_if(all, [number](const Round &r) { return r.number == number; });
}

bool ClassHistory::redoes(const Roster &roster, const QDate &today) const {
    if (all.empty() || all.back().date != today)
        return false;
    std::map<QByteArray, QByteArray> now;
    for (int r = 1; r < roster.rowCount(); ++r)
        now[roster.cell(roster::attendanceCol, r).bytes()] = roster.cell(roster::orderCol, r).bytes();
    // The whole map must match, attendance number for attendance number, for a draw to count as a
    // redo.
    return ordersOf(all.back()) == now;
}

std::map<SjisText, SeatNumber> ClassHistory::lastSeats(const Roster &roster, const QDate &today) const {
    std::map<SjisText, SeatNumber> seats;
    // Example: 3 rounds with the last redone today gives end 2, so the seats of round index 1.
    const size_t end = redoes(roster, today) ? all.size() - 1 : all.size();
    if (end == 0)
        return seats;
    for (const Seat &s : all[end - 1].seats)
        seats.emplace(s.attendance, s.seat);
    return seats;
}

std::pair<size_t, size_t> ClassHistory::roundsBefore(int count, const Roster &roster, const QDate &today) const {
    const size_t end = redoes(roster, today) ? all.size() - 1 : all.size();
    // A negative count counts as none. Example: 5 rounds and a count of 2 give [3, 5), or [2, 4)
    // when the last round is a redo.
    const size_t n = static_cast<size_t>(std::max(count, 0));
    return {end > n ? end - n : 0, end};
}

std::set<std::pair<SjisText, SjisText>> ClassHistory::deskMates(int lastRounds, const Roster &roster,
                                                                const QDate &today) const {
    std::set<std::pair<SjisText, SjisText>> pairs;
    const auto [from, end] = roundsBefore(lastRounds, roster, today);
    for (size_t i = from; i < end; ++i)
        for (const Seat &s : all[i].seats)
            if (!s.mate.isEmpty() && s.mate != s.attendance)
                pairs.insert(ordered(s.attendance, s.mate));
    return pairs;
}

std::set<std::pair<SjisText, SjisText>> ClassHistory::groupMates(int lastRounds, const Roster &roster,
                                                                 const QDate &today) const {
    std::set<std::pair<SjisText, SjisText>> pairs;
    const auto [from, end] = roundsBefore(lastRounds, roster, today);
    for (size_t i = from; i < end; ++i) {
        // The 班 are taken one round at a time, so the same 班 number in two rounds never joins
        // their members.
        std::map<QByteArray, std::vector<SjisText>> members;
        for (const Seat &s : all[i].seats)
            if (!s.group.isEmpty())
                members[s.group.bytes()].push_back(s.attendance);
        for (const auto &[group, students] : members)
            for (size_t a = 0; a < students.size(); ++a)
                for (size_t b = a + 1; b < students.size(); ++b)
                    if (students[a] != students[b])
                        pairs.insert(ordered(students[a], students[b]));
    }
    return pairs;
}
