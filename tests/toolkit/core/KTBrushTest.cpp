/*
 * Pins down when a brush keeps or gives up the native object a graphics manager made for it, and
 * how its colours, stops, image and opacity change, compare and copy. A recording manager stands
 * in for a drawing back end: CreateBrush links a brush to it and gives the brush a native object,
 * and its log shows opacity calls. Tests that watch for a release link a brush, apply one change
 * and look whether the native object is gone. Tests of plain values use brushes without a manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// Components run from 0 to 1 with alpha last. These values are exact in binary, so results can be
// compared with them directly.
const CKTColor kRed(1, 0, 0, 1);
const CKTColor kBlue(0, 0, 1, 1);
const CKTColor kWhite(1, 1, 1, 1);

// A brush linked to a manager: what a paint leaves behind.
struct LinkedBrush {
    // Declared before the brush because members are destroyed in reverse order: the brush goes
    // first, while the manager it is linked to still exists.
    RecordingGraphicsManager manager;
    CKTBrush brush;
    // The brush member is a copy, and copies start without a native object, so CreateBrush always
    // makes a new one here and Released() starts out false.
    explicit LinkedBrush(const CKTBrush& description) : brush(description) { manager.CreateBrush(brush); }
    // Tells only whether the native object is gone; a released brush may still be linked to its
    // manager.
    bool Released() const { return brush.GetNativeObject() == nullptr; }
};

// A brush is empty when it has no colour, no image and no stops. A colour with alpha 0 still
// counts, since only the default-constructed colour means none.
TEST(KTBrush, EmptinessFollowsColoursImageAndStops)
{
    EXPECT_TRUE(CKTBrush().IsEmpty());
    EXPECT_FALSE(CKTBrush(kRed).IsEmpty());
    EXPECT_FALSE(CKTBrush(CKTColor(), kBlue, CKTBrush::kTopToBottom).IsEmpty()) << "either colour counts";
    EXPECT_FALSE(CKTBrush(CKTColor(1, 0, 0, 0)).IsEmpty()) << "transparent is a colour, not none";
    CKTBrush stops;
    stops.SetGradientStops({{kRed, 0}, {kBlue, 1}}, {}, {});
    EXPECT_FALSE(stops.IsEmpty());
    CKTBrush image;
    image.SetImage(CKTImage(7, nullptr));
    EXPECT_FALSE(image.IsEmpty());
    // Linking gives the brush a native object, yet it has nothing to paint with, so IsEmpty must
    // look at the description and not at the native object.
    RecordingGraphicsManager manager;
    CKTBrush none;
    manager.CreateBrush(none);
    EXPECT_TRUE(none.IsEmpty()) << "a native object does not make a brush paint";
}

// Setting equal values must keep the native object, or code that sets its colours before each
// paint would rebuild it each time. Changing the gradient type alone is enough to release it,
// while the manager link stays.
TEST(KTBrush, SetColorsComparesBeforeReleasing)
{
    LinkedBrush same(CKTBrush(kRed, kBlue, CKTBrush::kDiagonal, 0.5));
    same.brush.SetColors(kRed, kBlue, CKTBrush::kDiagonal, 0.5);
    EXPECT_FALSE(same.Released()) << "nothing changed";
    same.brush.SetColors(kRed, kBlue, CKTBrush::kTopToBottom, 0.5);
    EXPECT_TRUE(same.Released());
    EXPECT_EQ(same.brush.GetManager(), &same.manager) << "released, not unlinked";
    EXPECT_EQ(same.brush.GetGradientType(), CKTBrush::kTopToBottom);
}

TEST(KTBrush, GradientStopSettersCompareBeforeReleasing)
{
    CKTBrush described;
    described.SetGradientStops({{kRed, 0}, {kBlue, 1}}, {0, 0, 3, 0}, {100, 0, 0, 0});
    LinkedBrush linear(described);
    linear.brush.SetGradientStops({{kRed, 0}, {kBlue, 1}}, {0, 0, 3, 0}, {100, 0, 0, 0});
    EXPECT_FALSE(linear.Released()) << "equal stops and points";
    // Only the position of the second stop moves, from 1 to 0.5; colours and points are the same,
    // so positions must be part of the comparison.
    linear.brush.SetGradientStops({{kRed, 0}, {kBlue, 0.5}}, {0, 0, 3, 0}, {100, 0, 0, 0});
    EXPECT_TRUE(linear.Released());

    CKTBrush round;
    // The arguments after the stops are the centre, the radii and the origin, and all of them are
    // repeated below for the call that must change nothing.
    round.SetRadialGradientStops({{kRed, 0}}, {50, 50, 0, 0}, {10, 20, 3, 0}, {40, 40, 0, 0});
    LinkedBrush radial(round);
    radial.brush.SetRadialGradientStops({{kRed, 0}}, {50, 50, 0, 0}, {10, 20, 3, 0}, {40, 40, 0, 0});
    EXPECT_FALSE(radial.Released());
    // The start and end points repeat the radial centre and origin, so stops and points look
    // alike. The change of kind must still release the brush, or the radial native object would go
    // on being painted.
    radial.brush.SetGradientStops({{kRed, 0}}, {50, 50, 0, 0}, {40, 40, 0, 0});
    EXPECT_TRUE(radial.Released()) << "the same stops as a linear gradient are a change";
    EXPECT_EQ(radial.brush.GetGradientType(), CKTBrush::kRightToLeft);
}

// For an image brush, SetColors with the same colours acts as an opacity change: the image and the
// native object stay and the manager gets one SetBrushOpacity call. Other colours turn it into a
// plain colour brush, dropping the image and releasing the native object.
TEST(KTBrush, ImageBrushWithUnchangedColoursOnlyChangesOpacity)
{
    CKTBrush described;
    described.SetImage(CKTImage(5, nullptr), kRed);
    LinkedBrush linked(described);
    linked.brush.SetColors(kRed, CKTColor(), CKTBrush::kSolid, 0.25);
    EXPECT_FALSE(linked.Released()) << "the native brush is brought up to the opacity";
    EXPECT_EQ(linked.brush.GetOpacity(), 0.25);
    EXPECT_FALSE(linked.brush.GetImage().IsEmpty()) << "the image stays";
    EXPECT_EQ(linked.manager.CountOf("SetBrushOpacity 0.25"), 1);
    linked.brush.SetColors(kBlue, kRed, CKTBrush::kDiagonal, 0.25);
    EXPECT_TRUE(linked.brush.GetImage().IsEmpty()) << "new colours replace the image";
    EXPECT_TRUE(linked.Released());
}

// Setting stops also sets the type, kRightToLeft for linear and kRadialCentre for radial ones.
// SetColor has to undo both, since a type left behind would keep describing a gradient.
TEST(KTBrush, SetColorRemovesStops)
{
    CKTBrush brush;
    brush.SetGradientStops({{kRed, 0}, {kBlue, 1}}, {0, 0, 3, 0}, {100, 0, 0, 0});
    EXPECT_EQ(brush.GetGradientType(), CKTBrush::kRightToLeft);
    EXPECT_EQ(brush.GetGradientStops().size(), 2u);
    brush.SetColor(kBlue);
    EXPECT_TRUE(brush.GetGradientStops().empty());
    EXPECT_EQ(brush.GetGradientType(), CKTBrush::kSolid);
    CKTBrush radial;
    radial.SetRadialGradientStops({{kRed, 0}}, {50, 50, 0, 0}, {10, 20, 3, 0}, {40, 40, 0, 0});
    EXPECT_EQ(radial.GetGradientType(), CKTBrush::kRadialCentre);
    EXPECT_EQ(radial.GetGradientRadii().units, 3);
    // Radial brushes keep their origin in the field that holds the end point of a linear gradient,
    // so the meaning of GetGradientEnd depends on the type.
    EXPECT_EQ(radial.GetGradientEnd().x, 40.0) << "the origin";
}

// Opacity is passed on to the existing native brush, with no release. A new brush has opacity 1,
// so setting 1.0 first must not reach the manager at all.
TEST(KTBrush, SetOpacityKeepsTheNativeBrush)
{
    LinkedBrush linked{CKTBrush(kRed)};
    linked.brush.SetOpacity(1.0);
    EXPECT_EQ(linked.manager.CountOf("SetBrushOpacity"), 0) << "unchanged";
    linked.brush.SetOpacity(0.5);
    EXPECT_FALSE(linked.Released());
    EXPECT_EQ(linked.manager.CountOf("SetBrushOpacity 0.5"), 1);
}

// IsEqual is not symmetric: a brush without stops ignores those of the other, so swapping the
// operands can change the answer. Both brushes start as kRightToLeft because SetGradientStops sets
// that type; otherwise the types would differ before stops came into play.
TEST(KTBrush, EqualityComparesStopsOnlyWhenTheFirstHasSome)
{
    CKTBrush plain(kRed, kWhite, CKTBrush::kRightToLeft);
    CKTBrush withStops(kRed, kWhite, CKTBrush::kRightToLeft);
    withStops.SetGradientStops({{kRed, 0}, {kBlue, 1}}, {}, {});
    EXPECT_TRUE(plain.IsEqual(withStops));
    EXPECT_FALSE(withStops.IsEqual(plain));
    CKTBrush otherStops(withStops);
    EXPECT_TRUE(withStops.IsEqual(otherStops));
    otherStops.SetGradientStops({{kRed, 0}, {kBlue, 0.9}}, {}, {});
    EXPECT_FALSE(withStops.IsEqual(otherStops)) << "positions compared";

    // Each case changes one property of a fresh red brush and compares it with an untouched one.
    // The transforms flag is the exception that does not count as a difference.
    struct Case {
        const char* change;
        void (*apply)(CKTBrush&);
        bool equal;
    } const cases[] = {
        {"pen width", [](CKTBrush& b) { b.SetGradientParams(2, 0); }, false},
        {"bevel width", [](CKTBrush& b) { b.SetBevelWidth(4); }, false},
        {"opacity", [](CKTBrush& b) { b.SetOpacity(0.9); }, false},
        {"image", [](CKTBrush& b) { b.SetImage(CKTImage(3, nullptr), kRed); }, false},
        {"transforms applied", [](CKTBrush& b) { b.SetTransformsApplied(TRUE); }, true},
    };
    for (const Case& c : cases) {
        CKTBrush changed(kRed);
        c.apply(changed);
        EXPECT_EQ(CKTBrush(kRed).IsEqual(changed) != FALSE, c.equal) << c.change;
    }
}

// CopyFrom does nothing when IsEqual holds. Gradient points are not part of that comparison, so
// the target keeps its own points (9) and its native object, although the source has others.
TEST(KTBrush, CopyFromSkipsEqualAndEmptyBrushes)
{
    CKTBrush source(kRed, kWhite, CKTBrush::kRightToLeft);
    source.SetGradientStops({{kRed, 0}, {kBlue, 1}}, {1, 2, 0, 0}, {3, 4, 0, 0});
    CKTBrush target(source);
    target.SetGradientStops({{kRed, 0}, {kBlue, 1}}, {9, 9, 0, 0}, {9, 9, 0, 0});
    {
        RecordingGraphicsManager manager;
        manager.CreateBrush(target);
        target.CopyFrom(source);
        EXPECT_EQ(target.GetGradientStart().x, 9.0) << "differing only in the gradient points copies nothing";
        EXPECT_NE(target.GetNativeObject(), nullptr);
    }
    CKTBrush empty;
    // The second argument skips an empty source and the third an empty target. Each is tried
    // alone, so that a mix-up of the two would show.
    empty.CopyFrom(source, FALSE, TRUE);
    EXPECT_TRUE(empty.IsEmpty()) << "skip an empty target";
    CKTBrush full(kBlue);
    full.CopyFrom(CKTBrush(), TRUE, FALSE);
    EXPECT_EQ(full.GetColor(), kBlue) << "skip an empty source";
    // Blue differs from the source, so this assignment really copies and the points come along:
    // the end's x becomes 3.
    full = source;
    EXPECT_TRUE(full.IsEqual(source));
    EXPECT_EQ(full.GetGradientEnd().x, 3.0) << "the points come with a real copy";
}

// A native object belongs to one brush. If a copy took over the pointer, for the brush or for its
// image, two owners would hold the same object.
TEST(KTBrush, CopyGetsItsOwnNativeObjects)
{
    RecordingGraphicsManager manager;
    CKTBrush source;
    source.SetImage(CKTImage(4, nullptr), kRed);
    manager.CreateBrush(source);
    // GetImage returns a const reference while CreateImage has to store the native image in it.
    // The cast is valid because source itself is not const.
    manager.CreateImage(const_cast<CKTImage&>(source.GetImage()));
    const CKTBrush copy(source);
    EXPECT_EQ(copy.GetNativeObject(), nullptr);
    EXPECT_EQ(copy.GetImage().GetNativeObject(), nullptr) << "the copied image's native image is released";
    EXPECT_TRUE(copy.IsEqual(source));
}

// The colours turn white and the opacity moves into the alpha values, as an opacity mask needs. A
// negative argument leaves the brush's own opacity of 0.5 as it is.
TEST(KTBrush, ApplyOpacityToStops)
{
    CKTBrush solid(kRed, 0.5);
    solid.ApplyOpacityToStops(-1);
    EXPECT_EQ(solid.GetColor(), kWhite);
    EXPECT_EQ(solid.GetOpacity(), 0.5);
    EXPECT_EQ(solid.GetGradientType(), CKTBrush::kSolid);

    CKTBrush translucent(CKTColor(1, 0, 0, 0.5));
    // Alpha 0.5 times the given 0.8 makes an opacity of 0.4.
    translucent.ApplyOpacityToStops(0.8);
    EXPECT_DOUBLE_EQ(translucent.GetOpacity(), 0.4) << "a partial alpha multiplies";

    CKTBrush stops;
    stops.SetGradientStops({{CKTColor(1, 0, 0, 0.5), 0}, {CKTColor(0, 0, 1, 1), 1}}, {}, {});
    // The first stop gets 0.5 * 0.6 = 0.3, while the opaque second stop ends at 0.6 itself.
    stops.ApplyOpacityToStops(0.6);
    EXPECT_EQ(stops.GetGradientStops()[0].color, CKTColor(1, 1, 1, 0.3));
    EXPECT_EQ(stops.GetGradientStops()[1].color, CKTColor(1, 1, 1, 0.6)) << "an opaque stop takes the opacity";
}

// Shows which colour operations drop the native object. MakeLighter releases even for an amount of
// 0, whereas ReplaceColor, Recolor and Invert release only when they find something to change.
TEST(KTBrush, ColourOperationsReleaseAsTheyShould)
{
    struct Case {
        const char* operation;
        void (*apply)(CKTBrush&);
        CKTBrush start;
        bool released;
    };
    // The start brushes are only copied into a LinkedBrush, so the table stays unchanged. Red and
    // blue lie a third of the hue circle apart, too far for Recolor to touch the red brush.
    const Case cases[] = {
        {"MakeLighter 0 always releases", [](CKTBrush& b) { b.MakeLighter(0); }, CKTBrush(kRed), true},
        {"MakeDarker", [](CKTBrush& b) { b.MakeDarker(0.1); }, CKTBrush(kRed), true},
        {"SetLightness", [](CKTBrush& b) { b.SetLightness(0.5); }, CKTBrush(kRed), true},
        {"Invert on colours", [](CKTBrush& b) { b.Invert(); }, CKTBrush(kRed), true},
        {"Desaturate changing", [](CKTBrush& b) { b.Desaturate(1); }, CKTBrush(kRed), true},
        {"Invert of nothing", [](CKTBrush& b) { b.Invert(); }, CKTBrush(CKTColor(), CKTColor(), 1), false},
        {"ReplaceColor missing", [](CKTBrush& b) { b.ReplaceColor(kBlue, kWhite); }, CKTBrush(kRed), false},
        {"ReplaceColor found", [](CKTBrush& b) { b.ReplaceColor(kRed, kWhite); }, CKTBrush(kRed), true},
        {"Recolor far hue", [](CKTBrush& b) { b.Recolor(kBlue, kWhite, FALSE); }, CKTBrush(kRed), false},
        {"MakeGrayscale", [](CKTBrush& b) { b.MakeGrayscale(); }, CKTBrush(kRed), true},
    };
    for (const Case& c : cases) {
        LinkedBrush linked(c.start);
        c.apply(linked.brush);
        EXPECT_EQ(linked.Released(), c.released) << c.operation;
    }
    // Red appears as the first colour and again in a stop, and one call must replace both. The
    // white gradient colour does not match and stays.
    CKTBrush both(kRed, kWhite, CKTBrush::kTopToBottom);
    both.SetGradientStops({{kRed, 0}}, {}, {});
    EXPECT_TRUE(both.ReplaceColor(kRed, kBlue));
    EXPECT_EQ(both.GetColor(), kBlue);
    EXPECT_EQ(both.GetGradientStops()[0].color, kBlue) << "stops too";
    EXPECT_EQ(both.GetGradientColor(), kWhite);
}

// Lightening by 0.5 sets the image's effect value to 1 + 0.5 = 1.5. The darkening afterwards sets
// it to 0.3, replacing the earlier value and not combining with it.
TEST(KTBrush, LightenAndDarkenReachTheImage)
{
    CKTBrush brush;
    brush.SetImage(CKTImage(9, nullptr));
    brush.MakeLighter(0.5);
    EXPECT_EQ(brush.GetImage().GetEffectValue(), 1.5);
    brush.MakeDarker(0.3);
    EXPECT_EQ(brush.GetImage().GetEffectValue(), 0.3);
}

// The ratio is the share this brush keeps: 0.25 of red and 0.75 of blue, and for the opacity 1 *
// 0.25 + 0 * 0.75 = 0.25.
TEST(KTBrush, BlendWithMixesColoursAndOpacity)
{
    LinkedBrush linked(CKTBrush(kRed, 1.0));
    const CKTBrush other(kBlue, 0.0);
    linked.brush.BlendWith(other, 0.25);
    EXPECT_EQ(linked.brush.GetColor(), CKTColor(0.25, 0, 0.75, 1));
    EXPECT_DOUBLE_EQ(linked.brush.GetOpacity(), 0.25);
    EXPECT_TRUE(linked.Released()) << "the native brush would paint the old colour";
    CKTBrush clamped(kRed);
    // Without the clamp a ratio of 7 would push the components far outside 0 to 1.
    clamped.BlendWith(other, 7);
    EXPECT_EQ(clamped.GetColor(), kRed) << "ratio clamped to 1 keeps this brush";
}

TEST(KTBrush, DefaultStopsPerGradientType)
{
    const CKTColor grey(0.5, 0.5, 0.5, 1);
    struct Case {
        int type;
        CKTColor color2;
        std::vector<CKTBrushGradientStop> stops;
    };
    // Made with the same MakeDarker call the expected stops rely on, since stops are compared
    // exactly. For the band types a white second colour is replaced by this darkened first colour.
    CKTColor darkRed = kRed;
    darkRed.MakeDarker(0.5);
    const Case cases[] = {
        {CKTBrush::kSolid, grey, {}},
        {CKTBrush::kTopToBottom, grey, {{grey, 0}, {kRed, 1}}},
        {CKTBrush::kRadialBottomRight, grey, {{grey, 0}, {kRed, 1}}},
        {CKTBrush::kVerticalCentre, grey, {{grey, 0}, {kRed, 0.5}, {grey, 1}}},
        {CKTBrush::kHorizontalBand, grey, {{kRed, 0}, {grey, 0.7}, {kRed, 1}}},
        {CKTBrush::kVerticalBand, grey, {{kRed, 0}, {grey, 0.3}, {kRed, 1}}},
        {CKTBrush::kHorizontalBand, kWhite, {{kRed, 0}, {darkRed, 0.7}, {kRed, 1}}},
        {CKTBrush::kVerticalBand, kWhite, {{kRed, 0}, {darkRed, 0.3}, {kRed, 1}}},
        {CKTBrush::kBevel, grey, {}},
        {19, grey, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CKTBrush(kRed, c.color2, c.type).GetDefaultStops(), c.stops) << c.type;
}

TEST(KTBrush, GradientStopsBrushStartsWithWhite)
{
    const CKTBrush brush = CKTBrush::ForGradientStops(kRed, CKTBrush::kRadialCentre, 0.5);
    EXPECT_EQ(brush.GetColor(), kRed);
    EXPECT_EQ(brush.GetGradientColor(), kWhite);
    EXPECT_EQ(brush.GetGradientType(), CKTBrush::kRadialCentre);
    EXPECT_EQ(brush.GetOpacity(), 0.5);
}

// Both results derive from the base colour and not from each other, so each expected value starts
// from a fresh copy: one darkened by 0.1, the other set to lightness 0.97.
TEST(KTBrush, BevelColourPair)
{
    CKTColor dark, pale;
    MakeGradientColorPair(CKTColor::FromColorRef(RGB(0, 128, 255)), dark, pale);
    CKTColor expectDark = CKTColor::FromColorRef(RGB(0, 128, 255));
    expectDark.MakeDarker(0.1);
    CKTColor expectPale = CKTColor::FromColorRef(RGB(0, 128, 255));
    expectPale.SetLightness(0.97);
    EXPECT_EQ(dark, expectDark);
    EXPECT_EQ(pale, expectPale);
    EXPECT_NE(dark, pale);
}

// ReleaseResources takes the native objects and empties the manager's count, but the brushes keep
// their descriptions. A later CreateBrush therefore makes a new native object and registers the
// brush again.
TEST(KTBrush, ReleaseResourcesLeavesBrushesReadyForTheNextDraw)
{
    CKTBrush a(kRed), b(kBlue);
    RecordingGraphicsManager manager;
    manager.CreateBrush(a);
    manager.CreateBrush(b);
    manager.ReleaseResources(FALSE);
    EXPECT_EQ(a.GetNativeObject(), nullptr);
    EXPECT_EQ(b.GetNativeObject(), nullptr);
    EXPECT_EQ(manager.GetResourceCount(), 0u);
    manager.CreateBrush(a);
    EXPECT_NE(a.GetNativeObject(), nullptr) << "made again on the next use";
    EXPECT_TRUE(manager.IsRegistered(&a));
}

}  // namespace

// The list is made on the first EnsureImageList call and the same pointer comes back afterwards.
// The brush owns it, so a copy must start without one, and the pointer must not be used after
// DeleteImageList.
TEST(KTBrush, ImageListIsMadeOnceOwnedAndNotShared)
{
    CKTBrush brush(CKTColor(1, 0, 0));
    EXPECT_EQ(brush.GetImageList(), nullptr);
    CKTToolBarImages* list = brush.EnsureImageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(brush.EnsureImageList(), list);
    const CKTBrush copy(brush);
    EXPECT_EQ(copy.GetImageList(), nullptr) << "a copy makes its own";
    brush.DeleteImageList();
    EXPECT_EQ(brush.GetImageList(), nullptr);
}
