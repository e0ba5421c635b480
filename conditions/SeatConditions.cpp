/*
 * Reads and writes a class's seat conditions as a six-column CSV beside the roster, one row per
 * condition, with the kind of condition in the first column. parse checks each row after the
 * header and sorts it by kind into the SeatConditions fields, stopping at the first row it cannot
 * read. bytes writes those fields back as rows, grouped by kind. Both directions use the same kind
 * texts, so every kind bytes writes is one that parse accepts. genderOf, rowOf and confirmNames
 * match conditions to students by attendance number together with the name.
 */
#include "conditions/SeatConditions.h"

#include "roster/Roster.h"
#include "roster/RosterCsv.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

// The header's column captions. parse requires at least this many fields on every row, and bytes
// pads every row to this width with empty cells where a kind has no value.
const char *const columnNames[] = {"条件", "出席番号", "氏名", "相手の出席番号", "相手の氏名", "列数"};
constexpr size_t columnCount = std::size(columnNames);

// Each kind text is built once, on the first call, and then compared against the first column of
// every row.
const SjisText &frontKind() {
    static const SjisText k = SjisText::lit("前の席");
    return k;
}
const SjisText &backKind() {
    static const SjisText k = SjisText::lit("後ろの席");
    return k;
}
const SjisText &everyoneMovesKind() {
    static const SjisText k = SjisText::lit("全員が席を移動");
    return k;
}
const SjisText &sameDeskKind() {
    static const SjisText k = SjisText::lit("同じ机にする");
    return k;
}
const SjisText &nearKind() {
    static const SjisText k = SjisText::lit("近くにする");
    return k;
}
const SjisText &boyKind() {
    static const SjisText k = SjisText::lit("男子");
    return k;
}
const SjisText &girlKind() {
    static const SjisText k = SjisText::lit("女子");
    return k;
}
// The patterns' kinds, by SeatConditions::Pattern (None has none).
const SjisText &patternKind(SeatConditions::Pattern p) {
    // Indexed by the enum's value, so the order follows None, Checker, DeskPairs, Columns, Kept.
    // None's empty text is never written, because bytes skips Pattern::None.
    static const SjisText kinds[] = {SjisText(), SjisText::lit("市松模様"), SjisText::lit("男女ペア"),
                                     SjisText::lit("列ごとに男女"), SjisText::lit("今の席の男女")};
    return kinds[static_cast<int>(p)];
}
// The patterns parse looks for. None is left out, so no row is ever read as no pattern.
constexpr SeatConditions::Pattern patterns[] = {SeatConditions::Pattern::Checker, SeatConditions::Pattern::DeskPairs,
                                                SeatConditions::Pattern::Columns, SeatConditions::Pattern::Kept};

const SjisText &spreadKind() {
    static const SjisText k = SjisText::lit("班に分散");
    return k;
}
const SjisText &groupApartKind() {
    static const SjisText k = SjisText::lit("別の班");
    return k;
}
const SjisText &groupGendersKind() {
    static const SjisText k = SjisText::lit("班の男女を均等");
    return k;
}
const SjisText &groupRoundsKind() {
    static const SjisText k = SjisText::lit("班の重複なし");
    return k;
}

const SjisText &apartKind() {
    static const SjisText k = SjisText::lit("離す");
    return k;
}

} // namespace

// Example: "/x/1年2組.csv" gives "/x/1年2組_条件.csv". completeBaseName keeps everything before the last
// dot, so "a.b.csv" gives "a.b_条件.csv".
QString SeatConditions::pathFor(const QString &rosterPath) {
    const QFileInfo roster(rosterPath);
    return roster.dir().filePath(roster.completeBaseName() + QStringLiteral("_条件.csv"));
}

