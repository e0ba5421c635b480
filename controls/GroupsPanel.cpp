/*
 * Edits the 班 of the seat layout from a set of controls beside its grid, and draws them on that
 * grid's cells. Clicks reach it through paintCell, and the buttons through fill and clearAll. Each
 * change goes to the shared SeatGroups and then to changed, which repaints the grid and calls
 * onChange. The tints and marks are drawn from the grid's drawCell signal, and only while 「班を編集」
 * is on, so showMode repaints whenever that box toggles.
 */
#include "controls/GroupsPanel.h"

#include "seats/SeatGroups.h"
#include "widgets/GroupMarks.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace {

// One entry of the shape list: the caption the combo box shows and the block that fill is given.
struct Shape {
    const char *caption;
    GroupBlock block;
};

// Kept in the combo box's order, because fill picks its block by the box's current index.
constexpr std::array<Shape, 4> shapes{{
    {"横2席×縦2行（4人）", groupblocks::twoByTwo},
    {"横2席×縦3行（6人）", groupblocks::twoByThree},
    {"横3席×縦2行（6人）", groupblocks::threeByTwo},
    {"横1行ずつ", groupblocks::eachRow},
}};

// The line where one 班 meets another, or a seat outside any.
constexpr int edgeWidth = 2;

} // namespace

// The controls sit at fixed pixel positions about 200 pixels wide. showMode runs last, so the
// other controls start disabled along with the unchecked box.
GroupsPanel::GroupsPanel(QWidget *page, StringGrid *layoutGrid, SeatGroups &seatGroups)
    : QWidget(page), grid(layoutGrid), groups(seatGroups),
      CheckBox_Groups(new QCheckBox(QStringLiteral("班を編集"), this)),
      Label_Group(new QLabel(QStringLiteral("班"), this)), SpinBox_Group(new QSpinBox(this)),
      ComboBox_GroupShape(new QComboBox(this)), Button_FillGroups(new QPushButton(QStringLiteral("敷き詰める"), this)),
      Button_ClearGroups(new QPushButton(QStringLiteral("班を消す"), this)) {
    setObjectName(QStringLiteral("Panel_Groups"));
    CheckBox_Groups->setObjectName(QStringLiteral("CheckBox_Groups"));
    SpinBox_Group->setObjectName(QStringLiteral("SpinBox_Group"));
    ComboBox_GroupShape->setObjectName(QStringLiteral("ComboBox_GroupShape"));
    Button_FillGroups->setObjectName(QStringLiteral("Button_FillGroups"));
    Button_ClearGroups->setObjectName(QStringLiteral("Button_ClearGroups"));

    CheckBox_Groups->setGeometry(0, 0, 104, 20);
    CheckBox_Groups->setToolTip(QStringLiteral("座席をクリックすると、選んだ班になります。"
                                               "同じ班の座席をもう一度クリックすると、班から外れます。"));
    Label_Group->setGeometry(120, 0, 18, 20);
    Label_Group->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SpinBox_Group->setGeometry(142, 0, 60, 20);
    // drawCell treats 班 0 as no 班, so a click can only give numbers from 1 up.
    SpinBox_Group->setRange(1, SeatGroups::maxGroup);
    ComboBox_GroupShape->setGeometry(0, 26, 202, 22);
    for (const Shape &s : shapes)
        ComboBox_GroupShape->addItem(QString::fromUtf8(s.caption));
    Button_FillGroups->setGeometry(0, 52, 98, 24);
    Button_ClearGroups->setGeometry(104, 52, 98, 24);

    // Reached with the mouse, like the page's other additions: the keys walk
    // the page's controls as they always did.
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox_Groups, SpinBox_Group, ComboBox_GroupShape,
                                                       Button_FillGroups, Button_ClearGroups})
        w->setFocusPolicy(Qt::ClickFocus);

    connect(CheckBox_Groups, &QCheckBox::toggled, this, &GroupsPanel::showMode);
    connect(Button_FillGroups, &QPushButton::clicked, this, &GroupsPanel::fill);
    connect(Button_ClearGroups, &QPushButton::clicked, this, &GroupsPanel::clearAll);
    // The grid's own painting calls back here for each cell; the draw state is not used.
    connect(grid, &StringGrid::drawCell, this,
            [this](QPainter *painter, int col, int row, const QRect &rect, const GridDrawState &) {
                drawCell(painter, col, row, rect);
            });
    showMode();
}

bool GroupsPanel::editing() const {
    return CheckBox_Groups->isChecked();
}

void GroupsPanel::paintCell(int col, int row) {
    // Only a true result from paint repaints the grid and calls onChange.
    if (groups.paint({col, row}, SpinBox_Group->value()))
        changed();
}

void GroupsPanel::refresh() {
    changed();
}

void GroupsPanel::changed() {
    // The grid is repainted before onChange runs, so it shows the new 班 even when no callback is
    // set.
    grid->viewport()->update();
    if (onChange)
        onChange();
}

void GroupsPanel::drawCell(QPainter *painter, int col, int row, const QRect &rect) {
    // Outside 班 mode, and for seats in no 班, the grid's usual drawing stands.
    if (!editing())
        return;
    const int group = groups.at({col, row});
    if (group == 0)
        return;
    // The clip and pen are set only between save and restore, so they don't carry over to
    // groupmarks::paint or to the grid's next cell.
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, groupmarks::tint(group));
    painter->setPen(Qt::black);
    painter->setFont(grid->font());
    // The tint covers the cell's text, so the text is drawn again at the top left, 2 pixels in.
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      grid->cell(col, row).toUnicode());
    painter->restore();
    QFont bold = grid->font();
    bold.setBold(true);
    // groupmarks draws the bold 班 number at the right and the edgeWidth lines, reading
    // neighbouring cells through groups.
    groupmarks::paint(*painter, rect, groups, col, row, bold, Qt::AlignRight | Qt::AlignVCenter, edgeWidth);
}

void GroupsPanel::showMode() {
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Group, SpinBox_Group, ComboBox_GroupShape,
                                                       Button_FillGroups, Button_ClearGroups})
        w->setEnabled(editing());
    grid->viewport()->update();
}

void GroupsPanel::fill() {
    // The combo box always holds the four shapes, so the index lies within the array.
    groups.fill(shapes[static_cast<std::size_t>(ComboBox_GroupShape->currentIndex())].block);
    changed();
}

void GroupsPanel::clearAll() {
    groups.clear();
    changed();
}
