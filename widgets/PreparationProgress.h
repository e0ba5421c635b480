#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress of a step the teacher waits on, such as a preparation under
// tight conditions: a box over the window with a bar and 「中止」, shown only
// once the step has taken longer than a moment, and gone with this object.
class PreparationProgress {
public:
    PreparationProgress(QWidget *window, QString label);
    ~PreparationProgress();
    PreparationProgress(const PreparationProgress &) = delete;
    PreparationProgress &operator=(const PreparationProgress &) = delete;

    // So much of the step is done: the bar shows it and the window answers
    // clicks. False once the teacher has pressed 「中止」.
    bool step(int done, int of);
    // Whether the box has shown.
    bool shown() const { return box != nullptr; }

    // How long a step runs before the box shows: 400 ms, or for tests what
    // they set (0: at the first step).
    static void setMomentForTesting(int ms);

private:
    QWidget *window;
    QString label;
    QElapsedTimer clock;
    std::unique_ptr<QProgressDialog> box;
};
