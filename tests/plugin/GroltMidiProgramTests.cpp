// Program changes select presets from the "MIDI Programs" folder. The list is filled once per
// process, so this suite has its own executable and prepares the folder before any processor.

#include "plugin/GroltProcessor.h"
#include "support/IsolatedFolders.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

TEST (GroltMidiPrograms, ProgramChangesSelectTheProgramPresets)
{
    IsolatedFolders folders;
    const auto programs = folders.userPresets().getChildFile ("MIDI Programs");
    programs.createDirectory();
    for (int i = 0; i < 3; ++i)
        programs.getChildFile ("0" + juce::String (i) + " Program.pmpreset")
            .replaceWithText ("<Grolt><PARAMS drive=\"" + juce::String (10 * (i + 1)) + "\"/></Grolt>");

    GroltProcessor p;
    p.initialise();
    p.prepareToPlay (48000.0, 64);
    ASSERT_EQ (p.getMidiPrograms().size(), 3);
    p.setMidiEnabled (true);

    auto sendProgram = [&] (int program)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (4, program), 0);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        p.processBlock (buffer, midi);
    };

    // The audio thread only leaves the number; the message thread loads the preset shortly after.
    auto driveBecomes = [&] (double value)
    { return messagepump::until ([&] { return p.getParamById ("drive")->getValue() == value; }); };

    sendProgram (1);
    EXPECT_FALSE (p.applyPendingProgramChange()); // selection off: nothing was left to load

    p.setProgramChangeEnabled (true);
    p.setMidiChannel (3); // the channel filter is for controllers only
    sendProgram (1);
    EXPECT_TRUE (driveBecomes (20.0));
    EXPECT_EQ (p.getPresetManager()->getCurrentPresetName(), "01 Program");
    sendProgram (2);
    EXPECT_TRUE (driveBecomes (30.0));
    sendProgram (3); // beyond the list: ignored
    EXPECT_FALSE (p.applyPendingProgramChange());
    sendProgram (0);
    EXPECT_TRUE (driveBecomes (10.0));

    // Several changes before the message thread runs: only the last one loads.
    sendProgram (2);
    sendProgram (1);
    EXPECT_TRUE (p.applyPendingProgramChange());
    EXPECT_EQ (p.getParamById ("drive")->getValue(), 20.0);
    EXPECT_FALSE (p.getUndoManager().canUndo());

    // A program is read from its file when chosen (the list keeps no preset's contents, which
    // once kept every one in memory for the life of the process): a file changed since is read
    // as it is now, and one removed since loads nothing.
    programs.getChildFile ("02 Program.pmpreset").replaceWithText ("<Grolt><PARAMS drive=\"77\"/></Grolt>");
    sendProgram (2);
    EXPECT_TRUE (driveBecomes (77.0));
    ASSERT_TRUE (programs.getChildFile ("00 Program.pmpreset").deleteFile());
    sendProgram (0);
    EXPECT_FALSE (p.applyPendingProgramChange());
    EXPECT_EQ (p.getParamById ("drive")->getValue(), 77.0);
}
