// The object table: capacities, lookups, and removal with renumbering notices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scene/table/object_table.h"

namespace tesmo {
namespace {

// Checks how the object table numbers, finds and removes objects and their parts, and whom it
// tells about it. The fixture puts a recorder into the table's sendNotice hook, and the tests
// compare the recorded notices and the remaining windows, both in order. Objects and parts are
// numbered from 1 without gaps, so a removal gives later ones new numbers. Tests that install
// their own sendNotice replace the recorder and must go on filling the notices list themselves.
struct Notice {
    std::int32_t window;
    std::int32_t code;
    std::int32_t lParam;
    bool operator==(const Notice&) const = default;
};

class ObjectTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.Hooks().sendNotice = [this](std::int32_t window, std::int32_t code,
                                          std::int32_t lParam, const NoticeBlockWriter&) {
            notices.push_back({window, code, lParam});
        };
    }
    // Adds objects whose thing windows are 101, 102, ... and whose area is area.
    void AddObjects(int count, int area = 1) {
        for (int i = 0; i < count; ++i) {
            ObjectRecord* o = table.AddObject();
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_NE(o, nullptr);
            // The new object is already counted here, so the first one gets 100 + 1 = 101, and a
            // second call of the helper carries on from there.
            o->ThingWindow = 100 + table.ObjectCount();
            o->AreaIndex = area;
        }
    }

    // Windows stay with their objects while numbers change, so this list shows both who is left
    // and in which order.
    std::vector<std::int32_t> Windows() const {
        std::vector<std::int32_t> w;
        for (int n = 1; n <= table.ObjectCount(); ++n) {
            w.push_back(table.ObjectAt(n)->ThingWindow);
        }
        return w;
    }

    ObjectTable table;
    std::vector<Notice> notices;
};

TEST_F(ObjectTableTest, RemovingSecondOfFourRenumbersAndTellsInOrder) {
    AddObjects(4);
    table.LoadTarget = table.ObjectAt(4);
    table.RemoveObject(2);
    EXPECT_EQ(table.ObjectCount(), 3);
    EXPECT_EQ(Windows(), (std::vector<std::int32_t>{101, 103, 104}));
    // The removed object is told the number it had, and the ones behind it their new numbers,
    // lowest first: 103 goes from 3 to 2, then 104 from 4 to 3. Object 1 keeps its number and
    // hears nothing.
    EXPECT_EQ(notices, (std::vector<Notice>{{102, kNoticeObjectRemoved, 2},
                                            {103, kNoticeObjectAssigned, 2},
                                            {104, kNoticeObjectAssigned, 3}}));
    EXPECT_EQ(table.LoadTarget, table.ObjectAt(3)) << "the load target moved, it did not go";
    EXPECT_EQ(table.ObjectAt(4), nullptr);
}

TEST_F(ObjectTableTest, RemovingLastObjectTellsOnlyItsThing) {
    AddObjects(2);
    table.LoadTarget = table.ObjectAt(2);
    table.RemoveObject(2);
    EXPECT_EQ(notices, (std::vector<Notice>{{102, kNoticeObjectRemoved, 2}}));
    EXPECT_EQ(table.LoadTarget, nullptr) << "a removed load target must not dangle";
}

