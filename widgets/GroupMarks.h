#pragma once

#include <QColor>
#include <QString>

class QFont;
class QPainter;
class QRect;
class SeatGroups;

// The 班 as every drawing of the seats shows them (the layout in 班 mode,
// the seat chart, the projector view): a line where a 班 ends and its
// number in a corner of each of its seats. Number and line tell the 班
// apart for every reader; the tint only adds to them.
namespace groupmarks {

// 「3班」
QString label(int group);

// The tint of a 班's seats. Eight tints of a palette that readers with any
// kind of colour blindness can tell apart, light enough for black text,
// come round again from 班 9.
QColor tint(int group);

// The colour of the line where a 班 ends.
QColor edgeColour();

// Draws the 班 of the seat at (col, row) over its cell, already drawn: the
// line on each side where its 班 ends, lineWidth pixels thick inside the
// cell, and its label in the given corner (Qt::AlignRight | Qt::AlignBottom,
// say) in this face. A seat of no 班 is left as it is.
void paint(QPainter &painter, const QRect &cell, const SeatGroups &groups, int col, int row, const QFont &labelFont,
           Qt::Alignment corner, int lineWidth);

} // namespace groupmarks
