/*
 * Checks the look and feel classes for their colours, typefaces, font sizes, menu items, file
 * rows, overlay and window layouts, without opening a window. Most tests are tables of cases: a
 * loop sets up one case, asks the look and feel for a value or lets it draw into an image, and
 * compares the result with the table. Drawings are judged by single pixels or against a reference
 * image drawn in the same test. Tests that cover several classes make them through a small
 * enumeration and a factory. Where a look and feel becomes the desktop default, a scope object
 * undoes that, since the default and the typeface cache are shared by the whole process.
 */
#include "WidgetFixtures.h"

#include "framework/gui/lookandfeel/AboutAndPrefsLookAndFeel.h"
#include "framework/gui/lookandfeel/ArrowTextButtonLookAndFeel.h"
#include "framework/gui/core/MirvakColourIds.h"
#include "framework/gui/lookandfeel/PluginHeaderLookAndFeel.h"
#include "framework/gui/lookandfeel/TooltipBubbleLookAndFeel.h"
#include "framework/gui/tooltips/PopupBubbleComponent.h"
#include "framework/gui/windows/AboutComponent.h"
#include "framework/gui/windows/ConfirmDialogComponent.h"
#include "support/JuceAssertionCatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

using namespace mirvak;

namespace
{
    // Stands for the classes under test. A new value also needs an entry in allStyles, nameOf,
    // make and the switch in the colour test, or it is left out there.
    enum class Style
    {
        mirvak,
        flat,
        windows,
        about,
        header,
        tooltipBubble,
        arrowText
    };

    constexpr std::array allStyles { Style::mirvak, Style::flat,          Style::windows,  Style::about,
                                     Style::header, Style::tooltipBubble, Style::arrowText };

    // Text for failure messages. The empty string at the end is reached just for a value outside
    // the enumeration.
    const char* nameOf (Style style)
    {
        switch (style)
        {
            case Style::mirvak: return "MirvakLookAndFeel";
            case Style::flat: return "MirvakFlatLookAndFeel";
            case Style::windows: return "PluginWindowsLookAndFeel";
            case Style::about: return "AboutAndPrefsLookAndFeel";
            case Style::header: return "PluginHeaderLookAndFeel";
            case Style::tooltipBubble: return "TooltipBubbleLookAndFeel";
            case Style::arrowText: return "ArrowTextButtonLookAndFeel";
        }
        return "";
    }

    // Hands the caller a new object through the base class, so callers use the virtual methods or
    // cast for more. A value outside the enumeration gives null, which callers do not check for.
    std::unique_ptr<MirvakLookAndFeel> make (Style style)
    {
        switch (style)
        {
            case Style::mirvak: return std::make_unique<MirvakLookAndFeel>();
            case Style::flat: return std::make_unique<MirvakFlatLookAndFeel>();
            case Style::windows: return std::make_unique<PluginWindowsLookAndFeel>();
            case Style::about: return std::make_unique<AboutAndPrefsLookAndFeel>();
            case Style::header: return std::make_unique<PluginHeaderLookAndFeel>();
            case Style::tooltipBubble: return std::make_unique<TooltipBubbleLookAndFeel>();
            case Style::arrowText: return std::make_unique<ArrowTextButtonLookAndFeel>();
        }
        return {};
    }

    // The cast to a wider signed type keeps an opaque colour positive: 0xff9babda prints as those
    // same digits. Colours are compared in this form so that failures can be read.
    juce::String hex (juce::uint32 value)
    {
        return "0x" + juce::String::toHexString ((juce::int64) value);
    }

    /** Makes a look and feel the desktop default, and so the source of every typeface, for a scope. */
    struct ScopedDesktopDefault
    {
        // The default is set first and the cache cleared second, so that fonts looked up from now
        // on ask the new default and not a typeface cached earlier. The look and feel is not
        // owned: declare it before this object so that it lives longer.
        explicit ScopedDesktopDefault (juce::LookAndFeel& lookAndFeel)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
            juce::Typeface::clearTypefaceCache();
        }