// On failure this returns nullopt with problem set: by readSideFile when the file as a whole can't
// be read, or here with the number of the failing row.
std::optional<SeatConditions> SeatConditions::parse(const QByteArray &bytes, QString &problem) {
    SeatConditions c;
    const std::optional<std::vector<rostercsv::Fields>> lines =
        rostercsv::readSideFile(bytes, QStringLiteral("座席の条件"), columnNames, {0}, problem);
    if (!lines)
        return std::nullopt;
    // Row 0 is the header that bytes writes, so reading starts at 1. The message counts rows from
    // 1, so the first condition row is reported as row 2.
    for (size_t i = 1; i < lines->size(); ++i) {
        const rostercsv::Fields &f = (*lines)[i];
        const auto bad = [&] {
            problem = QStringLiteral("座席の条件の %1 行目が読めません").arg(i + 1);
            return std::nullopt;
        };
        // A row shorter than six fields fails the whole file, even for kinds that read only the
        // first field.
        if (f.size() < columnCount)
            return bad();
        const SjisText kind(f[0]);
        // The flag kinds ignore every other column, and repeated rows just set the flag again.
        if (kind == everyoneMovesKind()) {
            c.everyoneMoves = true;
            continue;
        }
        if (kind == groupGendersKind()) {
            c.groupGenders = true;
            continue;
        }
        if (kind == groupRoundsKind()) {
            bool ok = false;
            const int rounds = f[5].toInt(&ok);
            // The rounds sit in the last column and must lie from 1 to maxGroupRounds; "0", text
            // or "6" fail.
            if (!ok || rounds < 1 || rounds > maxGroupRounds)
                return bad();
            c.groupRounds = rounds;
            continue;
        }
        // Where several pattern rows appear, the last one read wins.
        if (const auto p = std::find_if(std::begin(patterns), std::end(patterns),
                                        [&](Pattern q) { return patternKind(q) == kind; });
            p != std::end(patterns)) {
            c.pattern = *p;
            continue;
        }
        // Every kind past this point names a student, so an empty attendance number fails; the
        // name may be empty.
        if (f[1].isEmpty())
            return bad();
        if (kind == boyKind() || kind == girlKind()) {
            c.genders.push_back(
                Student{SjisText(f[1]), SjisText(f[2]), kind == boyKind() ? Gender::Boy : Gender::Girl});
        } else if (kind == frontKind() || kind == backKind()) {
            bool ok = false;
            const int rows = f[5].toInt(&ok);
            // Example: a front row with "4" in the last column fails here, and so does an empty
            // cell there.
            if (!ok || rows < 1 || rows > 3)
                return bad();
            if (kind == frontKind())
                c.front.push_back(Front{SjisText(f[1]), SjisText(f[2]), rows});
            else
                c.back.push_back(Back{SjisText(f[1]), SjisText(f[2]), rows});
        } else if (kind == spreadKind()) {
            c.spread.push_back(Spread{SjisText(f[1]), SjisText(f[2])});
        } else if (kind == apartKind() || kind == sameDeskKind() || kind == nearKind() || kind == groupApartKind()) {
            // A pair needs the other attendance number and may not name one student twice. A
            // repeated pair is kept as a second entry.
            if (f[3].isEmpty() || f[3] == f[1])
                return bad();
            if (kind == groupApartKind())
                c.groupApart.push_back(GroupApart{SjisText(f[1]), SjisText(f[2]), SjisText(f[3]), SjisText(f[4])});
            else if (kind == apartKind())
                c.apart.push_back(Apart{SjisText(f[1]), SjisText(f[2]), SjisText(f[3]), SjisText(f[4])});
            else
                c.together.push_back(Together{SjisText(f[1]), SjisText(f[2]), SjisText(f[3]), SjisText(f[4]),
                                              kind == sameDeskKind()});
        } else {
            // An unknown kind fails the whole file; it is not skipped.
            return bad();
        }
    }
    return c;
}

