#pragma once

#include "platform/SjisText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class ClassSession;

// The fairness audit, run from the command line without a window:
//
//   kirabo --audit ROSTER.csv [--settings FILE.krb] --draws N --seed S --out FILE.csv
//
// draws N whole seatings of the class as the spin draws them, under the
// conditions and the history the window reads beside the roster, on the
// layout and with the neighbour rule of the settings file (the start-up
// settings file where none is given), and writes them as CSV: the header
// "draw," and the attendance numbers in roster order, then a line per draw,
// its number and each student's seat number (a seat held in the roster
// stays). Anyone can then count how often each seating, or each student's
// seat, came out.
namespace audit {

struct Request {
    QString roster;
    QString settings; // empty: the start-up settings file
    long long draws = 0;
    std::uint32_t seed = 0;
    QString out;
};

// The command line asks for the audit: its first argument is "--audit".
bool asked(const QStringList &arguments);
// The audit's request from the command line (the program's own path
// first); nothing, with what is wrong in problem, where it is incomplete.
std::optional<Request> parse(const QStringList &arguments, QString &problem);

// One whole seating drawn from a prepared session as the spin draws it, a
// tick and a stop per student (a stop the neighbour rule refuses spins
// on): each student's seat text, in roster order. The session stays as it
// was. Nothing where the draw could not go on.
std::optional<std::vector<SjisText>> drawWhole(const ClassSession &session);

// Runs the request: answers 0, or another code with what is wrong in
// problem (a line for the terminal). The output file is written whole or
// not at all. A draw that is not exactly uniform answers 0 and says so in
// problem.
int run(const Request &request, const QString &startupSettings, QString &problem);

// The whole command line: parse, then run.
int main(const QStringList &arguments, const QString &startupSettings, QString &problem);

} // namespace audit
