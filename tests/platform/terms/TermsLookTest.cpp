// The terms dialog's look drawn through GLES2 and read back: stretchable pictures keep their caps, the look's
// fields reach exactly their controls, the accept button's outlined title, and the declaration's link runs.
#include "TermsTestSupport.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCLabelTTF.h"
#include "host/links/Links.h"
#include "platform/terms/AgeVerificationViewController.h"
#include "platform/terms/Terms.h"
#include "platform/terms/TermsDeclarationView.h"
#include "platform/terms/TermsStretchableImage.h"
#include "platform/terms/TermsStrokedLabel.h"
#include "platform/terms/TermsUIButton.h"
#include "support/DirectorFixture.h"
#include "support/HeadlessGL.h"

using namespace terms;
using det::test::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Columns of colours, each the given width, the given height.
void writeBands(const std::string& path, const std::vector<std::pair<Rgba, int>>& bands, int height)
{
    // The row width is the sum of the bands, so the picture has no gaps or padding.
    int width = 0;
    for (const auto& band : bands)
        width += band.second;
    // Pixels are appended row by row, four bytes each, so the band loop has to run inside the row
    // loop.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (const auto& band : bands)
            for (int x = 0; x < band.second; ++x)
                rgba.insert(rgba.end(), {band.first.r, band.first.g, band.first.b, band.first.a});
    // ASSERT in a helper leaves only the helper: the failure is recorded, but the calling test or
    // SetUp goes on.
    ASSERT_TRUE(det::test::writePng(path, width, height, rgba));
}

// Shares one GL context across the suite, while each test gets its own scene, temporary folder,
// text bundle and pictures. A test fills a TermsUIConfig, calls open() to show the dialog, then
// checks its controls or reads pixels back.
class TermsLookTest : public det::test::HeadlessDirectorTest {
protected:
    // The pixel checks build on this size: 512 is the middle of the width and 768 the full height.
    static void SetUpTestSuite() { openContext(1024, 768); }
    static void TearDownTestSuite() { closeContext(); }
    // Writes all the files before a test can open the dialog, since the bundle and the default
    // look are read from these folders. The texts cover the ROW declaration and button, not the EU
    // ones.
    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        scene = stage();
        dir.write("bundle/en.strings", "\"pellmarrow_acceptButton ROW\" = \"ACCEPT\";\n"
                                       "\"pellmarrow_ageLabel\" = \"AGE\";\n"
                                       "\"pellmarrow_inlineLink_userAgreement\" = \"User Agreement\";\n"
                                       "\"pellmarrow_inlineLink_privacyPolicy\" = \"Privacy Policy\";\n"
                                       "\"pellmarrow_iAcceptLabel ROW\" = \"I accept the User Agreement and the "
                                       "Privacy Policy.\";\n");
        bundle = StringsBundle::atPath(dir.path() + "/bundle");
        images = dir.path() + "/images";
        // Goes first so that the images folder exists when writeBands writes into it by full path.
        dir.write("images/.keep", "");
        // Blue controls over a red background let a pixel tell which picture was drawn. No
        // seekthumb.png is written, because a test relies on its absence.
        for (const char* name : {"button_bg_accept", "input_box", "white_track"})
            writeBands(images + "/" + name + ".png", {{kBlue, 96}}, 48);
        writeBands(images + "/background.png", {{kRed, 64}}, 256);
    }
    // The release pairs with the retain in open(), and both steps come before the base class takes
    // the director down. The link observer is cleared because a test's observer refers to a local
    // vector that is gone by now.
    void TearDown() override
    {
        if (dialog) {
            dialog->dismiss();
            dialog->release();
        }
        host::links::setLinkObserver(nullptr);
        HeadlessDirectorTest::TearDown();
    }
    // Applies the look before the data and presents last, so the first frame already shows both.
    // Call it once per test: a second call would overwrite the pointer and leave the first dialog
    // without its release.
    AgeVerificationViewController& open(const std::string& nib, const TermsSharedData& data,
                                        const TermsUIConfig& config)
    {
        dialog = AgeVerificationViewController::create(nib, bundle, std::nullopt, false, false);
        dialog->retain();
        dialog->applyUIChangesFromConfig(config);
        dialog->setSharedData(data);
        dialog->present();
        return *dialog;
    }
    // Data for the layout with the slider and age field; the age starts at 0, which leaves the
    // accept button disabled.
    static TermsSharedData gated()
    {
        TermsSharedData data;
        data.ageGateRequired = true;
        data.canPassUnderAge = true;
        return data;
    }
    // Draws a new frame before reading. Later view.at() calls read that same frame, so after a
    // change the first read has to go through here.
    Rgba drawnAt(int x, int y)
    {
        frame();
        return view.at(x, y);
    }

    engine::CCScene* scene = nullptr;
    det::test::TempDir dir;
    std::string images;
    std::optional<StringsBundle> bundle;
    // Stays null in tests that never call open(), and TearDown then skips the dialog.
    AgeVerificationViewController* dialog = nullptr;
};