        // Passing nullptr brings back JUCE's own default, not one that was set before, so these
        // scopes do not nest. The cache is cleared again so that faces found through the old
        // default do not turn up in later tests.
        ~ScopedDesktopDefault()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            juce::Typeface::clearTypefaceCache();
        }
    };

    juce::Image renderText (const juce::String& text, const juce::Font& font)
    {
        // Has no alpha channel and is painted white below, so a pixel's brightness alone tells
        // text from background.
        juce::Image image (juce::Image::RGB, 160, 40, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        // The last argument turns off the ellipsis, so text that is too wide is not shortened to
        // dots.
        g.drawText (text, image.getBounds(), juce::Justification::centred, false);
        return image;
    }

    // Measures how much ink a text has. Pixels on an antialiased edge count once they are darker
    // than half brightness.
    int countDarkPixels (const juce::Image& image)
    {
        int dark = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                dark += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;

        return dark;
    }

    // Demands an exact match in size and colour. The sizes are compared first, so the loops can
    // use the bounds of the first image for both.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** A bank-tree stand-in: the part of a file list that file rows are drawn for. */
    struct TestDisplay : juce::Component,
                         juce::DirectoryContentsDisplayComponent
    {
        // Being a component as well, the display can carry properties and colours, which the file
        // row tests set on it. The overrides below are the least the interface asks for: nothing
        // is selected and nothing scrolls.
        explicit TestDisplay (juce::DirectoryContentsList& list) : juce::DirectoryContentsDisplayComponent (list) {}

        int getNumSelectedFiles() const override { return 0; }
        juce::File getSelectedFile (int) const override { return {}; }
        void deselectAllFiles() override {}
        void scrollToTop() override {}
        void setSelectedFile (const juce::File&) override {}
    };

    struct FileRows
    {
        // The order of the members matters: the list refers to the thread and the display to the
        // list, so they are built in this order and destroyed in reverse. The thread is not
        // started, as the rows are drawn without reading a folder.
        juce::TimeSliceThread thread { "file rows" };
        juce::DirectoryContentsList list { nullptr, thread };
        TestDisplay display { list };
    };

    // Draws one row 200 pixels wide with no file, name, icon, size or date. What remains is what
    // these tests look at: the folder or file icon and the selection highlight, on a transparent
    // background.
    juce::Image renderRow (MirvakLookAndFeel& lookAndFeel, TestDisplay& display, int height, bool isDirectory, bool isSelected)
    {
        juce::Image image (juce::Image::ARGB, 200, height, true);
        juce::Graphics g (image);
        lookAndFeel.drawFileBrowserRow (g, image.getWidth(), height, {}, {}, nullptr, {}, {}, isDirectory, isSelected,
                                        0, display);
        return image;
    }

    using widgetfixtures::BareWidget;
    using widgetfixtures::OneParamProcessor;

    // The suites, by area.
    using MirvakLookAndFeelColours = CatchesJuceAssertions;
    using MirvakLookAndFeelFileRows = CatchesJuceAssertions;
    using MirvakLookAndFeelFonts = CatchesJuceAssertions;
    using MirvakLookAndFeelMenus = CatchesJuceAssertions;
    using MirvakLookAndFeelText = CatchesJuceAssertions;
    using MirvakLookAndFeelWidgets = CatchesJuceAssertions;
    using MirvakLookAndFeelWindows = CatchesJuceAssertions;
}

