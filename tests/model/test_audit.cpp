#include "model/ChiSquare.h"
#include "model/ModelFixture.h"

#include "audit/Audit.h"
#include "conditions/SeatConditions.h"
#include "draw/SeatingPlan.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "roster/RosterCsv.h"
#include "seats/SeatGroups.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>

namespace {

// A class of six on six seats in real files: the roster, its conditions
// beside it, a settings file with the layout. s1 sits in the first row,
// s2 and s3 apart, s6 holds the back right seat.
class Audit : public ModelTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sys::setUserDataFolderForTesting(dir.filePath(QStringLiteral("data")));
        for (int c = 0; c < layout::columns; ++c)
            for (int r = 0; r < layout::rows; ++r)
                layout.setCell(c, r, c < 3 && r < 2 ? SjisText() : noSeatMark());
        layout.renumber();
        held = seatAt({2, 1});

        students.makeNew(6);
        for (int row = 1; row <= 6; ++row)
            students.setCell(roster::nameCol, row, SjisText("s" + QByteArray::number(row)));
        students.setSeat(6, held);
        textfile::save(rosterFile(), students.bytes());

        SeatConditions conditions;
        conditions.front.push_back({text("1"), text("s1"), 1});
        conditions.apart.push_back({text("2"), text("s2"), text("3"), text("s3")});
        textfile::save(SeatConditions::pathFor(rosterFile()), conditions.bytes());

        settings::save(settingsFile(), layout, SeatGroups(layout), {}, {});
    }
    void TearDown() override { sys::setUserDataFolderForTesting(QString()); }

    QString rosterFile() const { return dir.filePath(QStringLiteral("3年2組.csv")); }
    QString settingsFile() const { return dir.filePath(QStringLiteral("教室.krb")); }
    QString outFile() const { return dir.filePath(QStringLiteral("audit.csv")); }

    SeatNumber seatAt(Position p) const {
        for (int s = 1; s <= layout.seatCount(); ++s)
            if (layout.position(SeatNumber(s)) == p)
                return SeatNumber(s);
        return {};
    }

    // The audit as the command line gives it.
    int audit(QStringList args, QString &problem) {
        args.prepend(QStringLiteral("--audit"));
        args.prepend(QStringLiteral("kirabo"));
        return audit::main(args, dir.filePath(QStringLiteral("kirabo.ini")), problem);
    }
    QStringList whole(int draws, int seed) const {
        return {rosterFile(), QStringLiteral("--settings"), settingsFile(), QStringLiteral("--draws"),
                QString::number(draws), QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--out"),
                outFile()};
    }

    // The seatings the audit wrote, by roster row, after its header.
    std::vector<std::vector<SeatNumber>> seatings(rostercsv::Fields &header) const {
        const auto table = rostercsv::readTable(textfile::readAll(outFile()));
        std::vector<std::vector<SeatNumber>> out;
        if (!table || table->empty())
            return out;
        header = table->front();
        for (size_t line = 1; line < table->size(); ++line) {
            const rostercsv::Fields &f = (*table)[line];
            EXPECT_EQ(f.at(0), QByteArray::number(static_cast<qlonglong>(line)));
            std::vector<SeatNumber> seats;
            for (size_t i = 1; i < f.size(); ++i)
                seats.push_back(SeatNumber::parse(SjisText(f[i])));
            out.push_back(seats);
        }
        return out;
    }

    // The conditions, checked seat by seat here, not by the draw's own code.
    bool keepsEverything(const std::vector<SeatNumber> &s) const {
        if (s.size() != 6 || s[5] != held)
            return false;
        for (size_t i = 0; i < s.size(); ++i)
            for (size_t j = i + 1; j < s.size(); ++j)
                if (s[i] == s[j])
                    return false;
        const Position two = layout.position(s[1]);
        const Position three = layout.position(s[2]);
        const bool near = std::abs(two.col - three.col) <= 1 && std::abs(two.row - three.row) <= 1;
        return layout.position(s[0]).row == 0 && !near;
    }

    // Every seating of the six seats that keeps lists (a predicate of the
    // test's own), and how often the audit's draws, 100 for each, from this
    // seed gave it; a drawn seating not listed fails the test.
    using Counts = std::map<std::vector<SeatNumber>, int>;
    Counts audited(const std::function<bool(const std::vector<SeatNumber> &)> &keeps, int seed,
                   rostercsv::Fields &header) {
        Counts count;
        std::vector<SeatNumber> s{SeatNumber(1), SeatNumber(2), SeatNumber(3),
                                  SeatNumber(4), SeatNumber(5), SeatNumber(6)};
        do
            if (keeps(s))
                count[s] = 0;
        while (std::next_permutation(s.begin(), s.end()));
        EXPECT_GT(count.size(), 10u);
        const int draws = static_cast<int>(count.size()) * 100;
        QString problem;
        EXPECT_EQ(audit(whole(draws, seed), problem), 0) << problem.toStdString();
        const auto drawn = seatings(header);
        EXPECT_EQ(drawn.size(), static_cast<size_t>(draws));
        for (const std::vector<SeatNumber> &seating : drawn) {
            auto it = count.find(seating);
            if (it == count.end()) {
                ADD_FAILURE() << "a seating that breaks a condition";
                break;
            }
            ++it->second;
        }
        return count;
    }
    // Chi-square of counts that a uniform draw gives 100 each.
    static double chiSquare(const Counts &counts) {
        double chi = 0;
        for (const auto &[seating, n] : counts)
            chi += (n - 100.0) * (n - 100.0) / 100.0;
        return chi;
    }

    QTemporaryDir dir;
    SeatNumber held;
};

} // namespace