TEST_F(TermsLookTest, AStretchablePictureKeepsItsCapsAndStretchesTheMiddle)
{
    // Three bands of 10 make the picture 30 wide, so a cap of 10 covers exactly one colour on each
    // side.
    writeBands(images + "/bands.png", {{kRed, 10}, {kGreen, 10}, {kBlue, 10}}, 10);
    const std::optional<TermsImage> picture = termsImageNamed(images, "bands");
    // ASSERT, because the optional is dereferenced further down.
    ASSERT_TRUE(picture);
    // Caps of 10 at the left and right, none at the top and bottom.
    TermsStretchableImage* image = TermsStretchableImage::create(*ninePatchImageFromImage(picture, 10, 0),
                                                                 engine::CCSize2D(200, 40));
    ASSERT_NE(image, nullptr);
    image->setPosition(engine::CCPoint2D(100, 100));
    scene->addChild(image);
    const std::vector<engine::CCRect2D> boxes = image->sliceBoxes();
    ASSERT_EQ(boxes.size(), 3u) << "no top or bottom band";
    EXPECT_FLOAT_EQ(boxes[0].size.width, 10);
    // 200 − 10 − 10 = 180 is left for the middle, and without top and bottom caps each slice has
    // the full height of 40.
    EXPECT_FLOAT_EQ(boxes[1].size.width, 180);
    EXPECT_FLOAT_EQ(boxes[2].size.width, 10);
    EXPECT_FLOAT_EQ(boxes[1].size.height, 40);
    EXPECT_TRUE(det::test::near(drawnAt(104, 120), kRed)) << det::test::toString(view.at(104, 120));
    EXPECT_TRUE(det::test::near(view.at(200, 120), kGreen)) << det::test::toString(view.at(200, 120));
    // This point tells slicing from plain scaling: scaled whole, red would reach to about 100 + 67
    // = 167, but the cap ends at 110.
    EXPECT_TRUE(det::test::near(view.at(120, 120), kGreen)) << "the middle starts after the cap";
    EXPECT_TRUE(det::test::near(view.at(295, 120), kBlue)) << det::test::toString(view.at(295, 120));

    // Narrower than both caps: they shrink in proportion and the middle goes.
    image->setContentSize(engine::CCSize2D(12, 40));
    // The caps need 10 + 10 = 20 but have 12, so each shrinks to 10 × 12 / 20 = 6. With the middle
    // left out, index 1 is now the right cap and starts at 6.
    const std::vector<engine::CCRect2D> narrow = image->sliceBoxes();
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_FLOAT_EQ(narrow[0].size.width, 6);
    EXPECT_FLOAT_EQ(narrow[1].origin.x, 6);

    // A plain picture is scaled whole: its middle third lands in the drawn middle third.
    TermsStretchableImage* plain = TermsStretchableImage::create(*picture, engine::CCSize2D(300, 30));
    // Drawn from 100 to 400, the thirds meet at 200 and 300; the three samples lie at their
    // centres.
    plain->setPosition(engine::CCPoint2D(100, 300));
    scene->addChild(plain);
    EXPECT_TRUE(det::test::near(drawnAt(150, 310), kRed));
    EXPECT_TRUE(det::test::near(view.at(250, 310), kGreen));
    EXPECT_TRUE(det::test::near(view.at(350, 310), kBlue));
    // Passing nullopt through lets the default look wrap a missing picture without a check of its
    // own.
    EXPECT_FALSE(ninePatchImageFromImage(std::nullopt, 31, 0)) << "none stays none";
}