TEST_F(ObjectTableTest, RemovingNumbersOutsideTableDoesNothing) {
    AddObjects(2);
    // With two objects, 3 is the first number past the end, and 0 and -1 lie before the first.
    for (int n : {0, -1, 3, 65536}) {
        table.RemoveObject(n);
    }
    EXPECT_EQ(table.ObjectCount(), 2);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ObjectTableTest, ThingRemovingObjectsWhileToldIsSurvived) {
    AddObjects(3);
    // The thing of object 1 reacts to its removal by having object 3 removed too.
    table.Hooks().sendNotice = [this](std::int32_t window, std::int32_t code, std::int32_t lParam,
                                      const NoticeBlockWriter&) {
        notices.push_back({window, code, lParam});
        if (window == 101 && code == kNoticeObjectRemoved) {
            table.RemoveObject(3);
        }
    };
    // The notice to 101 goes out while object 1 still holds its place, so 3 still means window 103
    // in the nested call. When the outer removal goes on, only 102 is left to renumber. Working
    // with a count taken before the notice would run past the end.
    table.RemoveObject(1);
    EXPECT_EQ(Windows(), (std::vector<std::int32_t>{102}));
    EXPECT_EQ(notices, (std::vector<Notice>{{101, kNoticeObjectRemoved, 1},
                                            {103, kNoticeObjectRemoved, 3},
                                            {102, kNoticeObjectAssigned, 1}}));
}

TEST_F(ObjectTableTest, RemoveAreaObjectsTakesOnlyCurrentAreaLastFirstThenWaits) {
    AddObjects(1, 1);
    AddObjects(1, 2);
    AddObjects(1, 1);
    AddObjects(1, 2);
    table.CurrentArea = 2;
    std::vector<std::vector<std::int32_t>> waits;
    table.Hooks().waitForThingsToGo = [&waits](const std::vector<std::int32_t>& windows, int ms) {
        EXPECT_EQ(ms, kThingsGoneWaitMs);
        waits.push_back(windows);
    };
    // Objects 2 and 4 are in area 2. Taking 4 first moves nobody, and taking 2 then moves 103 from
    // 3 to 2, so there is one renumbering notice. In rising order 104 would be renumbered just
    // before its own removal. The wait gets the windows in the order of removal, in a single call.
    table.RemoveAreaObjects();
    EXPECT_EQ(Windows(), (std::vector<std::int32_t>{101, 103}));
    EXPECT_EQ(notices, (std::vector<Notice>{{104, kNoticeObjectRemoved, 4},
                                            {102, kNoticeObjectRemoved, 2},
                                            {103, kNoticeObjectAssigned, 2}}));
    EXPECT_EQ(waits, (std::vector<std::vector<std::int32_t>>{{104, 102}}));
}

TEST_F(ObjectTableTest, RemoveAreaObjectsWaitsOnlyForThingsLeftWithoutObjects) {
    // One program serves the objects of both windows (window 101), another
    // only window 2's (window 102): only the second is on its way out.
    AddObjects(3);
    table.ObjectAt(1)->ThingWindow = 101;
    table.ObjectAt(2)->AreaIndex = 2;
    table.ObjectAt(2)->ThingWindow = 101;
    table.ObjectAt(3)->AreaIndex = 2;
    table.ObjectAt(3)->ThingWindow = 102;
    table.CurrentArea = 2;
    std::vector<std::vector<std::int32_t>> waits;
    table.Hooks().waitForThingsToGo = [&waits](const std::vector<std::int32_t>& windows, int) {
        waits.push_back(windows);
    };
    table.RemoveAreaObjects();
    EXPECT_EQ(Windows(), (std::vector<std::int32_t>{101}));
    // Window 101 lost object 2 but still serves object 1 in the other area, so waiting for it to
    // go would be in vain.
    EXPECT_EQ(waits, (std::vector<std::vector<std::int32_t>>{{102}}));

    // Nothing left to go: no wait at all.
    table.CurrentArea = 3;
    table.RemoveAreaObjects();
    EXPECT_EQ(waits.size(), 1u);
}

TEST_F(ObjectTableTest, TableHoldsAtMostHundredObjects) {
    AddObjects(kMaxObjects);
    EXPECT_EQ(table.AddObject(), nullptr);
    EXPECT_EQ(table.ObjectCount(), 100);
    // The windows run from 101 to 200, so this also shows that the refused add left the last
    // record untouched.
    EXPECT_EQ(table.ObjectAt(100)->ThingWindow, 200);
}

