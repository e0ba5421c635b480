#include "app/Main.h"

#include "controls/GroupsPanel.h"
#include "projector/Projector.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "widgets/ChartColours.h"
#include "widgets/GroupMarks.h"
#include "roster/HeldSeats.h"

#include <QPainter>

#include <algorithm>

// The seat layout on the settings page and the seat chart on the draw page.

void TForm1::ZasekiNoNyuryoku() {
    session.numberLayout();
}

void TForm1::StringGrid_SetteiMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    int c = -1;
    int r = -1;
    if (!StringGrid_Settei->cellAt(QPoint(x, y), c, r))
        return;
    // In 班 mode a click gives the seat its 班 and leaves the layout as it is.
    if (Panel_Groups->editing()) {
        Panel_Groups->paintCell(c, r);
        return;
    }
    // The seats are numbered again around the change. Students who hold
    // seats keep their places and take the places' new numbers; a stray
    // click must not move them, so the teacher is asked first.
    SeatLayout next(session.layout());
    next.toggle(c, r);
    next.renumber();
    const LayoutChange change(session.roster(), session.layout(), next, LayoutChange::Follow::Places);
    if (change.holding() > 0
        && messageDlg(change.question(), MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}) != MsgButton::Yes)
        return;
    session.layout().toggle(c, r);
    ZasekiNoNyuryoku();
    if (change.applyTo(session.roster()))
        Modified = true;
    layoutChanged();
}

void TForm1::layoutChanged() {
    // A draw under way holds the seat numbers of the layout before in its
    // pool: it is prepared again at once.
    session.layoutChanged([this] { Jyunbi(); });
}

int TForm1::SeatAmount() const {
    return session.layout().seatCount();
}

void TForm1::SeatToCell(int seat, int &col, int &row) const {
    const Position p = session.layout().position(SeatNumber(seat));
    col = p.col;
    row = p.row;
}

void TForm1::ZasekiYomikomi() {
    session.chart().showSeats(session.layout(), session.seats());
}

void TForm1::StringGrid1DrawCell(QPainter *canvas, int col, int row, const QRect &rect, const GridDrawState &state) {
    // Without the highlight or a 班 the default drawing has already drawn
    // the cell as it should look.
    const bool lit = session.chart().isHighlighted(col, row);
    const int group = session.groups().at({col, row});
    if (!lit && group == 0)
        return;
    const QColor fill = lit ? chartcolours::fromBgr(chartcolours::highlightRed) : groupmarks::tint(group);
    const QPalette &pal = StringGrid1->palette();
    canvas->save();
    canvas->setClipRect(rect);
    canvas->fillRect(rect, fill);
    canvas->setBackgroundMode(Qt::OpaqueMode);
    canvas->setBackground(fill);
    canvas->setPen(lit && state.selected ? pal.highlightedText().color() : pal.text().color());
    canvas->setFont(StringGrid1->font());
    const QModelIndex index = StringGrid1->model()->index(row - StringGrid1->fixedRows(), col);
    canvas->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     index.data(Qt::DisplayRole).toString());
    canvas->restore();
    // Small, in the corner the names reach last.
    QFont small = StringGrid1->font();
    small.setPixelSize(std::max(8, rect.height() * 2 / 5));
    groupmarks::paint(*canvas, rect, session.groups(), col, row, small, Qt::AlignRight | Qt::AlignBottom, 2);
}

void TForm1::PaintCell(int col, int row, bool highlight) {
    // A seat the layout does not show (a position of (-1, -1)) has no cell.
    if (col < 0 || col >= layout::columns || row < 0 || row >= layout::rows)
        return;
    if (highlight)
        session.chart().highlight(Position{col, row});
    else
        session.chart().unhighlight();
    StringGrid1->invalidateCell(col, row);
    if (Projector)
        Projector->showChart();
}