TEST_F(TermsLookTest, TheDefaultLookTakesTheBundlePicturesAndAMissingOneStaysNone)
{
    const TermsUIConfig look = TermsUIConfig::initWithDefaultConfig(images);
    ASSERT_TRUE(look.acceptButtonBackgroundImage);
    EXPECT_TRUE(look.acceptButtonBackgroundImage->stretchable);
    // The caps are in the picture's own pixels: the 96 wide test picture leaves room for a middle
    // beside a cap of 31.
    EXPECT_EQ(look.acceptButtonBackgroundImage->left, 31);
    EXPECT_EQ(look.acceptButtonBackgroundImage->top, 0);
    EXPECT_EQ(look.ageEditTextBackgroundImage->right, 27);
    EXPECT_EQ(look.ageEditTextBackgroundImage->bottom, 17);
    EXPECT_EQ(look.backgroundImage->top, 100);
    EXPECT_EQ(look.seekBarProgressMaximumImage->left, 12);
    EXPECT_FALSE(look.seekBarThumbImage) << "no seekthumb.png in the folder";
    EXPECT_EQ(rgb8(*look.ageEditTextColor).r, 17);
    EXPECT_EQ(rgb8(*look.textOutlineColor).g, 85);
    EXPECT_FALSE(look.acceptButtonDisabledTextColor);

    // The slider keeps the layout's thumb; the tracks and the button take the pictures.
    AgeVerificationViewController& d = open("AgeVerificationViewController", gated(), look);
    // The cast tells the two cases apart: it gives null for the layout's own control and a pointer
    // once a picture has replaced it.
    EXPECT_EQ(dynamic_cast<TermsStretchableImage*>(d.sliderThumb()), nullptr);
    EXPECT_NE(dynamic_cast<TermsStretchableImage*>(d.sliderMinimumTrack()), nullptr);
    EXPECT_NE(dynamic_cast<TermsStretchableImage*>(d.background()), nullptr);
    EXPECT_NE(dynamic_cast<TermsStretchableImage*>(d.ageFieldBackground()), nullptr);
    EXPECT_EQ(d.ageField()->getColor().r, 17);
    // The outline width of 1 comes with the look's outline colour; a look without that colour
    // leaves it at 0.
    EXPECT_EQ(d.ageLabel()->outlineWidth(), 1);
    EXPECT_EQ(d.acceptButton()->textOverlay()->outlineWidth(), 1);
    EXPECT_EQ(rgb8(*d.acceptButton()->textOverlay()->outlineColor()).r, 85);

    // Drawn: the blue button picture at half opacity over the red background at age 0, whole once an age is
    // chosen. The button stands centred, 60 points above the panel's foot.
    const int bx = 512 - 120, by = (768 - 420) / 2 + 60;
    // The point is (392, 234), from 512 − 120 and 174 + 60. It has to be read before the slider
    // moves, as the next step enables the button.
    const Rgba off = drawnAt(bx, by);
    d.setSliderValue(20);
    const Rgba on = drawnAt(bx, by);
    EXPECT_TRUE(det::test::near(on, kBlue)) << det::test::toString(on);
    // Half of blue over red gives about 127 in both channels; the tolerance of 6 absorbs rounding
    // in the blending.
    EXPECT_TRUE(det::test::near(off, Rgba{127, 0, 128, 255}, 6)) << det::test::toString(off);
    // The panel turned clear under the picture: red where no control stands.
    EXPECT_TRUE(det::test::near(view.at(512 - 300, 768 / 2 + 200), kRed)) << det::test::toString(view.at(212, 584));
}