TEST_F(ObjectTableTest, ObjectHoldsAtMost301Parts) {
    AddObjects(1);
    ObjectRecord& o = *table.ObjectAt(1);
    // Part numbers run from 1 to kMaxParts inclusive, so 301 is still a valid number and 302 is
    // the first that is not.
    for (int i = 1; i <= kMaxParts; ++i) {
        PartRecord* p = AddPart(o);
        ASSERT_NE(p, nullptr);
        p->SceneName = "P" + std::to_string(i);
    }
    EXPECT_EQ(AddPart(o), nullptr);
    EXPECT_EQ(o.PartCount, 301);
    EXPECT_EQ(PartAt(o, 301)->SceneName, "P301");
    EXPECT_EQ(PartAt(o, 302), nullptr);
}

TEST_F(ObjectTableTest, PartBySceneNameIsExactAndCaseSensitive) {
    AddObjects(1);
    ObjectRecord& o = *table.ObjectAt(1);
    // The doubled name shows that the lowest number wins: the search gives 2, not 4.
    for (const char* name : {"Door", "Door_BAK", "Lid", "Door_BAK"}) {
        AddPart(o)->SceneName = name;
    }
    const struct {
        const char* name;
        int part;
    } cases[] = {
        {"Door_BAK", 2}, {"door_BAK", 0}, {"Door", 1}, {"Door_BA", 0}, {"Lid", 3}, {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartBySceneName(o, c.name), c.part) << c.name;
    }
}

TEST_F(ObjectTableTest, RemovingPartsFreesScenesAndClosesGaps) {
    AddObjects(1);
    ObjectRecord& o = *table.ObjectAt(1);
    for (const char* name : {"A", "B", "C"}) {
        AddPart(o)->SceneName = name;
    }
    std::vector<std::string> freed;
    bool rootFreed = false;
    table.Hooks().freePartScene = [&freed](ObjectRecord&, PartRecord& part) {
        freed.push_back(part.SceneName);
    };
    table.Hooks().freeRoot = [&rootFreed](ObjectRecord&) { rootFreed = true; };

    // Removing B makes C part 2, which the lookup by name confirms.
    table.RemovePart(o, 2);
    EXPECT_EQ(o.PartCount, 2);
    EXPECT_EQ(PartBySceneName(o, "C"), 2);
    table.RemovePart(o, 3);  // out of range: nothing
    EXPECT_EQ(o.PartCount, 2);

    // Removing the object frees its remaining parts from the last to the first, C and then A. The
    // B at the head of the list comes from the RemovePart call above.
    table.RemoveObject(1);
    EXPECT_EQ(freed, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_TRUE(rootFreed);
    EXPECT_EQ(table.ObjectCount(), 0);
}

TEST_F(ObjectTableTest, NewRecordsAreCleared) {
    AddObjects(1);
    ObjectRecord& o = *table.ObjectAt(1);
    ASSERT_NE(o.ExchangeView, nullptr);
    EXPECT_EQ(o.ExchangeView[0], '\0');
    EXPECT_EQ(o.ExchangeSize, 0u);
    o.CommandLine = "x";
    // Any shared pointer will do here; what counts is that ResetObject lets go of it.
    o.ExchangeMapping = std::make_shared<int>(1);
    ResetObject(o);
    EXPECT_EQ(o.CommandLine, "");
    EXPECT_EQ(o.ExchangeMapping, nullptr);

    PartRecord* p = AddPart(o);
    // Values other than the cleared ones are needed, or the checks after ResetPart would pass
    // without a reset.
    p->Movable = 1;
    p->SpinTurn = 5;
    p->Kind = PartKindTorus;
    ResetPart(*p);
    EXPECT_EQ(p->Movable, 0);
    EXPECT_EQ(p->SpinTurn, 0);
    EXPECT_EQ(p->Kind, PartKindNone);
}

}  // namespace
}  // namespace tesmo
