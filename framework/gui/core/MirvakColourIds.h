#pragma once

namespace mirvak
{

/** The framework's own colour ids. Components read them with findColour, so a look and feel (or a
    component) restyles a part by setting the id; the framework look and feel gives each a value.
    Each id is named after the part that reads it. JUCE's own ids are used under their JUCE names,
    and FilledPathButton names the six ids of its background and path in FilledPathButton::ColourIds.
    The values are part of every look and feel built on the framework: never renumber them.
*/
namespace ColourIds
{
    // Framework buttons and menus
    inline constexpr int arrowTextButtonTextOver = 0x0c322ada;
    inline constexpr int popupMenuSectionHeaderBackground = 0x0c323dea;
    inline constexpr int dropDownListButton = 0x0ae02310; // becomes the main button's TextButton::buttonColourId
    inline constexpr int dropDownListText = 0x0ae0a910;   // becomes the main button's TextButton::textColourOffId
    inline constexpr int buttonsListBoxBackground = 0x0c988c21;

    // Parameter widgets under the flat style
    inline constexpr int knobRing = 0x0c098986;               // slider knob ring, LED middle ring
    inline constexpr int track = 0x0c098126;                  // slider tracks, LED outer ring
    inline constexpr int ledOff = 0x0c098127;                 // LED fill when off
    inline constexpr int valueFill = 0x0cdaa210;              // slider value fills, knob centres, LED fill when on
    inline constexpr int valueFillFrozen = 0x0cdaa211;        // the same parts while the widget's parameter is frozen
    inline constexpr int midiLearnOverlayActive = 0x0c6b0101; // corner marks while learning or under the mouse
    inline constexpr int midiLearnOverlay = 0x0ce42eb0;       // corner marks otherwise

    // Tooltip display and text boxes
    inline constexpr int tooltipDisplayBackground = 0x0c32aada;
    inline constexpr int tooltipDisplayText = 0x0c32aade;
    inline constexpr int displayTextBackground = 0x0cbdef31;
    inline constexpr int displayTextText = 0x0cbdef32;

    // Header and footer bars (the background also colours the corner resizer)
    inline constexpr int barBackground = 0x0c9a2f31;
    inline constexpr int barEdgeLine = 0x0c9a3ef1; // along the header's bottom and the footer's top edge
    inline constexpr int barMain = 0x0cd19812;     // pressed or toggled-on icons, preset buttons, menu highlight
    inline constexpr int barIconOver = 0x0cd12612;
    inline constexpr int barIcon = 0x0cd123f2;           // undo, redo, A, B and copy icons
    inline constexpr int barPresetNameText = 0x0cd1241a; // also the footer's stop-learn text, first blink phase
    inline constexpr int headerPresetArrows = 0x0cd124e2;
    inline constexpr int headerLogo = 0x0cfe3380;
    inline constexpr int footerStopLearnBlink = 0x0ced29c2; // the footer's stop-learn text, second blink phase

    // MIDI-learn panel
    inline constexpr int midiLearnPanelText = 0x00c837f0;
    inline constexpr int midiLearnDeleteIcon = 0x00c8eea0;
    inline constexpr int midiLearnDeleteIconOver = 0x00c8cba0;
    inline constexpr int midiLearnDeleteIconDown = 0x00c1aae0;

    // Framework windows
    inline constexpr int windowsTabBackground = 0x0cd70e33;
    inline constexpr int confirmDialogBackground = 0x0cef0210;
    inline constexpr int confirmDialogText = 0x0cef14a0;
    inline constexpr int aboutBackground = 0x0cef08c0;
    inline constexpr int aboutText = 0x0cef28a0;
    inline constexpr int changeLogBackground = 0x00c89320;
    inline constexpr int changeLogText = 0x00c80060;

    // Presets browser
    inline constexpr int presetsFactoryTabBackground = 0x0c9acbe0; // factory and designers tabs
    inline constexpr int presetsUserTabBackground = 0x0cd3ead3;
    inline constexpr int presetsRecentTabBackground = 0x0cd2efd3;
    inline constexpr int presetsTableBackground = 0x0c9366fe;
    inline constexpr int presetsTableSelectedRow = 0x0c9a43fe;
    inline constexpr int presetsTableEvenRow = 0x0c326600;
    inline constexpr int presetsTableOddRow = 0x0cd2e3d3;
    inline constexpr int presetsTableHoveredRow = 0x0c9bbafe;
    inline constexpr int presetsTableEvenRowText = 0x0cddeed3;
    inline constexpr int presetsTableOddRowText = 0x0c326320;
    inline constexpr int presetsTableHoveredEvenRowText = 0x0cddeed5;
    inline constexpr int presetsTableHoveredOddRowText = 0x0c326322;

    // Save preset and preset information
    inline constexpr int savePresetBackground = 0x0c9a2eb0;
    inline constexpr int savePresetLabelText = 0x0c010101;
    inline constexpr int presetInfoBackground = 0x0c8efc40;
    inline constexpr int presetInfoLabelText = 0x0c9147e0;
    inline constexpr int presetInfoEditorText = 0x0c9a2be0;
} // namespace ColourIds

} // namespace mirvak