TEST_F(TermsLookTest, EachFieldReachesOnlyItsControl)
{
    TermsUIConfig look;
    // One field is set and the rest stay empty, so a change in another control means that the
    // field has leaked.
    look.acceptButtonTextColor = TermsColour::rgb(1, 0, 0);
    AgeVerificationViewController& d = open("AgeVerificationViewController", gated(), look);
    TermsUIButton* button = d.acceptButton();
    EXPECT_EQ(button->titleColorForState(kTermsControlStateNormal).r, 255);
    EXPECT_EQ(button->titleColorForState(kTermsControlStateNormal).g, 0);
    EXPECT_EQ(button->textOverlay()->outlineWidth(), 0) << "no outline without an outline colour";
    EXPECT_EQ(d.ageLabel()->outlineWidth(), 0);
    // The accept colour has no green, so 255 here shows that it did not reach the label.
    EXPECT_EQ(d.ageLabel()->textColor().g, 255) << "the age label keeps the layout's colour";
    EXPECT_EQ(dynamic_cast<TermsStretchableImage*>(d.background()), nullptr);
    EXPECT_EQ(dynamic_cast<TermsStretchableImage*>(d.sliderMinimumTrack()), nullptr);

    // A fresh look drops the red title colour, and it is applied to the dialog already on screen:
    // the button pointer from above stays in use.
    look = TermsUIConfig();
    look.textOutlineColor = TermsColour::rgb(0, 0, 1);
    look.acceptButtonDisabledTextColor = TermsColour::rgb(0, 1, 0);
    d.applyUIChangesFromConfig(look);
    EXPECT_EQ(d.ageLabel()->outlineWidth(), 1);
    EXPECT_EQ(rgb8(*d.ageLabel()->outlineColor()).b, 255);
    EXPECT_EQ(button->textOverlay()->outlineWidth(), 1);
    // Age 0: the button is disabled and its overlay shows the disabled colour.
    EXPECT_FALSE(button->isEnabled());
    // Green has to be full and red zero, which rules out the red title colour set by the first
    // look.
    EXPECT_EQ(button->textOverlay()->textColor().g, 255);
    EXPECT_EQ(button->textOverlay()->textColor().r, 0);
}

TEST_F(TermsLookTest, TheButtonOverlayFollowsTheTitles)
{
    TermsUIButton* button = TermsUIButton::createFromNib(engine::CCSize2D(260, 60), "HelveticaNeue", 22);
    ASSERT_NE(button, nullptr);
    scene->addChild(button);
    button->setTitle("ACCEPT", kTermsControlStateNormal);
    EXPECT_EQ(button->textOverlay()->getString(), "ACCEPT");
    // Any state's title goes into the overlay.
    button->setTitle("WAIT", kTermsControlStateDisabled);
    // The last title set wins in the overlay, whichever state it was for, while the button still
    // keeps a title per state, as the next check shows.
    EXPECT_EQ(button->textOverlay()->getString(), "WAIT");
    EXPECT_EQ(button->titleForState(kTermsControlStateNormal), "ACCEPT");
    // The overlay sits on the title's frame, 2 points larger than the text.
    const engine::CCRect2D title = button->titleFrame();
    // The expected size is measured from the title's own frame, so the check holds whatever
    // metrics the font has.
    const engine::CCSize2D fits = button->textOverlay()->sizeThatFits(title.size);
    EXPECT_FLOAT_EQ(button->textOverlay()->getContentSize().width, fits.width + 2);
    EXPECT_FLOAT_EQ(button->textOverlay()->getPosition().x, title.origin.x);
    // Guards the comparisons above, which an empty title frame could satisfy as well.
    EXPECT_GT(title.size.width, 0);

    // Drawn: white title with a blue outline over a red face.
    button->setBackgroundImage(ninePatchImageFromImage(termsImageNamed(images, "button_bg_accept"), 31, 0),
                               kTermsControlStateNormal);
    button->textOverlay()->setOutline(TermsColour::rgb(0, 0, 1), 1);
    button->setTitle("I", kTermsControlStateNormal);
    button->setPosition(engine::CCPoint2D(300, 300));
    frame();
    // Counts near-white pixels in a 60 by 40 window around the button's position. The face picture
    // and the outline are both blue, so white tells the title apart; the tolerance of 40 admits
    // softened glyph edges.
    int white = 0;
    for (int x = 270; x < 330; ++x)
        for (int y = 280; y < 320; ++y)
            if (det::test::near(view.at(x, y), Rgba{255, 255, 255, 255}, 40))
                ++white;
    EXPECT_GT(white, 3) << "the title is drawn";
}

