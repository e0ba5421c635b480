#pragma once

#include <QString>

class PageCanvas;
class SeatGroups;
class SeatLayout;
class SeatTable;

// The printed seat chart on a landscape page, and the list of its 班 on a
// second one, in millimetres from the paper's top-left corner.
namespace chartpage {

// The layout column shown at print position i (0 at the right of the
// page): the teacher sees the class mirrored, the students as on screen.
int layoutColumn(bool teachersView, int i);

// The face every text of the chart is set in: a Windows face name, which
// the Japanese faces stand in for where it is missing, and which a PDF of the
// chart embeds.
QString face();

// Draws the title, a box per seat of the layout with the attendance number,
// name and reading of the student sitting there, and the teacher's desk.
// With groupNumbers, each box of a seat in a 班 shows 「3班」 in its top
// right corner as well.
void compose(PageCanvas &page, const QString &title, bool teachersView, const SeatLayout &layout,
             const SeatTable &seats, const SeatGroups *groupNumbers = nullptr);

// Draws the list of the 班 on a page of its own: the heading 「班の一覧」 where
// the chart has its title, with the title after it, then each 班 in
// ascending order, down columns as wide as the chart's: 「3班」 and under it
// the seat number and name of each student sitting in the 班, by seat
// number, a blank line between two 班. A seat nobody holds is left out.
void composeGroupList(PageCanvas &page, const QString &title, const SeatGroups &groups, const SeatTable &seats);

} // namespace chartpage
