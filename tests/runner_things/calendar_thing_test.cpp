// The desk calendar on its model: the month sheet it draws, the today marker,
// paging with the arrow buttons and the buttons going in and out.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model_host.h"
#include "runner/things/calendar_thing.h"

namespace tesmo::runner {
namespace {

using protocol::PropertyCode;
using test::Model;
using test::ModelHost;

// Pads to two digits, as the model's part names do: prefix 'd' and 5 give "d05", 42 gives "d42".
// The local buffer is copied into the returned string.
std::string Numbered(char prefix, int number) {
    char name[8];
    std::snprintf(name, sizeof name, "%c%02d", prefix, number);
    return name;
}

// Part numbers follow the order of this list, counted from 1: the 14 fixed names come first, so
// "d01" is part 15, "d42" part 56 and "n01" to "n07" are 57 to 63.
Model CalendarModel() {
    std::vector<std::string> names = {"kart",    "kartnut", "zad",   "zadnut", "drag",
                                      "dragvne", "c_kart",  "month", "year",   "mn_up",
                                      "mn_dn",   "yr_up",   "yr_dn", "tek"};
    // Six rows of seven cells hold any month: with six blank cells in front, the 31st lands in
    // cell 37.
    for (int cell = 1; cell <= 42; ++cell) {
        names.push_back(Numbered('d', cell));
    }
    for (int column = 1; column <= 7; ++column) {
        names.push_back(Numbered('n', column));
    }
    return Model(names);
}

// The thing asks the lambda for the time at each call, so a changed now_ takes effect at its next
// read. now_ and host_ are declared before the members that use them and so outlive them.
class CalendarThingTest : public ::testing::Test {
protected:
    // Sets the calendar up on the given day.
    void SetUpOn(const CalendarDate& today) {
        // The date has to be in place before the part list arrives, because that call already
        // draws the sheet for today.
        now_.Date = today;
        thing_.PartListArrived(link_, model_.PartList());
    }
    // The text a caption or cell shows: its overlay up to the overlay's options.
    std::string Shows(const std::string& part) const {
        const std::string overlay = host_.Text(model_[part], PropertyCode::TextOverlay);
        // An overlay without "|>" comes back whole, since find then gives npos; a part that never
        // got one shows as "".
        return overlay.substr(0, overlay.find("|>"));
    }
    bool Visible(const std::string& part) const {
        return host_.Number(model_[part], PropertyCode::Visible) == 1.0F;
    }

    Model model_ = CalendarModel();
    ModelHost host_;
    ThingLink link_{host_, 1};
    LocalTime now_{{2004, 2, 10}, {9, 0, 0}};
    CalendarThing thing_{[this] { return now_; }};
};

TEST_F(CalendarThingTest, SetUpDrawsTheCurrentMonth) {
    // Where the cell of the 10th (a Tuesday in the second row) lies on the sheet.
    host_.Numbers[{model_["d10"], PropertyCode::PositionX}] = 1.5F;
    host_.Numbers[{model_["d10"], PropertyCode::PositionY}] = -0.5F;
    // Positions given to the host must be there by now, since set-up moves the marker onto today's
    // cell. February 2004 begins on a Sunday, so its day numbers equal its cell numbers and the
    // 10th is in "d10".
    SetUpOn({2004, 2, 10});
    EXPECT_EQ(Shows("month"), "February");
    EXPECT_EQ(Shows("year"), "2004");
    EXPECT_EQ(Shows("n01"), "Sunday");
    EXPECT_EQ(Shows("n07"), "Saturday");
    EXPECT_EQ(Shows("d01"), "1");
    EXPECT_EQ(Shows("d29"), "29");
    EXPECT_TRUE(Visible("d29"));
    EXPECT_EQ(Shows("d30"), "");
    EXPECT_FALSE(Visible("d30"));
    EXPECT_TRUE(Visible("tek"));
    EXPECT_FLOAT_EQ(host_.Number(model_["tek"], PropertyCode::PositionX), 1.5F);
    EXPECT_FLOAT_EQ(host_.Number(model_["tek"], PropertyCode::PositionY), -0.5F);
    EXPECT_EQ(host_.Text(model_["mn_up"], PropertyCode::HintText), "next month");
    EXPECT_EQ(Shows("mn_up"), "/\\");
    EXPECT_EQ(Shows("yr_dn"), "\\/");
}

// The first cell is the weekday column of the 1st, with Sunday as 1: 1 January 2010 is a Friday,
// so "d06"; 1 December 2009 is a Tuesday, so "d03".
TEST_F(CalendarThingTest, ArrowButtonsPage) {
    const struct {
        const char* name;
        CalendarDate today;
        const char* button;
        const char* month;
        const char* year;
        const char* firstCell;  // the first cell with a number
    } cases[] = {
        {"NextMonthAfterDecember", {2009, 12, 5}, "mn_up", "January", "2010", "d06"},
        {"PreviousMonthBeforeJanuary", {2010, 1, 5}, "mn_dn", "December", "2009", "d03"},
        {"NextYear", {2003, 2, 5}, "yr_up", "February", "2004", "d01"},
        {"PreviousYear", {2004, 2, 5}, "yr_dn", "February", "2003", "d07"},
    };
    for (const auto& c : cases) {
        // All cases share one thing, so set-up has to bring the sheet back to today's month, or
        // the paging of earlier cases would add up.
        SetUpOn(c.today);
        thing_.PartPressed(link_, model_[c.button]);
        thing_.PartReleased(link_, model_[c.button]);
        EXPECT_EQ(Shows("month"), c.month) << c.name;
        EXPECT_EQ(Shows("year"), c.year) << c.name;
        EXPECT_EQ(Shows(c.firstCell), "1") << c.name;
        // Today lies in another month now.
        EXPECT_FALSE(Visible("tek")) << c.name;
    }
}

TEST_F(CalendarThingTest, MarkerComesBackWithTheCurrentMonth) {
    SetUpOn({2004, 2, 10});
    // Paging happens on the press, so two presses without a release are enough to go away and come
    // back.
    thing_.PartPressed(link_, model_["mn_up"]);
    thing_.PartPressed(link_, model_["mn_dn"]);
    EXPECT_TRUE(Visible("tek"));
}

TEST_F(CalendarThingTest, PressedButtonGoesInUntilReleased) {
    // Only "mn_up" gets a resting depth, yet "yr_up" is measured against it: 0.3 less 0.02 is 0.28
    // while pressed.
    host_.Numbers[{model_["mn_up"], PropertyCode::PositionZ}] = 0.3F;
    SetUpOn({2004, 2, 10});
    thing_.PartPressed(link_, model_["yr_up"]);
    EXPECT_FLOAT_EQ(host_.Number(model_["yr_up"], PropertyCode::PositionZ), 0.28F);
    // The release arrives for another part than the one pressed, as when the pointer has moved
    // off, and must still bring the button out.
    thing_.PartReleased(link_, model_["kart"]);
    EXPECT_FLOAT_EQ(host_.Number(model_["yr_up"], PropertyCode::PositionZ), 0.3F);
}

TEST_F(CalendarThingTest, OtherPartsDoNothing) {
    SetUpOn({2004, 2, 10});
    host_.Log.clear();
    thing_.PartPressed(link_, model_["kart"]);
    thing_.PartPressed(link_, model_["d05"]);
    thing_.PartReleased(link_, model_["kart"]);
    EXPECT_TRUE(host_.Log.empty());
}

}  // namespace
}  // namespace tesmo::runner
