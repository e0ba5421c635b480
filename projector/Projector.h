#pragma once

#include <QWidget>

class SeatChart;
class SeatGroups;
class QLabel;
class QPushButton;
struct DrawScreen;

// The draw as the class sees it on a projector: the status line, the big
// number and the seat chart with its 班, scaled to the whole screen. It holds
// no state of its own: it shows the draw it is given and the seat chart the
// window's chart grid shows, and its Start/Stop only reports the click.
class ProjectorView : public QWidget {
    Q_OBJECT
public:
    ProjectorView(QWidget *owner, const SeatChart &chart, const SeatGroups &groups);

    // Shows the draw as it now stands, and the chart again.
    void showDraw(const DrawScreen &draw);
    // Shows the chart again: its texts or its highlight changed.
    void showChart();

    QLabel *status() const { return statusLine; }
    QLabel *number() const { return bigNumber; }
    QPushButton *startStop() const { return button; }
    QLabel *fingerprint() const { return seedLine; }
    QWidget *chart() const { return seatChart; }
    // The pixel size of the names on the chart.
    int chartFontPixels() const;

signals:
    void closed();
    void startStopClicked();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QLabel *statusLine;
    QLabel *bigNumber;
    QPushButton *button;
    QLabel *seedLine;
    QLabel *fairnessLine = nullptr;
    QWidget *seatChart;
};
