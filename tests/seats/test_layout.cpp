/*
 * Tests the seat layout grid on the settings page, a 6 by 8 grid numbered column by column. A
 * mouse release on a cell toggles it between a seat and the no-seat mark "×". Each toggle
 * renumbers the remaining seats and copies the result onto the chart grid StringGrid1. The fixture
 * opens the window, switches to page 2 and keeps the layout grid. Its helpers flatten any grid
 * into 48 texts and build the expected list "1" to "n". SeatAmount counts seats, and SeatToCell
 * maps a seat number to a cell, or to -1, -1 when no cell holds it.
 */
#include "seats/NoSeatMark.h"
#include "support/WindowTest.h"

#include <QtTest/QTest>

namespace {

class Layout : public WindowTest {
protected:
    // Base setup runs first so the window has its environment before createWindow builds the form.
    void SetUp() override {
        WindowTest::SetUp();
        createWindow();
        // Index 2 is the page holding StringGrid_Settei, so clicks in the tests land on a shown
        // grid.
        form().PageControl1->setCurrentIndex(2);
        grid = form().StringGrid_Settei;
    }
    // The 48 texts of a grid, column by column.
    static QStringList texts(const StringGrid *g) {
        QStringList out;
        // Columns are the outer loop, so cell (c, r) lands at index c*8+r; cell (1, 0) is index 8,
        // which holds "9" on a fresh start.
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 8; ++r)
                out << cellText(g, c, r);
        return out;
    }
    static QStringList numbered(int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QString::number(i);
        return out;
    }
    StringGrid *grid = nullptr;
};

TEST_F(Layout, FreshStartNumbersFortyEightSeatsColumnByColumn) {
    EXPECT_EQ(texts(grid), numbered(1, 48));
    EXPECT_EQ(texts(form().StringGrid1), numbered(1, 48));
    EXPECT_EQ(cellText(grid, 1, 0), QStringLiteral("9"));
    EXPECT_EQ(form().SeatAmount(), 48);
    const struct {
        int seat, col, row;
    } cases[] = {{1, 0, 0}, {8, 0, 7}, {9, 1, 0}, {48, 5, 7}, {0, -1, -1}, {49, -1, -1}, {-3, -1, -1}};
    for (const auto &c : cases) {
        // The 99 start values make a SeatToCell that left its outputs unwritten fail the check.
        int col = 99, row = 99;
        form().SeatToCell(c.seat, col, row);
        EXPECT_EQ(col, c.col) << c.seat;
        EXPECT_EQ(row, c.row) << c.seat;
    }
}

TEST_F(Layout, AClickTogglesTheMarkAndRenumbersLayoutAndChart) {
    clickCell(grid, 0, 0);
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("×"));
    // The cell must hold the mark's exact stored bytes, not only text that looks like "×".
    EXPECT_EQ(grid->cell(0, 0).bytes(), QByteArray("\x81\x7E"));
    EXPECT_EQ(cellText(grid, 0, 1), QStringLiteral("1"));
    // With (0,0) out, every later seat moves down one, so the last cell shows 47 instead of 48.
    EXPECT_EQ(cellText(grid, 5, 7), QStringLiteral("47"));
    EXPECT_EQ(form().SeatAmount(), 47);
    EXPECT_EQ(texts(form().StringGrid1), texts(grid));
    int col = 0, row = 0;
    // Only 47 seats remain, so seat 48 is no longer found and the column comes back as -1.
    form().SeatToCell(48, col, row);
    EXPECT_EQ(col, -1);

    // A second release on the same cell removes the mark, and the numbering returns to 1..48.
    clickCell(grid, 0, 0);
    EXPECT_EQ(texts(grid), numbered(1, 48));
    EXPECT_EQ(texts(form().StringGrid1), numbered(1, 48));
}

TEST_F(Layout, EveryMouseButtonTogglesAndEachReleaseCounts) {
    clickCell(grid, 2, 3, Qt::RightButton);
    EXPECT_EQ(cellText(grid, 2, 3), QStringLiteral("×"));
    clickCell(grid, 2, 3, Qt::MiddleButton);
    // Cell (2, 3) is index 2*8+3=19, so once the middle button clears the mark it shows seat 20
    // again.
    EXPECT_EQ(cellText(grid, 2, 3), QStringLiteral("20"));

    // A double click is two releases: the cell ends as it was.
    const QPoint p = grid->cellRect(4, 4).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    // Cell (4, 4) is index 36, so it shows 37 again after the two toggles.
    EXPECT_EQ(cellText(grid, 4, 4), QStringLiteral("37"));

    // Keys do not toggle.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(texts(grid), numbered(1, 48));
}