// Rows come out grouped by kind in a fixed order, so a file whose rows were mixed reads back with
// the same conditions in a different row order.
QByteArray SeatConditions::bytes() const {
    QByteArray out;
    rostercsv::appendHeader(out, columnNames);
    std::vector<QByteArray> cells;
    for (const Front &f : front) {
        // Unused columns are written as empty cells, which parse never reads for this kind.
        cells = {frontKind().bytes(), f.attendance.bytes(), f.name.bytes(), {}, {}, QByteArray::number(f.rows)};
        rostercsv::appendRow(out, cells);
    }
    for (const Back &b : back) {
        cells = {backKind().bytes(), b.attendance.bytes(), b.name.bytes(), {}, {}, QByteArray::number(b.rows)};
        rostercsv::appendRow(out, cells);
    }
    for (const Apart &a : apart) {
        cells = {apartKind().bytes(), a.attendance.bytes(), a.name.bytes(), a.otherAttendance.bytes(),
                 a.otherName.bytes(), {}};
        rostercsv::appendRow(out, cells);
    }
    for (const Together &t : together) {
        // sameDesk chooses between two kinds of row, and parse turns either back into one Together
        // with the flag as it was.
        cells = {(t.sameDesk ? sameDeskKind() : nearKind()).bytes(), t.attendance.bytes(), t.name.bytes(),
                 t.otherAttendance.bytes(), t.otherName.bytes(), {}};
        rostercsv::appendRow(out, cells);
    }
    // The flags and the pattern write at most one row each. false, None and 0 write nothing, which
    // parse reads back as the defaults.
    if (everyoneMoves) {
        cells = {everyoneMovesKind().bytes(), {}, {}, {}, {}, {}};
        rostercsv::appendRow(out, cells);
    }
    for (const Student &g : genders) {
        cells = {(g.gender == Gender::Boy ? boyKind() : girlKind()).bytes(), g.attendance.bytes(), g.name.bytes(), {},
                 {}, {}};
        rostercsv::appendRow(out, cells);
    }
    if (pattern != Pattern::None) {
        cells = {patternKind(pattern).bytes(), {}, {}, {}, {}, {}};
        rostercsv::appendRow(out, cells);
    }
    for (const Spread &s : spread) {
        cells = {spreadKind().bytes(), s.attendance.bytes(), s.name.bytes(), {}, {}, {}};
        rostercsv::appendRow(out, cells);
    }
    for (const GroupApart &a : groupApart) {
        cells = {groupApartKind().bytes(), a.attendance.bytes(), a.name.bytes(), a.otherAttendance.bytes(),
                 a.otherName.bytes(), {}};
        rostercsv::appendRow(out, cells);
    }
    if (groupGenders) {
        cells = {groupGendersKind().bytes(), {}, {}, {}, {}, {}};
        rostercsv::appendRow(out, cells);
    }
    // The count goes in the last column, where parse reads it.
    if (groupRounds > 0) {
        cells = {groupRoundsKind().bytes(), {}, {}, {}, {}, QByteArray::number(groupRounds)};
        rostercsv::appendRow(out, cells);
    }
    return out;
}

// Both fields must match: a student whose name differs from the listed one has no gender here.
std::optional<SeatConditions::Gender> SeatConditions::genderOf(const SjisText &attendance, const SjisText &name) const {
    for (const Student &g : genders)
        if (g.attendance == attendance && g.name == name)
            return g.gender;
    return std::nullopt;
}

QString SeatConditions::patternName(Pattern pattern) {
    switch (pattern) {
    case Pattern::None:
        return QStringLiteral("なし");
    case Pattern::Checker:
        return QStringLiteral("市松模様");
    case Pattern::DeskPairs:
        return QStringLiteral("男女ペア（机ごと）");
    case Pattern::Columns:
        return QStringLiteral("列ごとに男女");
    case Pattern::Kept:
        return QStringLiteral("今の席の男女を保つ");
    }
    // Reached only for a value outside the enum, and gives an empty name.
    return {};
}

// Row 0 is never searched, so 0 can mean "not found". The search stops at the first row with the
// attendance number: if that row's name differs, the result is 0 even when a later row holds the
// same number with this name.
int SeatConditions::rowOf(const Roster &roster, const SjisText &attendance, const SjisText &name) {
    for (int r = 1; r < roster.rowCount(); ++r)
        if (roster.cell(roster::attendanceCol, r) == attendance)
            return roster.cell(roster::nameCol, r) == name ? r : 0;
    return 0;
}

void SeatConditions::confirmNames(const Roster &roster) {
    // Copies the roster's name from the first row holding the attendance number. Where no row
    // holds it, the name stays as it was, so rowOf goes on returning 0 for that condition.
    auto nameOf = [&](const SjisText &attendance, SjisText &name) {
        for (int r = 1; r < roster.rowCount(); ++r)
            if (roster.cell(roster::attendanceCol, r) == attendance) {
                name = roster.cell(roster::nameCol, r);
                return;
            }
    };
    for (Front &f : front)
        nameOf(f.attendance, f.name);
    for (Back &b : back)
        nameOf(b.attendance, b.name);
    // Pair conditions confirm the names of both students.
    for (Apart &a : apart) {
        nameOf(a.attendance, a.name);
        nameOf(a.otherAttendance, a.otherName);
    }
    for (Together &t : together) {
        nameOf(t.attendance, t.name);
        nameOf(t.otherAttendance, t.otherName);
    }
    for (Student &g : genders)
        nameOf(g.attendance, g.name);
    for (Spread &s : spread)
        nameOf(s.attendance, s.name);
    for (GroupApart &a : groupApart) {
        nameOf(a.attendance, a.name);
        nameOf(a.otherAttendance, a.otherName);
    }
}
