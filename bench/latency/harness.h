#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <QWidget>

#include "script.h"
#include "showing_meter.h"
#include "x_traffic.h"
#include "xtest_input.h"

// What both measured programs set up once their application object exists:
// Qt's X connection watched, the input connection, the meter and the script.
struct THarness {
    THarness() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) {
            std::fprintf(stderr, "latency: needs the xcb platform\n");
            std::exit(2);
        }
        latency::WatchConnection(x11->connection());
        latency::SetDeleteWindowAtom(Input.Atom("WM_DELETE_WINDOW"));
        latency::SetInputExtension(Input.MajorOpcode("XInputExtension"));
    }
    TXTestInput Input;
    TShowingMeter Meter;
    TScript Script{Meter, Input};
};

// How long after the main window's first frame the event loop's slices are watched.
inline constexpr int SliceWatchMs = 1000;

// A top-level widget by its object name, or the named child of one.
inline QWidget* TopLevelNamed(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name) return window;
    std::fprintf(stderr, "latency: no window named %s\n", qPrintable(name));
    std::exit(2);
}

inline QWidget* ChildNamed(QWidget* window, const QString& name) {
    if (auto* child = window->findChild<QWidget*>(name)) return child;
    std::fprintf(stderr, "latency: no %s in %s\n", qPrintable(name), qPrintable(window->objectName()));
    std::exit(2);
}
