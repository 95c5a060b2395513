#pragma once

#include <QDialog>
#include <QWidget>

namespace lintaro {
struct TLesson;
}

// The floors the program's windows are measured against: what a Qt program
// would show with stock widgets and nothing of its own, with the same content
// at the same places. Both are built before they are first shown.

// A window like a lesson's: its description, its three task bands with their
// lines and answer boxes, and the "Коды" button where the lesson has one.
class TPlainLessonWindow : public QWidget {
public:
    TPlainLessonWindow(QWidget* owner, const lintaro::TLesson& lesson);
};

// A dialog like the About box: a sunken panel with the icon and four lines, and OK.
class TPlainDialog : public QDialog {
public:
    explicit TPlainDialog(QWidget* owner);
};
