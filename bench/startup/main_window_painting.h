#pragma once

#include <QRect>
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// The program's main window as one QWidget that paints all of it itself: the
// menu bar's item, the introduction in the faces its document names, the nine
// lesson buttons with their captions, the three grade headings and the average
// line. No child widget and no style: the least that shows the same glyphs in
// the same faces.
class TMainWindowPainting : public QWidget {
public:
    TMainWindowPainting();
    ~TMainWindowPainting() override;

    QRect ButtonRect(int number) const;  // lesson button 1 to 9, in the window
    std::function<void(int number)> OnButton;  // a click released on a lesson button

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LayOutIntroduction();
    std::vector<std::unique_ptr<QTextLayout>> Introduction_;
};
