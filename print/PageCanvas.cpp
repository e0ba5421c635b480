/*
 * Records drawing requests as PageOp values and replays them in order onto another canvas, or
 * draws them with a QPainter after turning millimetres into device dots. A page is composed once
 * into a RecordingCanvas, and replay then feeds each operation to a PainterCanvas. The painter
 * stays in device coordinates, so fonts sized in points follow the device and only positions are
 * multiplied.
 */
#include "print/PageCanvas.h"

#include "platform/Errors.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {
constexpr double mmPerInch = 25.4;

// Copy paints the source over the page; the return after the switch gives the same mode for any
// value the switch does not name.
QPainter::CompositionMode composition(PenMode mode) {
    switch (mode) {
    case PenMode::Copy:
        return QPainter::CompositionMode_SourceOver;
    }
    return QPainter::CompositionMode_SourceOver;
}
} // namespace

void RecordingCanvas::setFont(const QString &name, int points) {
    PageOp op;
    op.kind = PageOp::Kind::Font;
    op.fontName = name;
    op.points = points;
    recorded.push_back(std::move(op));
}

void RecordingCanvas::setPen(const QColor &colour, Qt::PenStyle style, int widthDots, PenMode mode) {
    PageOp op;
    op.kind = PageOp::Kind::Pen;
    op.colour = colour;
    op.style = style;
    op.widthDots = widthDots;
    op.mode = mode;
    recorded.push_back(std::move(op));
}

void RecordingCanvas::rectangle(double left, double top, double right, double bottom) {
    PageOp op;
    op.kind = PageOp::Kind::Rectangle;
    op.x1 = left;
    op.y1 = top;
    op.x2 = right;
    op.y2 = bottom;
    recorded.push_back(std::move(op));
}

void RecordingCanvas::text(double x, double y, const QString &text) {
    PageOp op;
    op.kind = PageOp::Kind::Text;
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    recorded.push_back(std::move(op));
}

void RecordingCanvas::newPage() {
    PageOp op;
    op.kind = PageOp::Kind::NewPage;
    recorded.push_back(std::move(op));
}

// Counts pages from their breaks: a chart, then newPage, then the group list records one NewPage,
// so the count is 2.
int RecordingCanvas::pageCount() const {
    return 1 + static_cast<int>(std::count_if(recorded.begin(), recorded.end(),
                                              [](const PageOp &op) { return op.kind == PageOp::Kind::NewPage; }));
}

void RecordingCanvas::replay(PageCanvas &target) const {
    // Operations reach the target in recorded order, so each text is drawn with the font and pen
    // that were set before it, just as when the page was composed.
    for (const PageOp &op : recorded) {
        switch (op.kind) {
        case PageOp::Kind::Font:
            target.setFont(op.fontName, op.points);
            break;
        case PageOp::Kind::Pen:
            target.setPen(op.colour, op.style, op.widthDots, op.mode);
            break;
        case PageOp::Kind::Rectangle:
            target.rectangle(op.x1, op.y1, op.x2, op.y2);
            break;
        case PageOp::Kind::Text:
            target.text(op.x1, op.y1, op.text);
            break;
        case PageOp::Kind::NewPage:
            target.newPage();
            break;
        }
    }
}

// Dots per millimetre are fixed here from the device's logical resolution: at 1200 dpi, 1200 /
// 25.4 ≈ 47.24, so 10 mm becomes about 472 dots. The painter must already be open on its device,
// because its device is read here.
PainterCanvas::PainterCanvas(QPainter &painter)
    : painter(painter), dotsPerMmX(painter.device()->logicalDpiX() / mmPerInch),
      dotsPerMmY(painter.device()->logicalDpiY() / mmPerInch) {
    // No brush, so rectangles are outlined and never filled.
    painter.setBrush(Qt::NoBrush);
}

void PainterCanvas::setFont(const QString &name, int points) {
    // Sizes in points resolve against the device's own resolution, so the
    // painter keeps device coordinates and only positions are converted.
    QFont font(name);
    font.setPointSize(points);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    painter.setFont(font);
}

void PainterCanvas::setPen(const QColor &colour, Qt::PenStyle style, int widthDots, PenMode mode) {
    painter.setPen(QPen(QBrush(colour), widthDots, style, Qt::SquareCap, Qt::MiterJoin));
    painter.setCompositionMode(composition(mode));
}

void PainterCanvas::rectangle(double left, double top, double right, double bottom) {
    painter.drawRect(QRectF(QPointF(toDotsX(left), toDotsY(top)), QPointF(toDotsX(right), toDotsY(bottom))));
}

void PainterCanvas::text(double x, double y, const QString &text) {
    // Empty text draws nothing and leaves the pen alone.
    if (text.isEmpty())
        return;
    // Text is black whatever pen outlines the rectangles.
    const QPen outline = painter.pen();
    painter.setPen(Qt::black);
    painter.drawText(QPointF(toDotsX(x), toDotsY(y)), text);
    painter.setPen(outline);
}

void PainterCanvas::newPage() {
    // Only a paged device, such as a printer or a PDF writer, can turn a page. Any other device,
    // or a page the device refuses, raises InOutError.
    auto *paged = dynamic_cast<QPagedPaintDevice *>(painter.device());
    if (!paged || !paged->newPage())
        throw InOutError(syserr::deviceFailed);
}
