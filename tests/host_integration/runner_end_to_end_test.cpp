// The host with the real thing runner and the shipped things, as on a first
// start: the runner enters its four things into the catalogue, the calculator
// shows, and a person computes with it by clicking its keys or typing.

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "host/area/demo_mode.h"
#include "host/area/object_tiles_box.h"
#include "runner/things/calculator/calculator_keys.h"
#include "scene3d/gl/scene_view.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

class RunnerEndToEnd : public ::testing::Test {
protected:
    RunnerEndToEnd() : h(true) {}

    // The calculator's object number, 0 while there is none. (The runner's
    // own first thing, started without a model, is an object too.)
    int Calculator() { return h.ShownObject("CALC-T1"); }
    // Waits, serving the host, until the first start has shown the calculator.
    bool WaitForCalculator() {
        return h.WaitFor(20000, [this] { return Calculator() != 0 && !Display().empty(); });
    }
    // The part of the calculator with this name, 0 when none.
    int PartNumber(const std::string& name) {
        const ObjectRecord& calculator = *h.host.objects.ObjectAt(Calculator());
        for (int n = 1; n <= calculator.PartCount; ++n) {
            if (calculator.Parts[static_cast<std::size_t>(n)]->Name == name) {
                return n;
            }
        }
        return 0;
    }
    // What the display says (the hint of its part "indik").
    std::string Display() {
        const ObjectRecord* calculator = h.host.objects.ObjectAt(Calculator());
        if (calculator == nullptr) {
            return {};
        }
        for (int n = 1; n <= calculator->PartCount; ++n) {
            const PartRecord& part = *calculator->Parts[static_cast<std::size_t>(n)];
            if (part.Name == "indik") {
                return part.HintText;
            }
        }
        return {};
    }
    void ClickKey(runner::CalculatorKey key) {
        const int part = PartNumber(runner::KeyPartName(key));
        ASSERT_GT(part, 0) << runner::KeyPartName(key);
        const QPoint at = h.ViewPointOf(Calculator(), part);
        QTest::mouseClick(&h.Area().View(), Qt::LeftButton, {}, at);
        h.Pump(400);  // so that the next click is no double click
    }

    InProcessHost h;
};

TEST_F(RunnerEndToEnd, TheFirstStartShowsTheCalculatorThatComputes) {
    ASSERT_TRUE(WaitForCalculator()) << "the first start shows catalogue entry 1";
    const Catalogue& catalogue = h.host.catalogue;
    std::vector<std::string> ids;
    for (int n = 1; n <= catalogue.CatalogueCount(); ++n) {
        ids.push_back(catalogue.EntryAt(n)->Id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"CALC-T1", "CALEND-T1", "CLOCK-T1", "COMPUTER-T1"}));
    EXPECT_EQ(h.Area().ObjectTiles().TileCount(), 4);
    EXPECT_TRUE(h.Area().Demo().On()) << "the first start runs the demo";

    // A press in the view stops the demo before the keys are clicked.
    QTest::mouseClick(&h.Area().View(), Qt::LeftButton, {}, QPoint(3, 3));
    h.Pump(400);
    ASSERT_FALSE(h.Area().Demo().On());

    using runner::CalculatorKey;
    for (const CalculatorKey key : {CalculatorKey::Digit1, CalculatorKey::Plus,
                                    CalculatorKey::Digit2, CalculatorKey::Equals}) {
        ClickKey(key);
    }
    EXPECT_EQ(Display(), "3.") << "1 + 2 = clicked on the 3D keys";

    QTest::keyClicks(&h.Area(), "7*6=");
    h.Pump(100);
    EXPECT_EQ(Display(), "42.") << "7*6= typed";
}

}  // namespace
}  // namespace tesmo::testing
