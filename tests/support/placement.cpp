/*
 * Looks up controls by object name and compares their position and size with a table, reporting
 * mismatches under the control's name.
 */
#include "support/placement.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace lintaro::test {

void ExpectPlacedAsLaidOut(const QWidget* window, std::span<const TPlacement> placements) {
    for (const TPlacement& p : placements) {
        SCOPED_TRACE(p.Name);
        const QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(p.Name));
        // A missing control fails the test but doesn't end the loop, so the remaining placements
        // are still compared.
        if (!control) {
            ADD_FAILURE() << "no control named " << p.Name;
            continue;
        }
        EXPECT_EQ(control->pos(), QPoint(p.Left, p.Top));
        if (p.SizesToText) {
            EXPECT_EQ(control->height(), p.Height);
        } else {
            EXPECT_EQ(control->size(), QSize(p.Width, p.Height));
        }
    }
}

}  // namespace lintaro::test
