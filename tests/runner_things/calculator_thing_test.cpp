// The calculator on its model: clicks on key parts and rims, typed
// characters, the display, the pressed key going down and up, and the key
// faces of a skin.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model_host.h"
#include "runner/things/calculator_thing.h"

namespace tesmo::runner {
namespace {

using protocol::PropertyCode;
using test::Model;
using test::ModelHost;

// Makes 54 names: four single parts, then a key and a rim for each of ten digits, ten operations
// and five memory keys. The spellings have to agree with what KeyPartName and RimPartName return,
// as checked in calculator_test.cpp.
Model CalculatorModel() {
    std::vector<std::string> names = {"drag", "panel", "indik", "label"};
    for (char digit = '0'; digit <= '9'; ++digit) {
        names.push_back(std::string("k") + digit);
        names.push_back(std::string("r") + digit);
    }
    for (const char* word :
         {"plus", "minus", "mul", "div", "tk", "res", "clr", "neg", "prc", "sqrt"}) {
        names.push_back(std::string("k_") + word);
        names.push_back(std::string("r_") + word);
    }
    for (char number = '1'; number <= '5'; ++number) {
        names.push_back(std::string("km") + number);
        names.push_back(std::string("rm") + number);
    }
    return Model(names);
}

class CalculatorThingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Where the digit 1 and its rim rest: every key moves from there.
        host_.Numbers[{model_["k1"], PropertyCode::PositionY}] = 0.5F;
        host_.Numbers[{model_["r1"], PropertyCode::PositionY}] = 0.25F;
        // The resting places go into the host before the part list arrives, so that they are there
        // whenever the thing asks for them during its set-up.
        thing_.PartListArrived(link_, model_.PartList());
    }

    // Clicks the parts named in words separated by blanks, each pressed and released.
    void Click(const std::string& parts) {
        std::istringstream words(parts);
        std::string name;
        while (words >> name) {
            // A key acts on the press; the release only lets it come up again, so that each click
            // starts with no key held down.
            thing_.PartPressed(link_, model_[name]);
            thing_.PartReleased(link_, model_[name]);
        }
    }
    // The hint holds the bare display text, while the overlay of the same part adds a leading
    // blank and the drawing settings.
    std::string Display() const { return host_.Text(model_["indik"], PropertyCode::HintText); }

    Model model_ = CalculatorModel();
    ModelHost host_;
    // Members are built in the order they are declared, and the link is made from host_, so host_
    // has to stay above it.
    ThingLink link_{host_, 1};
    CalculatorThing thing_{"/opt/t/", '.'};
};

TEST_F(CalculatorThingTest, SetUpLabelsTheKeysAndShowsZero) {
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(host_.Text(model_["indik"], PropertyCode::TextOverlay),
              " 0|>fn:System|fs:45|x:266|y:44|fc:0|ft:b|bt:zd|bc:7962983|bd:10988952|sh:2");
    EXPECT_EQ(host_.Text(model_["k7"], PropertyCode::HintText), " 7 ");
    EXPECT_EQ(host_.Text(model_["km3"], PropertyCode::HintText), " MR ");
    EXPECT_EQ(host_.Text(model_["label"], PropertyCode::TextOverlay),
              "Tesmo|>fn:Arial|fs:26|x:79|y:26|fc:0|ft:b|bt:zf|fa:c|bc:13557503|bd:33023");
    // Operation keys are buttons with their rims; digit rims are not.
    EXPECT_EQ(host_.Number(model_["r_plus"], PropertyCode::ButtonPart), 1.0F);
    EXPECT_EQ(host_.Count("set " + std::to_string(model_["r7"]) + " 30 "), 0);
    EXPECT_EQ(host_.Number(model_["panel"], PropertyCode::Movable), 1.0F);
}

// A rim counts only for digits: r7 enters 7, but r_plus between 1 and 2 leaves the entry open, and
// the display reads 12.
TEST_F(CalculatorThingTest, ClickedKeysAndTheDisplayTheyLeave) {
    const struct {
        const char* name;
        const char* clicks;
        const char* display;
    } cases[] = {
        {"AddsOnEquals", "k1 k_plus k2 k_res", "3."},
        {"DigitRimEntersItsDigit", "r7", "7"},
        {"OperationRimDoesNothing", "k1 r_plus k2", "12"},
        {"DecimalPointKey", "k0 k_tk k5 k_mul k2 k_res", "1."},
        {"ChangeSignKey", "k5 k_neg k3", "-53"},
        {"PercentOfTheSum", "k2 k0 k0 k_plus k1 k0 k_prc", "220."},
        {"SquareRootCompletesPending", "k5 k_plus k9 k_sqrt", "8."},
        {"DivisionByZeroIsAnError", "k1 k_div k0 k_res k4", "Error"},
        {"ClearLeavesTheError", "k1 k_div k0 k_res k_clr", "0"},
        {"MemoryKeepsTheSign", "k5 k_neg km1 k_clr km3", "-5."},
        {"MemoryClearThenRecall", "k5 km4 km5 km3", "0."},
        {"BodyClickChangesNothing", "k4 drag", "4"},
    };
    for (const auto& c : cases) {
        // All cases share one calculator, and Clear resets the display and the pending operation
        // but not the memory. The order therefore matters: MemoryKeepsTheSign adds to the memory
        // and needs it still at zero, while the case after it stores first and so overwrites the
        // -5 left behind.
        Click("k_clr");
        Click(c.clicks);
        EXPECT_EQ(Display(), c.display) << c.name;
        // Compares the blank, the text and the bar that ends it, which is two characters more than
        // the text: for "3." the four characters " 3.|". With the bar included, a longer number
        // that merely starts the same way fails.
        EXPECT_EQ(host_.Text(model_["indik"], PropertyCode::TextOverlay)
                      .substr(0, 2 + std::string(c.display).size()),
                  " " + std::string(c.display) + "|")
            << c.name;
    }
}

