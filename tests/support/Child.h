#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

// A widget or action the program added to a window, found by its name. A
// name the window does not hold ends the run: nothing after could be true.
template <typename T>
T *child(QObject &window, const char *name) {
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "the window holds no %s\n", name);
        std::abort();
    }
    return found;
}