TEST_F(Layout, ReleasesOnGridLinesCountAndInTheMarginOrOutsideDoNothing) {
    const QRect cell = grid->cellRect(1, 1);
    // One pixel past the cell's right and bottom edges is the grid line, and a release there still
    // belongs to (1, 1).
    clickGrid(grid, QPoint(cell.right() + 1, cell.bottom() + 1)); // the lines right of and below (1, 1)
    EXPECT_EQ(cellText(grid, 1, 1), QStringLiteral("×"));
    // This release undoes the mark so the loop below can expect the plain numbering.
    clickCell(grid, 1, 1);

    const QRect last = grid->cellRect(5, 7);
    // The points are past the last column, below the last row, left of the grid, and far outside
    // it.
    for (const QPoint p : {QPoint(last.right() + 3, 10), QPoint(10, last.bottom() + 3), QPoint(-20, 10),
                           QPoint(900, 900)}) {
        clickGrid(grid, p);
        EXPECT_EQ(texts(grid), numbered(1, 48)) << p.x() << "," << p.y();
    }
}

TEST_F(Layout, OnlyTheExactMarkIsNoSeat) {
    grid->setCell(0, 0, sj("x"));
    grid->setCell(0, 1, sj("× "));
    grid->setCell(0, 2, sj("Ｘ"));
    grid->setCell(0, 3, noSeatMark());
    // Only (0,3) holds the exact mark, so the count is 47 before any renumbering takes place.
    EXPECT_EQ(form().SeatAmount(), 47);
    // Renumbering overwrites the look-alike texts with numbers, because they count as seats.
    form().ZasekiNoNyuryoku();
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(grid, 0, 1), QStringLiteral("2"));
    EXPECT_EQ(cellText(grid, 0, 2), QStringLiteral("3"));
    EXPECT_EQ(cellText(grid, 0, 3), QStringLiteral("×"));
    EXPECT_EQ(cellText(grid, 0, 4), QStringLiteral("4"));
    EXPECT_EQ(cellText(grid, 5, 7), QStringLiteral("47"));
}

TEST_F(Layout, MarkingEverySeatLeavesNoneAndClearingOneMakesSeatOne) {
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 8; ++r)
            clickCell(grid, c, r);
    EXPECT_EQ(form().SeatAmount(), 0);
    EXPECT_EQ(texts(grid), QStringList(48, QStringLiteral("×")));
    // With every cell marked there are no seats, so the one cell cleared becomes seat 1.
    clickCell(grid, 3, 5);
    EXPECT_EQ(form().SeatAmount(), 1);
    EXPECT_EQ(cellText(grid, 3, 5), QStringLiteral("1"));
    int col = 0, row = 0;
    form().SeatToCell(1, col, row);
    EXPECT_EQ(QPoint(col, row), QPoint(3, 5));
}

TEST_F(Layout, SeatSearchComparesTextNotNumbers) {
    grid->setCell(0, 0, sj("047"));
    grid->setCell(2, 2, sj("47"));
    int col = 0, row = 0;
    form().SeatToCell(47, col, row);
    // Seat 47 at (5, 6) is still present, but (2, 2) comes earlier in column order. "047" at (0,
    // 0) is skipped because the texts differ.
    EXPECT_EQ(QPoint(col, row), QPoint(2, 2)); // the first "47" in column order, not "047"
}

TEST_F(Layout, NumberingOverwritesNamesOnTheChart) {
    // A name written onto the chart is replaced once a layout click renumbers the chart.
    form().StringGrid1->setCell(0, 0, sj("山田"));
    session().chart().highlight(Position{0, 0});
    clickCell(grid, 5, 7);
    EXPECT_EQ(cellText(form().StringGrid1, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(form().StringGrid1, 5, 7), QStringLiteral("×"));
    EXPECT_TRUE(session().chart().isHighlighted(0, 0)); // highlights are left alone
}

} // namespace