TEST_F(CalculatorThingTest, TypedCharacters) {
    const struct {
        const char* name;
        const char* typed;
        const char* display;
    } cases[] = {
        {"MultipliesOnEquals", "7*6=", "42."},
        {"EnterActsAsEquals", "2+2\r", "4."},
        {"LowerCaseCClears", "12c", "0"},
        {"PointWhateverTheSeparator", "1.5+1=", "2.5"},
    };
    for (const auto& c : cases) {
        thing_.KeyTyped(link_, 'C');
        for (const char* typed = c.typed; *typed != '\0'; ++typed) {
            // Where char is signed, a character above 127 would be negative; the cast keeps the
            // code positive.
            thing_.KeyTyped(link_, static_cast<unsigned char>(*typed));
        }
        EXPECT_EQ(Display(), c.display) << c.name;
    }
}

TEST_F(CalculatorThingTest, OtherTypedCharactersSendNothing) {
    // The set-up has already sent requests, so the log has to be emptied before it can show that
    // these two characters send none.
    host_.Log.clear();
    thing_.KeyTyped(link_, 'x');
    thing_.KeyTyped(link_, 200);
    EXPECT_TRUE(host_.Log.empty());
}

TEST_F(CalculatorThingTest, PressedKeyGoesDownUntilReleased) {
    const std::int32_t key = model_["k_mul"];
    const std::int32_t rim = model_["r_mul"];
    thing_.PartPressed(link_, key);
    // A pressed key and its rim both go down by 0.06: 0.5 to 0.44 and 0.25 to 0.19. SetUp gave
    // these heights to digit 1 only, so this also shows that the other keys take their resting
    // place from it.
    EXPECT_FLOAT_EQ(host_.Number(key, PropertyCode::PositionY), 0.44F);
    EXPECT_FLOAT_EQ(host_.Number(rim, PropertyCode::PositionY), 0.19F);
    // The release names part 0, not the key, and the key still comes up: the thing goes by the key
    // it remembers as pressed.
    thing_.PartReleased(link_, 0);
    EXPECT_FLOAT_EQ(host_.Number(key, PropertyCode::PositionY), 0.5F);
    EXPECT_FLOAT_EQ(host_.Number(rim, PropertyCode::PositionY), 0.25F);
}

TEST_F(CalculatorThingTest, ClickedRimDoesNotMoveItsKey) {
    thing_.PartPressed(link_, model_["r7"]);
    // The digit is there before any release, so a rim too acts on the press.
    EXPECT_EQ(Display(), "7");
    EXPECT_EQ(host_.Count("set " + std::to_string(model_["k7"]) + " 2 "), 0);
}

// A key whose release came over empty space comes up with the next press,
// instead of staying down for good.
TEST_F(CalculatorThingTest, KeyLeftDownComesUpWithTheNextPress) {
    thing_.PartPressed(link_, model_["k3"]);
    // The body is no key, yet a press on it has to raise the 3. The second round does the same
    // with another key, which must go down itself while the 3 comes up.
    thing_.PartPressed(link_, model_["drag"]);
    EXPECT_FLOAT_EQ(host_.Number(model_["k3"], PropertyCode::PositionY), 0.5F);
    thing_.PartPressed(link_, model_["k3"]);
    thing_.PartPressed(link_, model_["k4"]);
    EXPECT_FLOAT_EQ(host_.Number(model_["k3"], PropertyCode::PositionY), 0.5F);
    EXPECT_FLOAT_EQ(host_.Number(model_["k4"], PropertyCode::PositionY), 0.44F);
}

// The picture's name is built from the part's name, not from the skin's, and k0 and k9 check both
// ends of the digits. Operation keys get no picture.
TEST_F(CalculatorThingTest, SkinGivesTheDigitKeysTheirFaces) {
    thing_.SkinChanged(link_, "Blue");
    EXPECT_EQ(host_.Text(model_["k0"], PropertyCode::TexturePicture), "/opt/t/ko_k0.bmp");
    EXPECT_EQ(host_.Text(model_["k9"], PropertyCode::TexturePicture), "/opt/t/ko_k9.bmp");
    EXPECT_EQ(host_.Text(model_["k_plus"], PropertyCode::TexturePicture), "");
}

// The fixture's calculator is fixed to a point, so this test builds its own with a comma. 1/4
// gives 0.25, shown as 0,25.
TEST(CalculatorThing, ShowsTheSystemDecimalSeparator) {
    const Model model = CalculatorModel();
    ModelHost host;
    ThingLink link(host, 1);
    CalculatorThing thing("/opt/t/", ',');
    thing.PartListArrived(link, model.PartList());
    for (const char typed : std::string("1/4=")) {
        thing.KeyTyped(link, typed);
    }
    EXPECT_EQ(host.Text(model["indik"], PropertyCode::HintText), "0,25");
}

}  // namespace
}  // namespace tesmo::runner
