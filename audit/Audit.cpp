#include "audit/Audit.h"

#include "draw/Draw.h"
#include "draw/Random.h"
#include "platform/Errors.h"
#include "platform/IniProfile.h"
#include "platform/TextFile.h"
#include "roster/Roster.h"
#include "roster/RosterCsv.h"
#include "roster/Utf8Roster.h"
#include "session/ClassSession.h"
#include "settings/SettingsFile.h"

#include <QDate>

#include <limits>

namespace audit {

namespace {

const QString usage = QStringLiteral(
    "使い方: kirabo --audit 名簿.csv [--settings 設定.krb] --draws 回数 --seed 乱数の種 --out 出力.csv");

// A whole number from the command line within these bounds.
template <typename T> bool numberIn(const QString &text, long long low, long long high, T &value) {
    bool ok = false;
    const long long v = text.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    value = static_cast<T>(v);
    return true;
}

// How long one student's turn may spin before the audit gives up: a stop
// the neighbour rule refuses spins on, and the rule gives way before it
// could refuse every seat left, so this is never reached by a draw that
// can go on.
constexpr int ticksPerTurn = 1'000'000;

} // namespace

bool asked(const QStringList &arguments) {
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("--audit");
}

std::optional<Request> parse(const QStringList &arguments, QString &problem) {
    Request r;
    bool haveDraws = false;
    bool haveSeed = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        const bool option = a == QLatin1String("--settings") || a == QLatin1String("--draws")
                            || a == QLatin1String("--seed") || a == QLatin1String("--out");
        if (option && i + 1 >= arguments.size()) {
            problem = QStringLiteral("%1 の後に値がありません。\n%2").arg(a, usage);
            return std::nullopt;
        }
        if (a == QLatin1String("--settings")) {
            r.settings = arguments.at(++i);
        } else if (a == QLatin1String("--out")) {
            r.out = arguments.at(++i);
        } else if (a == QLatin1String("--draws")) {
            if (!numberIn(arguments.at(++i), 1, 100'000'000, r.draws)) {
                problem = QStringLiteral("--draws は 1 から 100000000 までの整数です: %1").arg(arguments.at(i));
                return std::nullopt;
            }
            haveDraws = true;
        } else if (a == QLatin1String("--seed")) {
            if (!numberIn(arguments.at(++i), 0, std::numeric_limits<std::uint32_t>::max(), r.seed)) {
                problem = QStringLiteral("--seed は 0 から 4294967295 までの整数です: %1").arg(arguments.at(i));
                return std::nullopt;
            }
            haveSeed = true;
        } else if (a.startsWith(QLatin1String("--")) || !r.roster.isEmpty()) {
            problem = QStringLiteral("この引数はわかりません: %1\n%2").arg(a, usage);
            return std::nullopt;
        } else {
            r.roster = a;
        }
    }
    QStringList missing;
    if (r.roster.isEmpty())
        missing << QStringLiteral("名簿のファイル");
    if (!haveDraws)
        missing << QStringLiteral("--draws");
    if (!haveSeed)
        missing << QStringLiteral("--seed");
    if (r.out.isEmpty())
        missing << QStringLiteral("--out");
    if (!missing.isEmpty()) {
        problem = QStringLiteral("%1 がありません。\n%2").arg(missing.join(QStringLiteral("、")), usage);
        return std::nullopt;
    }
    return r;
}

std::optional<std::vector<SjisText>> drawWhole(const ClassSession &session) {
    Roster students;
    students.read(session.roster().bytes());
    Draw draw = session.draw();
    // Each seating is drawn afresh: where the preparation drew an exact
    // first seating, so does each copy.
    const bool exactStart = draw.exactAtHand();
    draw.forgetPlan();
    if (exactStart)
        draw.seekExactStart(students, static_cast<long>(SeatingPlan::rejectionBudget) * ClassSession::exactStartSlices);
    const bool rule = session.neighbourOptions().on;
    int ticks = 0;
    while (!draw.pool().empty() && students.isWithoutSeat(draw.turnRow())) {
        draw.start();
        draw.tick(students);
        switch (draw.stop(students, session.layout(), rule)) {
        case Draw::Stop::Accepted:
            draw.accept(students);
            draw.passTurn(students);
            ticks = 0;
            break;
        case Draw::Stop::SeatAlreadyHeld:
            ticks = 0;
            break;
        case Draw::Stop::Refused:
        case Draw::Stop::NotYet:
            if (++ticks > ticksPerTurn)
                return std::nullopt;
            break;
        }
    }
    std::vector<SjisText> seats;
    for (int row = 1; row <= students.studentCount(); ++row)
        seats.push_back(students.cell(roster::seatCol, row));
    return seats;
}