// Whole seatings drawn by the audit keep every condition and come out
// uniformly over all the seatings that keep them (listed here with a
// predicate of the test's own); the same seed writes the same file.
TEST_F(Audit, WholeSeatingsKeepTheClassFilesConditionsAndComeOutUniformly) {
    rostercsv::Fields header;
    const Counts count = audited([&](const std::vector<SeatNumber> &s) { return keepsEverything(s); }, 7, header);
    EXPECT_EQ(header, (rostercsv::Fields{"draw", "1", "2", "3", "4", "5", "6"}));
    const int valid = static_cast<int>(count.size());
    const int draws = valid * 100;
    EXPECT_LT(chiSquare(count), chiSquareLimit(valid - 1)) << valid << " seatings, " << draws << " draws";

    // The same test finds the bias of a draw that picks each student's seat
    // uniformly among the seats still leading to a valid seating.
    Counts biased;
    for (const auto &[seating, n] : count)
        biased[seating] = 0;
    std::mt19937 generator(11);
    for (int d = 0; d < draws; ++d) {
        std::vector<SeatNumber> prefix;
        while (prefix.size() < 6) {
            std::vector<SeatNumber> next;
            for (const auto &[seating, n] : biased)
                if (std::equal(prefix.begin(), prefix.end(), seating.begin())
                    && std::find(next.begin(), next.end(), seating[prefix.size()]) == next.end())
                    next.push_back(seating[prefix.size()]);
            prefix.push_back(next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(generator)]);
        }
        ++biased[prefix];
    }
    EXPECT_GT(chiSquare(biased), chiSquareLimit(valid - 1));

    // The seed fixes every seating; the audit leaves no journal of a draw behind.
    QString problem;
    const QByteArray first = textfile::readAll(outFile());
    ASSERT_EQ(audit(whole(draws, 7), problem), 0);
    EXPECT_EQ(textfile::readAll(outFile()), first);
    ASSERT_EQ(audit(whole(draws, 8), problem), 0);
    EXPECT_NE(textfile::readAll(outFile()), first);
    EXPECT_TRUE(QDir(sys::userDataFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    // The roster and its conditions are as they were.
    EXPECT_EQ(textfile::readAll(rosterFile()), students.bytes());
}

// Boys and girls on a checkerboard, with a boy too many for its seats: the
// audit's seatings break it at one seat at most and come out uniformly.
TEST_F(Audit, ACheckerboardOfBoysAndGirlsComesOutUniformly) {
    SeatConditions conditions;
    for (int row = 1; row <= 6; ++row)
        conditions.genders.push_back({SjisText(QByteArray::number(row)), SjisText("s" + QByteArray::number(row)),
                                      row <= 4 ? SeatConditions::Gender::Boy : SeatConditions::Gender::Girl});
    conditions.pattern = SeatConditions::Pattern::Checker;
    textfile::save(SeatConditions::pathFor(rosterFile()), conditions.bytes());
    // s1 to s4 are boys, s5 and s6 girls; s6 holds the back right seat.
    const auto breaks = [&](const std::vector<SeatNumber> &s) {
        int fewest = 6;
        for (int way = 0; way < 2; ++way) {
            int broken = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                const Position p = layout.position(s[i]);
                broken += ((p.col + p.row) % 2 == way) != (i < 4);
            }
            fewest = std::min(fewest, broken);
        }
        return fewest;
    };
    rostercsv::Fields header;
    const Counts count =
        audited([&](const std::vector<SeatNumber> &s) { return s[5] == held && breaks(s) <= 1; }, 9, header);
    EXPECT_LT(chiSquare(count), chiSquareLimit(static_cast<int>(count.size()) - 1)) << count.size() << " seatings";
}