//==============================================================================
TEST_F (MirvakLookAndFeelColours, EachClassWritesItsColourScheme)
{
    using Cell = std::optional<juce::uint32>;
    // A short name that keeps the table readable. An empty cell does not mean "no colour": the
    // expected lambda resolves it along the chain of base classes.
    constexpr std::nullopt_t inherited = std::nullopt;

    struct Row
    {
        // The ids of JUCE's own widgets are written by name, the others as numbers.
        int id;
        Cell mirvak, flat, windows, about, header; // inherited: the base's value (or JUCE's own)
    };

    // clang-format off
    const Row rows[] {
        // id                                                          MirvakLookAndFeel  Flat        Windows     About       Header
        { 0x0c322ada,                                                  0xff9babda,        inherited,  inherited,  inherited,  inherited },
        { 0x0c323dea,                                                  0xff555555,        inherited,  inherited,  inherited,  0xffaaaaaa },
        { juce::TextButton::buttonColourId,                            0xff808080,        0x00000000, inherited,  inherited,  inherited },
        { juce::TextButton::buttonOnColourId,                          0xff808080,        0x00000000, inherited,  inherited,  inherited },
        { juce::TextButton::textColourOffId,                           0xff9c9c9c,        0xff808080, 0xff383838, inherited,  inherited },
        { juce::TextButton::textColourOnId,                            0xffa56b2a,        0xffaa8800, 0xff2a2a2a, inherited,  inherited },
        { juce::DrawableButton::backgroundColourId,                    0x00000000,        inherited,  inherited,  inherited,  inherited },
        { juce::DrawableButton::backgroundOnColourId,                  0x00000000,        inherited,  inherited,  inherited,  inherited },
        { juce::TooltipWindow::textColourId,                           0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { juce::TooltipWindow::outlineColourId,                        0xff808080,        inherited,  inherited,  inherited,  inherited },
        { juce::TooltipWindow::backgroundColourId,                     0xff000000,        inherited,  inherited,  inherited,  inherited },
        { juce::BubbleComponent::backgroundColourId,                   0xff000000,        inherited,  inherited,  inherited,  inherited },
        { juce::BubbleComponent::outlineColourId,                      0xff808080,        inherited,  inherited,  inherited,  inherited },
        { juce::Slider::rotarySliderFillColourId,                      0xffa56b2a,        inherited,  inherited,  inherited,  inherited },
        { juce::Slider::textBoxTextColourId,                           0xff949494,        0xff808080, inherited,  inherited,  inherited },
        { juce::Slider::textBoxHighlightColourId,                      0xff9babda,        0xff808080, inherited,  inherited,  inherited },
        { juce::TextEditor::focusedOutlineColourId,                    0xff9babda,        inherited,  0xff94b3d4, inherited,  inherited },
        { juce::TabbedComponent::backgroundColourId,                   0x00000000,        inherited,  inherited,  inherited,  inherited },
        { juce::TabbedButtonBar::tabTextColourId,                      0xff555555,        inherited,  inherited,  inherited,  inherited },
        { juce::TabbedButtonBar::frontTextColourId,                    0xff000000,        inherited,  inherited,  inherited,  inherited },
        { juce::TabbedButtonBar::tabOutlineColourId,                   0xff555555,        inherited,  inherited,  inherited,  inherited },
        { juce::DirectoryContentsDisplayComponent::highlightColourId,  0xff9babda,        inherited,  0xff94b3d4, inherited,  inherited },
        { juce::DirectoryContentsDisplayComponent::textColourId,       0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0c9acbe0,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd3ead3,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd2efd3,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x0cef0210,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x0cef14a0,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0c9366fe,                                                  0xffd3d3d3,        inherited,  0xffd3d3d3, inherited,  inherited },
        { 0x0c9a43fe,                                                  0xff9babda,        inherited,  0xff94b3d4, inherited,  inherited },
        { 0x0c326600,                                                  0xffdedede,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd2e3d3,                                                  0xffd5d5d5,        inherited,  inherited,  inherited,  inherited },
        { 0x0c9bbafe,                                                  0xffb7c3e4,        inherited,  0xffacc4dd, inherited,  inherited },
        { 0x0c326320,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0cddeed3,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0c326322,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0cddeed5,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0c8efc40,                                                  0xffd3d3d3,        inherited,  0xffd3d3d3, inherited,  inherited },
        { 0x0c9147e0,                                                  0xff555555,        inherited,  inherited,  inherited,  inherited },
        { 0x0c9a2be0,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { juce::ResizableWindow::backgroundColourId,                   0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x0cef28a0,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0cef08c0,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x00c89320,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x00c80060,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x00c837f0,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x00c8eea0,                                                  0xff808080,        inherited,  inherited,  inherited,  inherited },
        { 0x00c8cba0,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x00c1aae0,                                                  0xff555555,        inherited,  inherited,  inherited,  inherited },
        { 0x0c9a2f31,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0c9a3ef1,                                                  0xff333333,        inherited,  inherited,  inherited,  inherited },
        { 0x0cfe3380,                                                  0xff8b8b8b,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd12612,                                                  0xffa4a4a4,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd19812,                                                  0xffa56b2a,        0xffff0000, inherited,  inherited,  inherited },
        { 0x0cd124e2,                                                  0xff808080,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd1241a,                                                  0xff969696,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd123f2,                                                  0xff808080,        inherited,  inherited,  inherited,  inherited },
        { 0x0ced29c2,                                                  0xffa56b2a,        inherited,  inherited,  inherited,  inherited },
        { 0x0cd70e33,                                                  0xffd3d3d3,        inherited,  inherited,  inherited,  inherited },
        { 0x0c32aada,                                                  0x00000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0c32aade,                                                  0xffd3d3d3,        0xff808080, inherited,  inherited,  inherited },
        { 0x0c988c21,                                                  0x00000000,        inherited,  inherited,  inherited,  inherited },
        { juce::PopupMenu::highlightedTextColourId,                    0xffa56b2a,        0xffff0000, 0xff000000, inherited,  inherited },
        { 0x0c6b0101,                                                  0xffcd853f,        inherited,  inherited,  inherited,  inherited },
        { 0x0ce42eb0,                                                  0xff9babda,        inherited,  inherited,  inherited,  inherited },
        { 0x0c9a2eb0,                                                  0x00ffffff,        inherited,  inherited,  inherited,  inherited },
        { 0x0c010101,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x0cbdef31,                                                  0xffcacaca,        inherited,  inherited,  inherited,  inherited },
        { 0x0cbdef32,                                                  0xff000000,        inherited,  inherited,  inherited,  inherited },
        { 0x01320100,                                                  0xff555555,        0x00000000, inherited,  inherited,  inherited },
        { 0x01320101,                                                  0xff555555,        0x00000000, inherited,  inherited,  inherited },
        { 0x01320102,                                                  0xff555555,        0x00000000, inherited,  inherited,  inherited },
        { 0x01320103,                                                  0xffffa500,        0xffaa8800, 0xff697f97, inherited,  inherited },
        { 0x01320104,                                                  0xffd3d3d3,        0xff555555, inherited,  inherited,  inherited },
        { 0x01320105,                                                  0xffadd8e6,        0xff646464, inherited,  inherited,  inherited },
        { 0x0ae02310,                                                  0xff808080,        0x00000000, inherited,  inherited,  inherited },
        { 0x0ae0a910,                                                  0xff9c9c9c,        0xff808080, inherited,  inherited,  inherited },
        { juce::Label::textColourId,                                   inherited,         0xffd3d3d3, 0xff000000, inherited,  inherited },
        { juce::CaretComponent::caretColourId,                         inherited,         0xffd3d3d3, 0xff808080, inherited,  inherited },
        { juce::Slider::textBoxBackgroundColourId,                     inherited,         0x00000000, inherited,  inherited,  inherited },
        { juce::Slider::textBoxOutlineColourId,                        inherited,         0x00000000, inherited,  inherited,  inherited },
        { juce::ToggleButton::textColourId,                            inherited,         0xff000000, inherited,  inherited,  inherited },
        { 0x0c098986,                                                  inherited,         0xff333333, inherited,  inherited,  inherited },
        { 0x0c098126,                                                  inherited,         0xff1a1a1a, inherited,  inherited,  inherited },
        { 0x0c098127,                                                  inherited,         0xff121212, inherited,  inherited,  inherited },
        { 0x0cdaa210,                                                  inherited,         0xff94b3d4, inherited,  inherited,  inherited },
        { 0x0cdaa211,                                                  inherited,         0xff0000ff, inherited,  inherited,  inherited },
        { juce::PopupMenu::backgroundColourId,                         inherited,         0xff191919, 0xffe1e1e1, inherited,  0xff191919 },
        { juce::TextEditor::outlineColourId,                           inherited,         inherited,  0xffb7b7b7, inherited,  inherited },
        { juce::ListBox::outlineColourId,                              inherited,         inherited,  0xffb7b7b7, inherited,  inherited },
        { juce::TextEditor::backgroundColourId,                        inherited,         inherited,  0xffe1e1e1, inherited,  inherited },
        { juce::ListBox::backgroundColourId,                           inherited,         inherited,  0x00ffffff, inherited,  inherited },
        { juce::TreeView::backgroundColourId,                          inherited,         inherited,  0xffe1e1e1, inherited,  inherited },
        { juce::TextEditor::highlightColourId,                         inherited,         inherited,  0xff94b3d4, inherited,  inherited },
        { juce::TreeView::selectedItemBackgroundColourId,              inherited,         inherited,  0xff94b3d4, inherited,  inherited },
        { juce::PopupMenu::textColourId,                               inherited,         inherited,  0xff2a2a2a, inherited,  0xffaeaeae },
        { juce::PopupMenu::highlightedBackgroundColourId,              inherited,         inherited,  0xff94b3d4, 0xff94b3d4, 0xff191919 },
        { juce::PopupMenu::headerTextColourId,                         inherited,         inherited,  inherited,  inherited,  0xff191919 },
        { juce::ComboBox::arrowColourId,                               inherited,         inherited,  0xff000000, inherited,  inherited },
        { juce::HyperlinkButton::textColourId,                         inherited,         inherited,  0xff0000ff, inherited,  inherited },
    };
    // clang-format on

    const auto expected = [] (const Row& row, Style style) -> Cell
    {
        // Resolves a row step by step: flat falls back to the base scheme, windows to flat, about
        // to windows and header to flat. For the highlighted menu text the cells are 0xffa56b2a,
        // 0xffff0000 and 0xff000000, so about is expected to give 0xff000000 from windows, and
        // header 0xffff0000 from flat.
        const auto flat = row.flat ? row.flat : row.mirvak;
        const auto windows = row.windows ? row.windows : flat;

        switch (style)
        {
            // The tooltip bubble and arrow text styles have no column, because they are expected
            // to show the base scheme unchanged.
            case Style::mirvak:
            case Style::tooltipBubble:
            case Style::arrowText: return row.mirvak;
            case Style::flat: return flat;
            case Style::windows: return windows;
            case Style::about: return row.about ? row.about : windows;
            case Style::header: return row.header ? row.header : flat;
        }
        return std::nullopt;
    };

    for (const auto style : allStyles)
    {
        const auto lookAndFeel = make (style);

        for (const auto& row : rows)
        {
            // No value at the end of the chain means that the colour is JUCE's own for this class,
            // and it is not checked. The text editor's outline, for example, is compared for
            // windows and about and skipped for the rest.
            if (const auto value = expected (row, style))
            {
                EXPECT_EQ (hex (lookAndFeel->findColour (row.id).getARGB()), hex (*value))
                    << nameOf (style) << ", colour id " << hex ((juce::uint32) row.id);
            }
        }
    }
}

//==============================================================================
TEST_F (MirvakLookAndFeelText, EveryFamilyResolvesToTheEmbeddedFaceOfItsStyle)
{
    // The faces are compared by address further down, so the look and feel has to return one
    // shared object per style and not load a new one at each call.
    MirvakLookAndFeel lookAndFeel;

    const auto plain = lookAndFeel.getPlainTypeface();
    const auto bold = lookAndFeel.getBoldTypeface();
    const auto italic = lookAndFeel.getItalicTypeface();

    // The embedded faces loaded: each has its family and style, not an empty stand-in.
    EXPECT_EQ (plain->getName(), "DejaVu Sans");
    EXPECT_EQ (bold->getName(), "DejaVu Sans");
    EXPECT_EQ (italic->getName(), "DejaVu Sans");
    EXPECT_EQ (bold->getStyle(), "Bold");
    EXPECT_EQ (italic->getStyle(), "Oblique");

    struct Case
    {
        juce::String family, style;
        // Does not own the face; the three pointers taken above keep the faces alive for the whole
        // test.
        juce::Typeface* expected;
    };

    // JUCE's placeholder name for the system's sans serif font. It is treated like a named family
    // here, unlike the monospaced placeholder at the end.
    const auto sans = juce::Font::getDefaultSansSerifFontName();
    // The style alone decides the face. Bold wins over italic, so "Bold Italic" gives the bold
    // face; "Italic" and "Oblique" mean the same; an empty or unknown style such as "Book" gives
    // the plain face, whatever the family.
    const Case cases[] {
        { "Arial", "Bold", bold.get() },
        { "Verdana", "Bold", bold.get() },
        { sans, "Bold", bold.get() },
        { "Arial", "Italic", italic.get() },
        { "Verdana", "Oblique", italic.get() },
        { sans, "Italic", italic.get() },
        { "Arial", "Bold Italic", bold.get() },
        { "Arial", "Regular", plain.get() },
        { "Verdana", "", plain.get() },
        { sans, "Regular", plain.get() },
        { "No Such Family", "Book", plain.get() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (c.family, c.style, 12.0f)).get(), c.expected)
            << c.family << " / " << c.style;

    // The monospaced placeholder keeps the system's own choice.
    const juce::Font mono (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain);
    const auto monoFace = lookAndFeel.getTypefaceForFont (mono);
    // What JUCE picks when no look and feel is asked, used as the reference for the face above.
    const auto systemFace = juce::Font::getDefaultTypefaceForFont (mono);
    // Checked first, because the next lines use the pointer.
    ASSERT_NE (monoFace.get(), nullptr);
    // Name and style are compared, not addresses, as two separate lookups may return two objects
    // for the same font.
    EXPECT_EQ (monoFace->getName(), systemFace->getName());
    EXPECT_EQ (monoFace->getStyle(), systemFace->getStyle());
    EXPECT_NE (monoFace.get(), plain.get());
}

TEST_F (MirvakLookAndFeelText, TextIsDrawnInTheEmbeddedFacesWhenItIsTheDesktopDefault)
{
    MirvakLookAndFeel lookAndFeel;
    // Declared after the look and feel and so destroyed before it: the desktop stops using it
    // while it still exists.
    const ScopedDesktopDefault asDefault (lookAndFeel);

    struct Case
    {
        int fontStyle;
        juce::Typeface::Ptr face;
    };

    // The plain face has to come first, because the bold case compares its ink with the amount the
    // plain one left in plainInk.
    const Case cases[] {
        { juce::Font::plain, lookAndFeel.getPlainTypeface() },
        { juce::Font::bold, lookAndFeel.getBoldTypeface() },
        { juce::Font::italic, lookAndFeel.getItalicTypeface() },
    };

    int plainInk = 0;

    for (const auto& c : cases)
    {
        // Asks for a family by name, so the text reaches an embedded face just if the desktop
        // default replaces the family.
        const auto drawn = renderText ("Grolt", juce::Font ("Verdana", 24.0f, c.fontStyle));
        const auto ink = countDarkPixels (drawn);
        // Guards the pixel comparison below, which two empty images would pass.
        EXPECT_GT (ink, 100) << "style " << c.fontStyle;

        // Exactly what the face itself draws: the text went through the look and feel's choice.
        EXPECT_TRUE (samePixels (drawn, renderText ("Grolt", juce::Font (c.face).withHeight (24.0f))))
            << "style " << c.fontStyle;

        if (c.fontStyle == juce::Font::plain)
        {
            plainInk = ink;
        }
        else if (c.fontStyle == juce::Font::bold)
        {
            // The bold letters must be heavier than the plain ones at the same height, which shows
            // that bold is a face of its own here.
            EXPECT_GT (ink, plainInk);
        }
    }
}

//==============================================================================
TEST_F (MirvakLookAndFeelFonts, MenuAndSliderFontsScaleWithTheEditorHeight)
{
    struct Case
    {
        Style style;
        int editorHeight;
        float menuFontFactor; // header only
        float expectedMenu, expectedSlider;
    };

    // Outside the header both fonts are the editor height divided by 35: 700 gives 20, while 100
    // would give 2.86 and is raised to the minimum of 11. The header's menu font is the height
    // times its factor, 600 / 30 = 20 or 900 * 0.02 = 18, with the same minimum. Its slider font
    // keeps the common rule: 600 / 35 = 17.142857.
    const Case cases[] {
        { Style::mirvak, 100, 0.0f, 11.0f, 11.0f },
        { Style::mirvak, 700, 0.0f, 20.0f, 20.0f },
        { Style::windows, 700, 0.0f, 20.0f, 20.0f },
        { Style::header, 600, 1.0f / 30.0f, 20.0f, 17.142857f }, // a 900 × 600 editor
        { Style::header, 900, 0.02f, 18.0f, 25.714285f },        // a 600 × 900 editor
        { Style::header, 100, 1.0f / 30.0f, 11.0f, 11.0f },
    };

    juce::Slider slider;

    for (const auto& c : cases)
    {
        auto lookAndFeel = make (c.style);
        // The height has to be set before the fonts are asked for, since both are derived from it.
        lookAndFeel->setEditorHeight (c.editorHeight);

        // The factor exists on the header's class alone; for the other styles the cast gives null
        // and the 0 in the table is not used.
        if (auto* header = dynamic_cast<PluginHeaderLookAndFeel*> (lookAndFeel.get()))
            header->setMenuFontFactor (c.menuFontFactor);

        // The sizes are quotients in floating point, so they are compared with a small tolerance.
        EXPECT_NEAR (lookAndFeel->getPopupMenuFont().getHeight(), c.expectedMenu, 1.0e-4f)
            << nameOf (c.style) << " at " << c.editorHeight;
        EXPECT_NEAR (lookAndFeel->getSliderPopupFont (slider).getHeight(), c.expectedSlider, 1.0e-4f)
            << nameOf (c.style) << " at " << c.editorHeight;
    }
}

// The owner has no parent, so there is no editor whose height could set the font size; the fixed
// size applies, and the bubble may go to any of the four sides.
TEST_F (MirvakLookAndFeelFonts, BubbleOutsideAnEditorUsesTwentyPointsOnAllSides)
{
    MirvakLookAndFeel lookAndFeel;
    juce::Component owner;
    PopupBubbleComponent bubble (owner);

    EXPECT_FLOAT_EQ (lookAndFeel.getBubbleFont (bubble, owner).getHeight(), 20.0f);
    EXPECT_EQ (lookAndFeel.getBubblePlacements (bubble, owner),
               juce::BubbleComponent::above | juce::BubbleComponent::below | juce::BubbleComponent::left |
                   juce::BubbleComponent::right);
}

TEST_F (MirvakLookAndFeelMenus, IdealItemSizes)
{
    struct Case
    {
        bool separator;
        int standardHeight;
        // Empty where the width depends on the text and its font; the loop then checks a lower
        // limit instead of an exact number.
        std::optional<int> width;
        int height;
    };

    // A separator is 50 wide and half the standard height, so 24 gives 12; with a standard height
    // of 0 or less it is 10. An item takes the standard height as it is, 30 for 30, and falls back
    // to the font's height for 0.
    const Case cases[] {
        { true, 0, 50, 10 },   { true, -3, 50, 10 },
        { true, 24, 50, 12 },  { false, 0, {}, 11 }, // the menu font's own height at the default editor height
        { false, 30, {}, 30 },
    };

    MirvakLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        // Both are results passed by reference. Starting at -1, which no case expects, makes a
        // value that was not written fail the checks.
        int width = -1, height = -1;
        lookAndFeel.getIdealPopupMenuItemSize ("Load preset", c.separator, c.standardHeight, width, height);

        EXPECT_EQ (height, c.height) << c.separator << " " << c.standardHeight;

        if (c.width)
            EXPECT_EQ (width, *c.width);
        else
            EXPECT_GT (width, 2 * height); // the text, with room for the tick and the sub-menu arrow
    }
}

//==============================================================================
TEST_F (MirvakLookAndFeelWindows, DocumentWindowButtonsForTheThreeKnownTypesOnly)
{
    struct Case
    {
        int type;
        const char* name; // nullptr: no button
    };

    // allButtons is the three button flags combined, so it names no single button and must give
    // none, just like 0.
    const Case cases[] {
        { juce::DocumentWindow::closeButton, "close" },
        { juce::DocumentWindow::minimiseButton, "minimise" },
        { juce::DocumentWindow::maximiseButton, "maximise" },
        { juce::DocumentWindow::allButtons, nullptr },
        { 0, nullptr },
    };

    MirvakLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        // The method returns a plain pointer and leaves the button to the caller, so it is taken
        // over here at once and freed on each pass.
        const std::unique_ptr<juce::Button> button (lookAndFeel.createDocumentWindowButton (c.type));

        if (c.name == nullptr)
        {
            EXPECT_EQ (button.get(), nullptr) << c.type;
            continue;
        }

        // Stops the test here, because the next line uses the button.
        ASSERT_NE (button.get(), nullptr) << c.type;
        EXPECT_EQ (button->getName(), c.name);
    }
}

