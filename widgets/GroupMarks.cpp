#include "widgets/GroupMarks.h"

#include "seats/SeatGroups.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

namespace groupmarks {

QString label(int group) {
    return QStringLiteral("%1班").arg(group);
}

QColor tint(int group) {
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

QColor edgeColour() {
    return QColor(64, 64, 64);
}

void paint(QPainter &painter, const QRect &cell, const SeatGroups &groups, int col, int row, const QFont &labelFont,
           Qt::Alignment corner, int lineWidth) {
    const int group = groups.at({col, row});
    if (group == 0)
        return;
    painter.save();
    painter.setClipRect(cell);
    const SeatGroups::Edges edges = groups.edges({col, row});
    const int w = lineWidth;
    if (edges.front)
        painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), w), edgeColour());
    if (edges.back)
        painter.fillRect(QRect(cell.left(), cell.bottom() - w + 1, cell.width(), w), edgeColour());
    if (edges.left)
        painter.fillRect(QRect(cell.left(), cell.top(), w, cell.height()), edgeColour());
    if (edges.right)
        painter.fillRect(QRect(cell.right() - w + 1, cell.top(), w, cell.height()), edgeColour());

    // Clear of the lines, which may run along the corner's two sides.
    const int inset = w + std::max(1, w / 2);
    painter.setFont(labelFont);
    painter.setPen(Qt::black);
    painter.drawText(cell.adjusted(inset, inset - 1, -inset, -inset + 1), corner.toInt() | Qt::TextSingleLine,
                     label(group));
    painter.restore();
}

} // namespace groupmarks
