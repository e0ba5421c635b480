#include "controls/GroupsPanel.h"

#include "seats/SeatGroups.h"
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

struct Shape {
    const char *caption;
    GroupBlock block;
};

constexpr std::array<Shape, 4> shapes{{
    {"横2席×縦2行（4人）", groupblocks::twoByTwo},
    {"横2席×縦3行（6人）", groupblocks::twoByThree},
    {"横3席×縦2行（6人）", groupblocks::threeByTwo},
    {"横1行ずつ", groupblocks::eachRow},
}};

// The line where one 班 meets another, or a seat outside any.
constexpr int edgeWidth = 2;
const QColor edgeColour(64, 64, 64);

} // namespace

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
    if (groups.paint({col, row}, SpinBox_Group->value()))
        grid->viewport()->update();
}

void GroupsPanel::refresh() {
    grid->viewport()->update();
}

QColor GroupsPanel::tint(int group) {
    // The palette of Okabe and Ito, each colour laid at 45 % over white, in
    // an order that sets a warm, a cool and a neutral tint side by side, so
    // that the 班 next to each other in a fill (numbers 1, 2 and 3 apart)
    // differ in hue or in lightness for every reader.
    static const std::array<QColor, 8> colours{{
        {230, 159, 0},   // orange
        {86, 180, 233},  // sky blue
        {0, 158, 115},   // bluish green
        {213, 94, 0},    // vermillion
        {0, 114, 178},   // blue
        {153, 153, 153}, // grey
        {240, 228, 66},  // yellow
        {204, 121, 167}, // reddish purple
    }};
    const QColor &c = colours[static_cast<std::size_t>((std::max(group, 1) - 1) % 8)];
    const auto light = [](int v) { return 255 - (255 - v) * 45 / 100; };
    return QColor(light(c.red()), light(c.green()), light(c.blue()));
}

void GroupsPanel::drawCell(QPainter *painter, int col, int row, const QRect &rect) {
    if (!editing())
        return;
    const int group = groups.at({col, row});
    if (group == 0)
        return;
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, tint(group));
    painter->setPen(Qt::black);
    painter->setFont(grid->font());
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      grid->cell(col, row).toUnicode());
    QFont bold = grid->font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->drawText(rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      QStringLiteral("%1班").arg(group));

    // A line on each side where the next position is of another 班 or none.
    const auto other = [&](int c, int r) {
        return c < 0 || c >= layout::columns || r < 0 || r >= layout::rows || groups.at({c, r}) != group;
    };
    if (other(col, row - 1))
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), edgeWidth), edgeColour);
    if (other(col, row + 1))
        painter->fillRect(QRect(rect.left(), rect.bottom() - edgeWidth + 1, rect.width(), edgeWidth), edgeColour);
    if (other(col - 1, row))
        painter->fillRect(QRect(rect.left(), rect.top(), edgeWidth, rect.height()), edgeColour);
    if (other(col + 1, row))
        painter->fillRect(QRect(rect.right() - edgeWidth + 1, rect.top(), edgeWidth, rect.height()), edgeColour);
    painter->restore();
}

void GroupsPanel::showMode() {
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Group, SpinBox_Group, ComboBox_GroupShape,
                                                       Button_FillGroups, Button_ClearGroups})
        w->setEnabled(editing());
    grid->viewport()->update();
}

void GroupsPanel::fill() {
    groups.fill(shapes[static_cast<std::size_t>(ComboBox_GroupShape->currentIndex())].block);
    grid->viewport()->update();
}

void GroupsPanel::clearAll() {
    groups.clear();
    grid->viewport()->update();
}