//==============================================================================
TEST_F (MirvakLookAndFeelFileRows, FolderIconFollowsTheDisplaysStyleProperty)
{
    using Icon = MirvakLookAndFeel::FolderIcon;
    // The position in this array is also the index into the reference images, so both have to keep
    // the same order.
    constexpr std::array icons { Icon::plain, Icon::gear, Icon::midi, Icon::wave };
    constexpr int rowHeight = 22;

    MirvakLookAndFeel lookAndFeel;

    // What each icon looks like in a row of this height, and that the four differ.
    std::array<juce::Image, icons.size()> references;

    for (size_t i = 0; i < icons.size(); ++i)
    {
        // Repeats the drawing a row is expected to make, since the rows are compared pixel by
        // pixel: the icon is centred in a box at (1, 2), 30 wide and 22 - 4 = 18 high, and shrunk
        // if it is too large but not enlarged.
        references[i] = juce::Image (juce::Image::ARGB, 200, rowHeight, true);
        juce::Graphics g (references[i]);
        // An image is drawn with the opacity of the current colour, so an opaque one is set; the
        // black itself does not show in the icon.
        g.setColour (juce::Colours::black);
        g.drawImageWithin (lookAndFeel.getFolderImage (icons[i]), 1, 2, 30, rowHeight - 4,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }

    // Compares the six pairs. If two icons looked alike, the cases below could not tell a wrong
    // choice from a right one.
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_FALSE (samePixels (references[i], references[j])) << i << " and " << j << " look the same";

    struct Case
    {
        juce::var style; // void: no property
        Icon expected;
    };

    // The property's numbers do not follow the order of the icons array: 1 is wave, 2 is gear and
    // 3 is midi. No property, 0 and numbers outside that range, here 4 and -1, give the plain
    // folder.
    const Case cases[] {
        { {}, Icon::plain }, { 0, Icon::plain }, { 1, Icon::wave },   { 2, Icon::gear },
        { 3, Icon::midi },   { 4, Icon::plain }, { -1, Icon::plain },
    };

    for (const auto& c : cases)
    {
        // New for each case, so a property set for one case does not reach the next.
        FileRows rows;

        // The case without a value leaves the property out altogether, which is a different state
        // from setting it to 0.
        if (! c.style.isVoid())
            rows.display.getProperties().set ("iconFolderStyle", c.style);

        // Drawn as a folder that is not selected, so the icon is the whole content of the row and
        // can be compared with the reference.
        const auto row = renderRow (lookAndFeel, rows.display, rowHeight, true, false);
        // The search succeeds for each case, because the array holds the four icons the table
        // uses; the index therefore stays in range.
        const auto expectedIndex =
            (size_t) std::distance (icons.begin(), std::find (icons.begin(), icons.end(), c.expected));
        EXPECT_TRUE (samePixels (row, references[expectedIndex])) << "iconFolderStyle " << c.style.toString();
    }
}

// Draws each row selected and unselected and compares the two, so a row of 20 pixels or less must
// look the same either way.
TEST_F (MirvakLookAndFeelFileRows, SelectedRowsShowTheDisplaysHighlightOnlyWhenTallerThanTwentyPixels)
{
    struct Case
    {
        int height;
        bool highlighted;
    };

    // 20 and 21 lie on the two sides of the limit: 20 is still too low for a highlight, 21 is
    // enough.
    const Case cases[] { { 14, false }, { 20, false }, { 21, true }, { 30, true } };

    MirvakLookAndFeel lookAndFeel;
    const auto highlight = juce::Colour (0xff12ab34);

    for (const auto& c : cases)
    {
        FileRows rows;
        // A colour set on the display itself, and not found in the look and feel's scheme, so
        // finding it in the row proves that the row asked the display.
        rows.display.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, highlight);

        const auto selected = renderRow (lookAndFeel, rows.display, c.height, false, true);
        const auto unselected = renderRow (lookAndFeel, rows.display, c.height, false, false);

        // Right of the icon, where an unnamed row draws nothing else.
        EXPECT_EQ (selected.getPixelAt (150, 2) == highlight, c.highlighted) << "height " << c.height;
        // Goes further than the single pixel: in a low row the selection must not change anything,
        // and in a taller one it must change something.
        EXPECT_EQ (samePixels (selected, unselected), ! c.highlighted) << "height " << c.height;
    }
}