TEST_F(TermsLookTest, TheDeclarationWrapsItsRunsAndItsLinksOpenOnlyWebAddresses)
{
    TermsSharedData data;
    TermsServerData config;
    config.privacyPolicy = "https://legal.example.invalid/privacy?a=1&b=2";
    // Not a web address, although the matching phrase does occur in the declaration.
    config.termsOfService = "javascript:alert(1)";
    data.lastTermsConfig = config;
    AgeVerificationViewController& d = open("AgeVerificationViewController_TermsOnly", data, TermsUIConfig());
    // This local hides the fixture's view that pixels are read from, so a pixel check in this test
    // would have to use drawnAt().
    TermsDeclarationView* view = d.declarationView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->plainText(), "I accept the User Agreement and the Privacy Policy.");
    // The agreement's address is no web address: its words stay plain.
    ASSERT_EQ(view->linkBoxes().size(), 1u);
    // The address keeps its bare &: it is handed on to be opened, not written into markup as in
    // the HTML helpers.
    EXPECT_EQ(view->linkBoxes()[0].second, "https://legal.example.invalid/privacy?a=1&b=2");

    std::vector<std::string> opened;
    // Captures the local vector by reference; TearDown removes the observer, so it must not be
    // called after the test body ends.
    host::links::setLinkObserver([&](const std::string& url, bool) { opened.push_back(url); });
    frame();
    // Link boxes are in the declaration view's own coordinates, while tap() takes world ones,
    // hence the conversion of the box's centre.
    const engine::CCRect2D box = view->linkBoxes()[0].first;
    const engine::CCPoint2D inWorld = view->localToWorld(
        engine::CCPoint2D(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    tap(inWorld.x, inWorld.y);
    EXPECT_EQ(opened, std::vector<std::string>({"https://legal.example.invalid/privacy?a=1&b=2"}));

    // Long text wraps into several centred lines inside the width.
    std::vector<DeclarationRun> runs;
    // The words differ and each ends in a space, which gives the wrapping places to break; run 5
    // alone carries an address.
    for (int i = 0; i < 40; ++i)
        runs.push_back({"word" + std::to_string(i) + " ", i == 5 ? "https://a.example.invalid/" : ""});
    view->setRuns(runs, DeclarationLook());
    EXPECT_GT(view->lineCount(), 1);
    // The new runs replace the old ones, so the privacy link's box is gone and the one box left
    // belongs to "word5".
    ASSERT_EQ(view->linkBoxes().size(), 1u);
    EXPECT_LE(view->linkBoxes()[0].first.getMaxX(), view->getContentSize().width);
}

TEST_F(TermsLookTest, AnOutlinedLabelShrinksUntilItsTextFits)
{
    TermsStrokedLabel* label = TermsStrokedLabel::create(engine::CCSize2D(80, 20), "HelveticaNeue", 18);
    ASSERT_NE(label, nullptr);
    label->setString("A caption far too long for its box");
    // Makes sure the text really is too long at size 18; otherwise the shrinking below would have
    // nothing to do.
    ASSERT_TRUE(label->isTruncated());
    label->autoShrink();
    EXPECT_LT(label->fontSize(), 18);
    // Either the text fits or the size has reached the end of the shrinking, where the stop at 4
    // and its one further step give 3.
    EXPECT_TRUE(!label->isTruncated() || label->fontSize() <= 3) << label->fontSize();
    // A text that fits keeps its size.
    TermsStrokedLabel* fits = TermsStrokedLabel::create(engine::CCSize2D(120, 40), "HelveticaNeue", 18);
    fits->setString("AGE");
    fits->autoShrink();
    // The further step belongs to a shrink that has begun, so a text that fits at once must not
    // drop to 17.
    EXPECT_EQ(fits->fontSize(), 18);
}

} // namespace
