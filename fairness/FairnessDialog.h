#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <memory>

class ClassSession;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
namespace audit {
class FairnessCheck;
}

// Whether the draw of the open class is fair, as anyone can check it: many
// whole seatings drawn as the spin draws them, beside as many of a draw
// that is fair by definition, run from a timer in short slices with a
// progress bar and a stop. A picture shows, per student and row of seats
// (or seat), how much more or less often the spin gave it, and a sentence
// the verdict.
class FairnessDialog : public QDialog {
public:
    // prepared: the class as its draw is prepared, alive while the dialog
    // is; seed: the check's first seed, shown and open to change, so that
    // a check can be run again.
    FairnessDialog(QWidget *parent, const ClassSession &prepared, std::uint32_t seed);
    ~FairnessDialog() override;

    void done(int result) override;

private:
    void start();
    void step();
    // Stops at once, keeping what was drawn.
    void stop();
    void showPicture();

    const ClassSession &session;
    std::unique_ptr<audit::FairnessCheck> check;
    QSpinBox *draws;
    QLineEdit *seed;
    QPushButton *startButton;
    QPushButton *stopButton;
    QProgressBar *progress;
    QCheckBox *perSeat;
    QTableWidget *picture;
    QLabel *sentence;
    QTimer *work;
    QElapsedTimer sincePicture;
};