//==============================================================================
TEST_F (MirvakLookAndFeelWidgets, MidiLearnOverlayMarksTheCornersInTheStateColour)
{
    MirvakLookAndFeel lookAndFeel;
    OneParamProcessor processor;
    BareWidget widget (processor);
    // The widget's size fixes the numbers below: with 100 x 50, a tenth is 10 pixels across and 5
    // down.
    widget.setLookAndFeel (&lookAndFeel);
    widget.setSize (100, 50);

    const auto idle = lookAndFeel.findColour (ColourIds::midiLearnOverlay);
    const auto active = lookAndFeel.findColour (ColourIds::midiLearnOverlayActive);
    // If the two colours were equal, the cases could not show which one was chosen, so the test
    // stops here.
    ASSERT_NE (idle, active);

    struct Case
    {
        bool over, learning;
        juce::Colour expected;
    };

    // Either condition alone is enough for the active colour; the idle one needs both to be false.
    const Case cases[] { { false, false, idle }, { true, false, active }, { false, true, active }, { true, true, active } };

    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 100, 50, true);
        {
            // The context ends with this block, before the pixels are read below.
            juce::Graphics g (image);
            lookAndFeel.drawMidiLearnOverlay (g, widget, c.over, c.learning);
        }

        // Reads plain ARGB numbers, so an untouched pixel of the cleared image is exactly 0.
        const auto at = [&image] (int x, int y) { return image.getPixelAt (x, y).getARGB(); };
        const auto colour = c.expected.getARGB();
        SCOPED_TRACE (juce::String ("over ") + (c.over ? "yes" : "no") + ", learning " + (c.learning ? "yes" : "no"));

        // Bars a tenth of the width along the edges and a tenth of the height down the sides.
        EXPECT_EQ (at (0, 0), colour);
        EXPECT_EQ (at (9, 0), colour);
        EXPECT_EQ (at (10, 0), 0u);
        EXPECT_EQ (at (0, 4), colour);
        EXPECT_EQ (at (0, 5), 0u);
        EXPECT_EQ (at (90, 0), colour);
        EXPECT_EQ (at (99, 4), colour);
        EXPECT_EQ (at (0, 45), colour);
        EXPECT_EQ (at (9, 49), colour);
        EXPECT_EQ (at (99, 49), colour);
        EXPECT_EQ (at (89, 49), 0u);
        EXPECT_EQ (at (50, 25), 0u);
    }

    widget.setLookAndFeel (nullptr);
}

