#include "print/ChartPage.h"

#include "print/PageCanvas.h"
#include "seats/SeatGroups.h"
#include "seats/SeatLayout.h"
#include "roster/SeatTable.h"

#include <QPointF>

#include <vector>

namespace chartpage {

QString face() {
    return QStringLiteral("MSゴシック");
}

namespace {
const QString chartFont = face();
constexpr int titlePoints = 20;
constexpr int seatPoints = 13;
constexpr int readingPoints = 9;
constexpr int deskPoints = 16;
constexpr int penDots = 10;

// The title's baseline.
constexpr double titleX = 25;
constexpr double titleY = 20;

// A seat's box and the three lines of text inside it.
constexpr double boxWidth = 40;
constexpr double boxHeight = 18;
constexpr double textInset = 3;        // from the box's left edge
constexpr double attendanceBaseline = 5; // from the box's top
constexpr double nameBaseline = 11;
constexpr double readingBaseline = 16;
// The 班's number, in the reading's face, left of the box's right edge by
// the width of 「24班」 and a margin: clear of the attendance number.
constexpr double groupInset = 10;

// Print position 0 stands at the right; each position to its left is a box
// and a gap further.
constexpr double rightmostBoxLeft = 235;
constexpr double columnStep = 43;
constexpr double rowStep = 21; // a box and the gap below it
constexpr double firstRowTeachers = 25;
constexpr double firstRowStudents = 40;

// The teacher's desk: below the last row for the teacher, above the first
// for the students.
constexpr double deskLeft = 125;
constexpr double deskRight = 170;
constexpr double deskHeight = 12;
constexpr double deskTopStudents = 25;
constexpr double deskTextX = 142;
constexpr double deskBaseline = 8; // from the desk's top

double boxLeft(int i) {
    return rightmostBoxLeft - columnStep * i;
}

// The list of the 班: where the chart's title stands, 「班の一覧」 and the
// title after it, a space of the heading's face apart.
constexpr double listTitleX = 60;
// Then the 班 in columns as wide as the chart's, line under line from the
// top: 24 班 of 8 students and a blank line between two 班 fill six columns
// of four 班.
constexpr double listLeft = 25;
constexpr double listTop = 32;    // the first line's baseline
constexpr double listBottom = 200; // no baseline lower
constexpr double lineStep = 4.25;
constexpr int linesPerColumn = static_cast<int>((listBottom - listTop) / lineStep) + 1;
constexpr int groupPoints = 12;
constexpr int memberPoints = 10;
constexpr double seatInset = 2;  // a student's seat number, from the column's left
constexpr double nameInset = 8;  // and name, right of the seat number

// Where the lines of the list go: down a column, then from the top of the next.
class ListLines {
public:
    // Before a 班 of this many lines: a blank line under the 班 above, or
    // the next column where what is left of this one cannot hold the 班
    // whole and an empty one can.
    void startGroup(int lines) {
        if (next == 0)
            return;
        if (next + 1 + lines > linesPerColumn && lines <= linesPerColumn) {
            ++column;
            next = 0;
        } else {
            ++next;
        }
    }
    // The left end and baseline of the next line, which is then taken.
    QPointF take() {
        if (next >= linesPerColumn) {
            ++column;
            next = 0;
        }
        return {listLeft + columnStep * column, listTop + lineStep * next++};
    }

private:
    int column = 0;
    int next = 0; // the first free line of the column
};
} // namespace

int layoutColumn(bool teachersView, int i) {
    return teachersView ? i : layout::columns - 1 - i;
}

void compose(PageCanvas &page, const QString &title, bool teachersView, const SeatLayout &seatLayout,
             const SeatTable &seats, const SeatGroups *groupNumbers) {
    page.setFont(chartFont, titlePoints);
    page.text(titleX, titleY, title);

    page.setPen(Qt::black, Qt::SolidLine, penDots, PenMode::Copy);

    // The teacher sees the back row first and the desk last; the students
    // see the desk first.
    double y = teachersView ? firstRowTeachers : firstRowStudents;
    for (int step = 0; step < layout::rows; ++step) {
        const int row = teachersView ? layout::rows - 1 - step : step;
        bool drawn = false;
        for (int i = 0; i < layout::columns; ++i) {
            const int col = layoutColumn(teachersView, i);
            if (!seatLayout.isSeatAt(col, row))
                continue;
            // A hand-edited settings file can hold a number no seat has: its
            // box stays empty.
            const SeatEntry &seat = seats[SeatNumber::parse(seatLayout.cell(col, row))];
            const double x = boxLeft(i);
            page.rectangle(x, y, x + boxWidth, y + boxHeight);
            page.setFont(chartFont, seatPoints);
            page.text(x + textInset, y + attendanceBaseline, seat.attendance.toUnicode());
            page.text(x + textInset, y + nameBaseline, seat.name.toUnicode());
            page.setFont(chartFont, readingPoints);
            page.text(x + textInset, y + readingBaseline, seat.reading.toUnicode());
            if (const int group = groupNumbers ? groupNumbers->at({col, row}) : 0)
                page.text(x + boxWidth - groupInset, y + attendanceBaseline, QStringLiteral("%1班").arg(group));
            drawn = true;
        }
        // A row without a seat takes no space.
        if (drawn)
            y += rowStep;
    }

    if (!teachersView)
        y = deskTopStudents;
    page.setFont(chartFont, deskPoints);
    page.rectangle(deskLeft, y, deskRight, y + deskHeight);
    page.text(deskTextX, y + deskBaseline, QStringLiteral("教卓"));
}

void composeGroupList(PageCanvas &page, const QString &title, const SeatGroups &groups, const SeatTable &seats) {
    page.setFont(chartFont, titlePoints);
    page.text(titleX, titleY, QStringLiteral("班の一覧"));
    page.text(listTitleX, titleY, title);

    ListLines lines;
    for (const int group : groups.inUse()) {
        std::vector<SeatNumber> held;
        for (const SeatNumber seat : groups.seats(group))
            if (!seats[seat].seatText.isEmpty())
                held.push_back(seat);
        lines.startGroup(1 + static_cast<int>(held.size()));
        const QPointF heading = lines.take();
        page.setFont(chartFont, groupPoints);
        page.text(heading.x(), heading.y(), QStringLiteral("%1班").arg(group));
        page.setFont(chartFont, memberPoints);
        for (const SeatNumber seat : held) {
            const QPointF at = lines.take();
            page.text(at.x() + seatInset, at.y(), QString::number(seat.value()));
            page.text(at.x() + nameInset, at.y(), seats[seat].name.toUnicode());
        }
    }
}

} // namespace chartpage