int run(const Request &request, const QString &startupSettings, QString &problem) {
    // The file being read or written, named where it fails.
    QString at;
    try {
        ClassSession session;
        // The audit leaves no journal behind: nothing of it is a seat change.
        session.withoutJournal();

        const QString settingsPath = request.settings.isEmpty() ? startupSettings : request.settings;
        // A settings file named on the command line must be there; the
        // start-up one may be missing, as for the window's first start.
        at = settingsPath;
        if (!request.settings.isEmpty())
            if (const int err = IniProfile(request.settings).readError())
                throw InOutError(err);
        settings::StoredBytes stored;
        const settings::Options options = settings::load(settingsPath, session.layout(), session.groups(), stored);
        session.setNeighbourRule({options.neighbourRule, options.rounds});

        at = request.roster;
        QByteArray content = textfile::readAll(request.roster);
        // A roster a spreadsheet wrote as UTF-8 is taken in as the window
        // takes it when the teacher agrees.
        if (utf8roster::looksLikeUtf8(content)) {
            QByteArray sjis;
            QString bad;
            if (!utf8roster::toShiftJis(content, sjis, bad)) {
                problem = QStringLiteral("「%1」はシフトJISで表せない文字のため、名簿を読めません: %2")
                              .arg(bad, request.roster);
                return 1;
            }
            content = sjis;
        }
        session.setRosterFile(request.roster);
        if (const QStringList problems = session.openRoster(request.roster, content); !problems.isEmpty()) {
            problem = problems.join(QLatin1Char('\n'));
            return 1;
        }

        at.clear();
        const ClassSession::Preparation found =
            session.prepare(drawrecord::Kind::Preparation, QDate::currentDate());
        switch (found.outcome) {
        case ClassSession::Preparation::Outcome::Ready:
            break;
        case ClassSession::Preparation::Outcome::NoRoster:
        case ClassSession::Preparation::Outcome::Failed:
            problem = session.draw().screen().status;
            if (found.seatFault)
                problem += QLatin1Char('\n') + found.seatFault->toUnicode();
            return 1;
        case ClassSession::Preparation::Outcome::HistoryInTheWay:
            problem = found.conflict
                      + QStringLiteral("（近くにしない過去の席替えを%1回分にすれば席替えできます）").arg(found.fewerRounds);
            return 1;
        }

        // Conditions so tight that the draw is not exactly uniform: said as
        // the window says it, and the seatings are drawn all the same.
        problem = session.draw().screen().fairness;

        QByteArray out;
        std::vector<QByteArray> cells{QByteArrayLiteral("draw")};
        for (int row = 1; row <= session.roster().studentCount(); ++row)
            cells.push_back(session.roster().cell(roster::attendanceCol, row).bytes());
        rostercsv::appendRow(out, cells);
        rng::seed(request.seed);
        for (long long d = 1; d <= request.draws; ++d) {
            const std::optional<std::vector<SjisText>> seating = drawWhole(session);
            if (!seating) {
                problem = QStringLiteral("%1回目の席替えが進まなくなりました。").arg(d);
                return 1;
            }
            cells.assign(1, QByteArray::number(d));
            for (const SjisText &seat : *seating)
                cells.push_back(seat.bytes());
            rostercsv::appendRow(out, cells);
        }
        at = request.out;
        textfile::save(request.out, out);
        return 0;
    } catch (const KiraboError &e) {
        problem = at.isEmpty() ? e.message() : at + QStringLiteral(": ") + e.message();
        return 1;
    }
}

int main(const QStringList &arguments, const QString &startupSettings, QString &problem) {
    const std::optional<Request> request = parse(arguments, problem);
    if (!request)
        return 2;
    return run(*request, startupSettings, problem);
}

} // namespace audit