TEST_F (MirvakLookAndFeelWidgets, MidiLearnBoxHasItsSmallestSizeOutsideAnEditor)
{
    MirvakLookAndFeel lookAndFeel;
    OneParamProcessor processor;
    BareWidget widget (processor);
    // Far larger than the expected box, so a size taken from the widget instead of the fixed
    // minimum would show. The widget has no parent and so no editor to scale with.
    widget.setSize (2000, 500);

    EXPECT_EQ (lookAndFeel.getMidiLearnBoxWidth (widget), 80);
    EXPECT_EQ (lookAndFeel.getMidiLearnBoxHeight (widget), 20);
}

//==============================================================================
TEST (LayoutMethods, EveryChildGoesWhereTheLookAndFeelPutsIt)
{
    // A plain TEST has no fixture to watch for JUCE assertions, so the catcher is created here and
    // lives until the end of the test.
    JuceAssertionCatcher assertions;

    // Places no two children share, so a child given another's place, or left out, shows.
    static const auto place = [] (int i) { return juce::Rectangle<int> (3 + 7 * i, 5 + 11 * i, 20 + i, 10 + 2 * i); };

    // The framework's look and feel, for its colours, with the windows' layouts replaced.
    struct Placing : mirvak::MirvakLookAndFeel
    {
        mirvak::ConfirmDialogComponent::Layout layoutConfirmDialog (mirvak::ConfirmDialogComponent&) override
        {
            // A class inside a function cannot use the function's automatic variables; place can
            // be called here because it is static. The order is that of the layout's fields: place
            // 1 goes to the first button and place 2 to the second.
            return { place (0), place (1), place (2) };
        }

        mirvak::AboutComponent::Layout layoutAbout (mirvak::AboutComponent&) override
        {
            // The places 1 to 4 go to the maker, Facebook, Twitter and link buttons, as the checks
            // at the end spell out.
            return { place (0), place (1), place (2), place (3), place (4) };
        }
    } placing;

    // Collects the bounds of the direct children, whatever they are, so that a child the layout
    // forgot appears in the list too.
    auto childBounds = [] (const juce::Component& c)
    {
        std::vector<juce::Rectangle<int>> bounds;

        for (auto* child : c.getChildren())
            bounds.push_back (child->getBounds());

        // Children come in their stacking order, which need not match the places. Each place
        // starts 7 pixels further right than the one before, at 3, 10, 17 and so on, so sorting by
        // x restores the order of the numbers.
        std::sort (bounds.begin(), bounds.end(), [] (auto a, auto b) { return a.getX() < b.getX(); });
        return bounds;
    };
    // The list to expect from childBounds when the first n places are taken, already sorted by x.
    auto places = [] (int n)
    {
        std::vector<juce::Rectangle<int>> bounds;

        for (int i = 0; i < n; ++i)
            bounds.push_back (place (i));

        return bounds;
    };

    mirvak::ConfirmDialogComponent dialog ("Replace the preset?", "cancel", "ok");
    mirvak::AboutComponent about;

    for (juce::Component* c : std::initializer_list<juce::Component*> { &dialog, &about })
    {
        // The look and feel comes first, because the change of size is what makes a component lay
        // out its children.
        c->setLookAndFeel (&placing);
        c->setSize (400, 300);
    }

    // Comparing whole lists also fixes the number of children: the dialog has to have exactly
    // three.
    EXPECT_EQ (childBounds (dialog), places (3));
    // The sorted list cannot tell whether two children were swapped, so the buttons are checked by
    // name as well.
    EXPECT_EQ (dialog.getFirstButton().getBounds(), place (1));
    EXPECT_EQ (dialog.getSecondButton().getBounds(), place (2));

    EXPECT_EQ (childBounds (about), places (5));
    EXPECT_EQ (about.getMakerButton().getBounds(), place (1));
    EXPECT_EQ (about.getFacebookButton().getBounds(), place (2));
    EXPECT_EQ (about.getTwitterButton().getBounds(), place (3));
    EXPECT_EQ (about.getLinkButton().getBounds(), place (4));

    // The default layout leaves the link where it is: only a look and feel that shows it places it.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &dialog, &about })
        c->setLookAndFeel (nullptr);

    // The width differs from the 400 set before, because setting an unchanged size would not start
    // a new layout.
    about.setSize (420, 300);
    // The link still has the place it got from the replaced layout.
    EXPECT_EQ (about.getLinkButton().getBounds(), place (4));
    // Shows that the default layout did run, so the link stayed where it was by that layout's
    // choice and not because nothing happened.
    EXPECT_NE (about.getMakerButton().getBounds(), place (1));
}