// 班 of one column each: three leaders spread, one to a 班, two students
// never in one 班, and boys and girls even (one of each in every 班). s6,
// a girl, holds the back seat of the third 班.
TEST_F(Audit, ConditionsOnGroupsComeOutUniformly) {
    SeatGroups groups(layout);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            groups.set({c, r}, c + 1);
    settings::save(settingsFile(), layout, groups, {}, {});
    SeatConditions conditions;
    for (int row = 1; row <= 6; ++row) {
        const SjisText attendance(QByteArray::number(row));
        const SjisText name("s" + QByteArray::number(row));
        conditions.genders.push_back(
            {attendance, name, row <= 3 ? SeatConditions::Gender::Boy : SeatConditions::Gender::Girl});
        if (row <= 3)
            conditions.spread.push_back({attendance, name});
    }
    conditions.groupApart.push_back({text("4"), text("s4"), text("5"), text("s5")});
    conditions.groupGenders = true;
    textfile::save(SeatConditions::pathFor(rosterFile()), conditions.bytes());
    const auto keeps = [&](const std::vector<SeatNumber> &s) {
        if (s[5] != held)
            return false;
        std::map<int, int> boys;
        std::map<int, int> girls;
        for (size_t i = 0; i < s.size(); ++i)
            ++(i < 3 ? boys : girls)[layout.position(s[i]).col];
        for (int c = 0; c < 3; ++c)
            if (boys[c] != 1 || girls[c] != 1)
                return false;
        return layout.position(s[3]).col != layout.position(s[4]).col;
    };
    rostercsv::Fields header;
    const Counts count = audited(keeps, 11, header);
    EXPECT_EQ(count.size(), 48u);
    EXPECT_LT(chiSquare(count), chiSquareLimit(static_cast<int>(count.size()) - 1)) << count.size() << " seatings";
}

// Conditions so tight that a tick's tries practically never find a
// seating: ten students on a room of two rows, every two who are not
// neighbours when student r sits at seat r kept apart, which leaves only the
// 64 seatings that keep the room's shape. The audit draws each seating from
// an exact start of its own, as the draw's preparation does: no tick
// searches, and its seatings come out uniformly.
TEST_F(Audit, ASeatingSoTightThatTicksFindNoneComesOutUniformly) {
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            layout.setCell(c, r, c < 5 && r < 2 ? SjisText() : noSeatMark());
    layout.renumber();
    settings::save(settingsFile(), layout, SeatGroups(layout), {}, {});
    students.makeNew(10);
    for (int row = 1; row <= 10; ++row)
        students.setCell(roster::nameCol, row, SjisText("s" + QByteArray::number(row)));
    textfile::save(rosterFile(), students.bytes());
    const auto neighbours = [&](SeatNumber a, SeatNumber b) {
        const Position pa = layout.position(a);
        const Position pb = layout.position(b);
        return std::abs(pa.col - pb.col) <= 1 && std::abs(pa.row - pb.row) <= 1;
    };
    SeatConditions conditions;
    DrawConditions drawn;
    for (int a = 1; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b)
            if (!neighbours(SeatNumber(a), SeatNumber(b))) {
                conditions.apart.push_back({text(QByteArray::number(a)), text("s" + QByteArray::number(a)),
                                            text(QByteArray::number(b)), text("s" + QByteArray::number(b))});
                drawn.pairs.push_back({a, b, DrawConditions::Apart::Near, false});
            }
    textfile::save(SeatConditions::pathFor(rosterFile()), conditions.bytes());
    ASSERT_GT(SeatingPlan(students, layout, 10, drawn).searchShare(), 0.5) << "ticks would find seatings";

    Counts count;
    std::vector<SeatNumber> s;
    for (int seat = 1; seat <= 10; ++seat)
        s.push_back(SeatNumber(seat));
    do {
        bool keeps = true;
        for (size_t i = 0; i < s.size() && keeps; ++i)
            for (size_t j = i + 1; j < s.size() && keeps; ++j)
                keeps = neighbours(SeatNumber(static_cast<int>(i) + 1), SeatNumber(static_cast<int>(j) + 1))
                        || !neighbours(s[i], s[j]);
        if (keeps)
            count[s] = 0;
    } while (std::next_permutation(s.begin(), s.end()));
    ASSERT_EQ(count.size(), 64u);
    const int each = 12;
    QString problem;
    const SeatingPlan::Effort before = SeatingPlan::effort();
    ASSERT_EQ(audit(whole(64 * each, 3), problem), 0) << problem.toStdString();
    EXPECT_EQ(SeatingPlan::effort().searches, before.searches) << "a seating the search chose, not exactly uniform";
    rostercsv::Fields header;
    for (const std::vector<SeatNumber> &seating : seatings(header)) {
        auto it = count.find(seating);
        ASSERT_NE(it, count.end()) << "a seating that breaks a condition";
        ++it->second;
    }
    double chi = 0;
    for (const auto &[seating, n] : count)
        chi += (n - each) * (n - each) / static_cast<double>(each);
    EXPECT_LT(chi, chiSquareLimit(63));
}

