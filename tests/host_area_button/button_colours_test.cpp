/*
 * Pins down how PictureButton stores its colours and how they relate to its scheme and gradient
 * flag. A scheme fills the colours of the four button states and sets the flag. Changing a single
 * colour afterwards turns the scheme into Custom but keeps the rest. Schemes without a gradient
 * leave the stored grad colours alone, so the order of scheme and colour calls decides the result.
 * Each test compares whole colour sets where it can, so that a stray change in another state shows
 * up.
 */
#include "host/area/button/button_colours.h"
#include "host/area/button/picture_button.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tesmo {
namespace {

TEST(PictureButtonColours, NewButtonHasTheNeoDesertLookWithWhiteGradsOutsideTheNormalState) {
    // One row for each state, with the grad colour second in the row; 16777215 is 0xFFFFFF, white.
    // The single value at the end belongs to no state.
    const ButtonColours expected{
        {13036799, 3653375, 40168, 12183551, 22144, 0},
        {11790335, 16777215, 36562, 9820927, 22144, 0},
        {2865919, 16777215, 9099775, 30647, 28838, 0},
        {15658734, 16777215, 13816530, 16777215, 8421504, 8421504},
        4227327,
    };
    PictureButton button;
    EXPECT_EQ(button.Colours(), expected);
    EXPECT_EQ(button.ColourScheme(), ButtonColourScheme::NeoDesert);
    EXPECT_TRUE(button.Gradient());
    EXPECT_EQ(button.size(), QSize(75, 25));
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(button.Spacing(), 4);
    EXPECT_EQ(button.Layout(), GlyphLayout::Left);
    EXPECT_TRUE(button.TransparentGlyph());
    EXPECT_TRUE(button.HotTrack());
    EXPECT_FALSE(button.Cancel());
    EXPECT_FALSE(button.Default());
    EXPECT_EQ(button.ModalResult(), 0);
}

TEST(PictureButtonColours, WindowsColourValuesKeepRedInTheLowByte) {
    // 4227327 is 0x4080FF: the low byte FF is red, 80 is green and the high byte 40 is blue.
    // Reading it as the usual RRGGBB would swap red and blue. The next line takes the same value
    // back.
    EXPECT_EQ(QColorFromWindows(4227327), QColor(0xFF, 0x80, 0x40));
    EXPECT_EQ(WindowsColourFromQColor(QColor(0xFF, 0x80, 0x40)), 4227327u);
}

// One setter and the place it must write to. The two data member pointers are applied in turn:
// state picks one of the four sets in ButtonColours, and field picks the colour inside that set.
struct ColourSetterCase {
    std::string guards;
    void (PictureButton::*set)(WindowsColour);
    StateColours ButtonColours::*state;
    WindowsColour StateColours::*field;
};

TEST(PictureButtonColours, EachColourSetterChangesItsOwnColourAndMakesTheSchemeCustom) {
    using B = PictureButton;
    using C = ButtonColours;
    using S = StateColours;
    // Four states with six colours each, 24 rows. A new state or colour needs its rows here, as
    // nothing else would notice that they are absent.
    const ColourSetterCase cases[] = {
        {"normal face", &B::SetFaceColour, &C::Normal, &S::Face},
        {"normal grad", &B::SetGradColour, &C::Normal, &S::Grad},
        {"normal dark", &B::SetDarkColour, &C::Normal, &S::Dark},
        {"normal light", &B::SetLightColour, &C::Normal, &S::Light},
        {"normal border", &B::SetBorderColour, &C::Normal, &S::Border},
        {"normal text", &B::SetTextColour, &C::Normal, &S::Text},
        {"over face", &B::SetOverFaceColour, &C::Over, &S::Face},
        {"over grad", &B::SetOverGradColour, &C::Over, &S::Grad},
        {"over dark", &B::SetOverDarkColour, &C::Over, &S::Dark},
        {"over light", &B::SetOverLightColour, &C::Over, &S::Light},
        {"over border", &B::SetOverBorderColour, &C::Over, &S::Border},
        {"over text", &B::SetOverTextColour, &C::Over, &S::Text},
        {"down face", &B::SetDownFaceColour, &C::Down, &S::Face},
        {"down grad", &B::SetDownGradColour, &C::Down, &S::Grad},
        {"down dark", &B::SetDownDarkColour, &C::Down, &S::Dark},
        {"down light", &B::SetDownLightColour, &C::Down, &S::Light},
        {"down border", &B::SetDownBorderColour, &C::Down, &S::Border},
        {"down text", &B::SetDownTextColour, &C::Down, &S::Text},
        {"disabled face", &B::SetDisabledFaceColour, &C::Disabled, &S::Face},
        {"disabled grad", &B::SetDisabledGradColour, &C::Disabled, &S::Grad},
        {"disabled dark", &B::SetDisabledDarkColour, &C::Disabled, &S::Dark},
        {"disabled light", &B::SetDisabledLightColour, &C::Disabled, &S::Light},
        {"disabled border", &B::SetDisabledBorderColour, &C::Disabled, &S::Border},
        {"disabled text", &B::SetDisabledTextColour, &C::Disabled, &S::Text},
    };
    constexpr WindowsColour kSet = 0x123456;
    for (const ColourSetterCase& c : cases) {
        SCOPED_TRACE(c.guards);
        // A new button for each row, so a colour set by one row cannot hide a mistake in the next.
        PictureButton button;
        // Must come before the copy of the colours below. Starting from a named scheme makes the
        // change to Custom visible, and a Neo scheme has the gradient on, so a setter that
        // switched it off would be caught.
        button.SetColourScheme(ButtonColourScheme::NeoSky);
        ButtonColours expected = button.Colours();
        (expected.*c.state).*c.field = kSet;

        (button.*c.set)(kSet);

        EXPECT_EQ(button.Colours(), expected);
        EXPECT_EQ(button.ColourScheme(), ButtonColourScheme::Custom);
        EXPECT_TRUE(button.Gradient()) << "a colour setter leaves the gradient alone";
    }

    // The focus rectangle's colour is not part of a state, so it does not fit the table and is
    // tried by itself.
    PictureButton button;
    button.SetColourScheme(ButtonColourScheme::NeoSky);
    button.SetFocusRectColour(kSet);
    EXPECT_EQ(button.FocusRectColour(), kSet);
    EXPECT_EQ(button.ColourScheme(), ButtonColourScheme::Custom);
}

TEST(PictureButtonColours, NeoSchemesPaintAGradientAndPlainOnesKeepTheGradColoursUnpainted) {
    // The order matters: the loop takes the first six as the Neo schemes and the last six as the
    // plain ones.
    const ButtonColourScheme all[] = {
        ButtonColourScheme::NeoDesert, ButtonColourScheme::NeoSky,  ButtonColourScheme::NeoGrass,
        ButtonColourScheme::NeoSilver, ButtonColourScheme::NeoRose, ButtonColourScheme::NeoSun,
        ButtonColourScheme::Desert,    ButtonColourScheme::Grass,   ButtonColourScheme::Sky,
        ButtonColourScheme::Sun,       ButtonColourScheme::Rose,    ButtonColourScheme::Silver,
    };
    // The second value is the grad colour that the loop sets itself before choosing the scheme.
    // The other five must come from the scheme and are the same for all plain ones.
    const StateColours plainDisabled{14869218, 0x0A0A0A, 14211288, 15395562, 12895428, 8421504};
    std::set<WindowsColour> normalFaces;
    for (int i = 0; i < 12; ++i) {
        const ButtonColourScheme scheme = all[i];
        const bool neo = i < 6;
        SCOPED_TRACE("scheme " + std::to_string(i));
        PictureButton button;
        // Starts with the opposite of the expected flag, so the check passes only if choosing the
        // scheme really sets it.
        button.SetGradient(!neo);
        // The four grads get different values, so a scheme that mixed up two states would be
        // noticed. They must be set before the scheme, because a colour setter turns the scheme
        // into Custom.
        button.SetGradColour(0x0A0A0D);
        button.SetOverGradColour(0x0A0A0B);
        button.SetDownGradColour(0x0A0A0C);
        button.SetDisabledGradColour(0x0A0A0A);

        button.SetColourScheme(scheme);

        EXPECT_EQ(button.ColourScheme(), scheme);
        EXPECT_EQ(SchemeHasGradient(scheme), neo);
        EXPECT_EQ(button.Gradient(), neo);
        if (neo) {
            EXPECT_NE(button.GradColour(), 0x0A0A0Du) << "a Neo scheme brings its own grads";
            EXPECT_NE(button.OverGradColour(), 0x0A0A0Bu);
        } else {
            EXPECT_EQ(button.GradColour(), 0x0A0A0Du);
            EXPECT_EQ(button.OverGradColour(), 0x0A0A0Bu);
            EXPECT_EQ(button.DownGradColour(), 0x0A0A0Cu);
            EXPECT_EQ(button.Colours().Disabled, plainDisabled);
        }
        // A set drops duplicates, so 12 entries after the loop mean that no two schemes share a
        // normal face.
        normalFaces.insert(button.FaceColour());
    }
    EXPECT_EQ(normalFaces.size(), 12u) << "every scheme has a face of its own";

    PictureButton desert;
    desert.SetColourScheme(ButtonColourScheme::Desert);
    EXPECT_EQ(desert.FaceColour(), 9821695u);
    EXPECT_EQ(desert.OverFaceColour(), 7327999u);
    // Desert uses one face colour for both the over and the down state.
    EXPECT_EQ(desert.DownFaceColour(), 7327999u);
}

TEST(PictureButtonColours, ChoosingCustomChangesNoColour) {
    PictureButton button;
    // Sky is a plain scheme, so the gradient is already off when Custom is chosen. Custom brings
    // no colours of its own and must leave both the colours and the flag as they are.
    button.SetColourScheme(ButtonColourScheme::Sky);
    const ButtonColours before = button.Colours();

    button.SetColourScheme(ButtonColourScheme::Custom);

    EXPECT_EQ(button.Colours(), before);
    EXPECT_FALSE(button.Gradient());
    EXPECT_EQ(button.ColourScheme(), ButtonColourScheme::Custom);
}

}  // namespace
}  // namespace tesmo