// What is wrong is said in a line, the exit code is not 0, and no output
// file is written.
TEST_F(Audit, WhatIsWrongIsSaidAndNothingIsWritten) {
    struct Case {
        const char *what;
        std::function<void()> before;
        QStringList args;
        int code;
        QString problem; // the problem's first line
    };
    const QString missing = dir.filePath(QStringLiteral("ない.csv"));
    auto with = [&](int index, const QString &value) {
        QStringList args = whole(1, 1);
        args[index] = value;
        return args;
    };
    const std::vector<Case> cases{
        {"no --out", {}, whole(1, 1).mid(0, 7), 2, QStringLiteral("--out がありません。")},
        {"no roster", {}, whole(1, 1).mid(1), 2, QStringLiteral("名簿のファイル がありません。")},
        {"draws not a number", {}, with(4, QStringLiteral("x")), 2,
         QStringLiteral("--draws は 1 から 100000000 までの整数です: x")},
        {"seed out of range", {}, with(6, QStringLiteral("4294967296")), 2,
         QStringLiteral("--seed は 0 から 4294967295 までの整数です: 4294967296")},
        {"an unknown option", {}, whole(1, 1) << QStringLiteral("--fast"), 2,
         QStringLiteral("この引数はわかりません: --fast")},
        {"a roster file that is not there", {}, with(0, missing), 1, missing + QStringLiteral(": ")},
        {"seats and students disagree",
         [&] {
             students.removeRows(6, 6, Roster::Attendance::Kept);
             textfile::save(rosterFile(), students.bytes());
         },
         whole(1, 1), 1, QStringLiteral("座席の数と人数があいません！")},
        {"an unusable conditions file",
         [&] { textfile::save(SeatConditions::pathFor(rosterFile()), QByteArray("x\r\n")); }, whole(1, 1), 1,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        QString problem;
        EXPECT_EQ(audit(c.args, problem), c.code);
        const QString firstLine = problem.section(QLatin1Char('\n'), 0, 0);
        if (c.problem.endsWith(QStringLiteral(": ")))
            EXPECT_TRUE(firstLine.startsWith(c.problem)) << firstLine.toStdString();
        else if (!c.problem.isEmpty())
            EXPECT_EQ(firstLine.toStdString(), c.problem.toStdString());
        else
            EXPECT_FALSE(firstLine.isEmpty());
        EXPECT_FALSE(QFile::exists(outFile()));
    }
}

#ifndef _WIN32
// The program itself audits from the command line, with no display.
TEST_F(Audit, TheProgramAuditsWithoutADisplay) {
    int argc = 1;
    char name[] = "test_model";
    char *argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KIRABO_PROGRAM), QStringList{QStringLiteral("--audit")} + whole(3, 5));
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    rostercsv::Fields header;
    EXPECT_EQ(seatings(header).size(), 3u);

    program.start(QStringLiteral(KIRABO_PROGRAM), {QStringLiteral("--audit"), rosterFile()});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError())
                    .startsWith(QStringLiteral("kirabo: --draws、--seed、--out がありません。")));
}
#endif
