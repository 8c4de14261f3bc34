// Preset files, banks, the recent list, clipboard and the host state with a current preset,
// through a real GroltProcessor in temporary folders.

#include "framework/base/XmlInput.h"
#include "plugin/GroltProcessor.h"
#include "support/SymbolicLinks.h"
#include "support/IsolatedFolders.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace ChangeSource = mirvak::ChangeSource;

namespace
{
    /** Writes a preset file with the given drive value. */
    juce::File writePreset (const juce::File& folder, const juce::String& name, double drive, const juce::String& extra = {})
    {
        // Makes the missing parent folders too, so a test can name a bank that doesn't exist yet.
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".pmpreset");
        // The extra text goes into the PARAMS tag as it is, so it must be whole attributes with a
        // space in front, such as " crush=\"30\"". Parameters not named here are absent from the
        // file.
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Grolt company=\"Pelmor\" version=\"1.1.0\">"
                              "<PARAMS drive=\"" +
                              juce::String (drive) + "\"" + extra + "/></Grolt>");
        return file;
    }

    // A started processor in temporary folders of its own. It is a plain struct and not a gtest
    // fixture, so a test can build a fresh one for each pass of a loop, or make further processors
    // that share its folders.
    struct Fixture
    {
        Fixture()
        {
            p = std::make_unique<GroltProcessor>();
            p->initialise();
        }

        mirvak::PresetFileManager& presets() { return *p->getPresetManager(); }
        double drive() { return p->getParamById ("drive")->getValue(); }

        // Being declared before the processor, the folders are also removed after it, so the
        // processor can still write to them while it shuts down.
        IsolatedFolders folders; // first: the processor reads its folders when it starts
        std::unique_ptr<GroltProcessor> p;
    };
}

TEST (GroltPresets, FoldersAreCreatedAndSavedFilesHaveTheirFormat)
{
    Fixture f;
    EXPECT_TRUE (f.folders.userPresets().isDirectory());
    EXPECT_TRUE (f.folders.factoryPresets().isDirectory());

    // The null last argument leaves the change out of the undo history; tests that want an undo
    // step pass the undo manager instead.
    f.p->getParamById ("drive")->setValue (33, ChangeSource::Gesture, nullptr);
    f.presets().setAuthor ("Ana");
    const auto file = f.folders.userPresets().getChildFile ("Mine.pmpreset");
    ASSERT_TRUE (f.presets().savePresetToFile (file));

    // Checked on the raw text, since the parser would accept a file without the XML declaration.
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Grolt");
    EXPECT_EQ (xml->getStringAttribute ("company"), "Pelmor");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.1.0");
    EXPECT_EQ (xml->getStringAttribute ("author"), "Ana");
    // No description was set, and the attribute is then left out, not written empty.
    EXPECT_FALSE (xml->hasAttribute ("description"));
    EXPECT_EQ (xml->getChildByName ("PARAMS")->getDoubleAttribute ("drive"), 33.0);

    // Saving does three more things: the file becomes the current preset, the modified mark goes,
    // and the user list holds the file without a rescan() from here.
    EXPECT_EQ (f.presets().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_FALSE (f.presets().isModified());
    EXPECT_TRUE (f.presets().getUserPresets().contains (file.getFullPathName()));
}

// Follows one manager through the cases that decide whether a load reads the file: a new file, the
// current one with edits, the current one without edits, a foreign file and broken ones.
TEST (GroltPresets, LoadingModifiedMarkAndReload)
{
    Fixture f;
    const auto a = writePreset (f.folders.userPresets(), "A", 10);
    ASSERT_TRUE (f.presets().loadPresetFile (a, nullptr));
    EXPECT_EQ (f.drive(), 10.0);
    EXPECT_FALSE (f.presets().isModified());

    f.p->getParamById ("drive")->setValue (50, ChangeSource::Gesture, nullptr);
    EXPECT_TRUE (f.presets().isModified());
    ASSERT_TRUE (f.presets().loadPresetFile (a, nullptr)); // modified: reloads
    EXPECT_EQ (f.drive(), 10.0);
    EXPECT_FALSE (f.presets().isModified());

    // The 77 tells a skipped load from a real one: both return true, and the drive staying at 10
    // is what shows the difference.
    a.replaceWithText ("<Grolt><PARAMS drive=\"77\"/></Grolt>");
    ASSERT_TRUE (f.presets().loadPresetFile (a, nullptr)); // current and clean: not re-read
    EXPECT_EQ (f.drive(), 10.0);

    // Neither the folder, the extension nor the root tag belongs to the plugin. Here the
    // description sits on PARAMS, and it is still found.
    const auto other = f.folders.tmp.file ("elsewhere.xml");
    other.replaceWithText ("<Whatever><PARAMS drive=\"5\" description=\"on params\"/></Whatever>");
    EXPECT_TRUE (f.presets().loadPresetFile (other, nullptr)); // another extension with PARAMS loads
    EXPECT_EQ (f.drive(), 5.0);
    EXPECT_EQ (f.presets().getCurrentDescription(), "on params");

    // Three ways to fail: nothing to parse, text that isn't XML, and well-formed XML without a
    // PARAMS element.
    for (auto* text : { "", "not xml", "<Grolt/>" })
    {
        const auto bad = f.folders.tmp.file ("bad.txt");
        bad.replaceWithText (text);
        EXPECT_FALSE (f.presets().loadPresetFile (bad, nullptr)) << text;
    }
    // The 5 still comes from elsewhere.xml, so the failed loads changed no value.
    EXPECT_EQ (f.drive(), 5.0);
}

TEST (GroltPresets, NextAndPreviousWrapAndFallBack)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        writePreset (f.folders.factoryPresets(), "F" + juce::String (i), 10 * (i + 1));
    // A user preset that must not turn up: going back from the first factory preset leads to the
    // last factory one, not into the other bank.
    writePreset (f.folders.userPresets(), "U", 99);
    // The files were put on disk without the manager's help, and this brings them into its lists.
    f.presets().rescan();

    const auto& factory = f.presets().getFactoryPresets();
    ASSERT_EQ (factory.size(), 3);

    f.presets().loadNextPreset(); // nothing current: the first factory preset
    EXPECT_EQ (f.presets().getCurrentPresetPath(), factory[0]);

    f.presets().loadPreviousPreset(); // before the first comes the last
    EXPECT_EQ (f.presets().getCurrentPresetPath(), factory[2]);
    f.presets().loadNextPreset();
    EXPECT_EQ (f.presets().getCurrentPresetPath(), factory[0]);

    // Each step is one undoable load.
    f.presets().loadNextPreset();
    EXPECT_EQ (f.presets().getCurrentPresetPath(), factory[1]);
    // One undo() goes back from factory[1] to factory[0] and no further, although the test began
    // no transaction of its own between the loads.
    f.p->getUndoManager().undo();
    EXPECT_EQ (f.presets().getCurrentPresetPath(), factory[0]);
}

// An undone load must bring back the state as it was just before, unsaved edits included, and not
// merely load the earlier preset again.
TEST (GroltPresets, UndoOfALoadRestoresValuesPresetAndMark)
{
    Fixture f;
    const auto a = writePreset (f.folders.userPresets(), "A", 10);
    const auto b = writePreset (f.folders.userPresets(), "B", 20);
    f.presets().loadPresetFile (a, nullptr);
    // Made without the undo manager, so the load of B below is the one step in the history.
    f.p->getParamById ("crush")->setValue (40, ChangeSource::Gesture, nullptr);
    EXPECT_TRUE (f.presets().isModified());

    ASSERT_TRUE (f.presets().loadPresetFile (b, &f.p->getUndoManager()));
    EXPECT_EQ (f.drive(), 20.0);
    // B's file doesn't name crush, and loading it sets the parameter to 0 instead of keeping the
    // 40.
    EXPECT_EQ (f.p->getParamById ("crush")->getValue(), 0.0);

    ASSERT_TRUE (f.p->getUndoManager().undo());
    EXPECT_EQ (f.drive(), 10.0);
    // A's file has no crush value either, so the 40 can't have come from the file: the undo step
    // holds the values themselves.
    EXPECT_EQ (f.p->getParamById ("crush")->getValue(), 40.0);
    EXPECT_EQ (f.presets().getCurrentPresetPath(), a.getFullPathName());
    EXPECT_TRUE (f.presets().isModified());
}

TEST (GroltPresets, RecentListKeepsTheTenNewest)
{
    Fixture f;
    juce::StringArray paths;
    // Eleven presets, one more than the list holds.
    for (int i = 0; i < 11; ++i)
        paths.add (writePreset (f.folders.userPresets(), "P" + juce::String (i), i).getFullPathName());

    for (const auto& p : paths)
        f.presets().loadPresetFile (juce::File (p), nullptr);

    const auto& recent = f.presets().getRecentPresets();
    ASSERT_EQ (recent.size(), 10);
    // The newest comes first: P10 was loaded last, and P0, loaded first, has dropped out.
    EXPECT_EQ (recent[0], paths[10]);
    EXPECT_FALSE (recent.contains (paths[0]));

    // P5 is already in the list. It moves to the front instead of being added a second time, so
    // the size stays at ten.
    f.presets().loadPresetFile (juce::File (paths[5]), nullptr);
    EXPECT_EQ (f.presets().getRecentPresets()[0], paths[5]);
    EXPECT_EQ (f.presets().getRecentPresets().size(), 10);

    // Kept in the settings file for the next instance.
    f.p->getSettings().saveIfNeeded();
    GroltProcessor next;
    next.initialise();
    EXPECT_EQ (next.getPresetManager()->getRecentPresets(), f.presets().getRecentPresets());
}

TEST (GroltPresets, RenameAndDeleteOnlyInTheUserBank)
{
    Fixture f;
    const auto factory = writePreset (f.folders.factoryPresets(), "Factory", 1);
    const auto mine = writePreset (f.folders.userPresets(), "Mine", 2);
    f.presets().rescan();
    // Makes the preset current and recent, so that the rename and the deletion below have both
    // records to put right.
    f.presets().loadPresetFile (mine, nullptr);

    EXPECT_FALSE (f.presets().renamePreset (factory, "x"));
    EXPECT_FALSE (f.presets().deletePreset (factory));
    EXPECT_TRUE (factory.existsAsFile());

    // A name is one file name in the same folder, whatever the user typed.
    ASSERT_TRUE (f.presets().renamePreset (mine, "../../escaped/Renamed"));
    // The slashes and the leading dots are dropped and the rest is joined: "../../escaped/Renamed"
    // becomes "escapedRenamed", in the folder where the preset already was.
    const auto renamed = f.folders.userPresets().getChildFile ("escapedRenamed.pmpreset");
    EXPECT_TRUE (renamed.existsAsFile()) << f.presets().getCurrentPresetPath();
    EXPECT_EQ (f.presets().getCurrentPresetPath(), renamed.getFullPathName());
    EXPECT_FALSE (f.presets().getRecentPresets().contains (mine.getFullPathName()));
    // Without its dots this name is empty, so the rename is refused.
    EXPECT_FALSE (f.presets().renamePreset (renamed, "..."));

    // Deleting goes to the trash, restorable, and clears the current preset. (Windows' recycle
    // bin is the shell's own: the file is gone from its folder.)
    ASSERT_TRUE (f.presets().deletePreset (renamed));
    EXPECT_FALSE (renamed.exists());
#if ! defined(_WIN32)
    // The trash keeps the file in one folder and a .trashinfo note in another. The note's Path is
    // where the file came from, which is what restoring it needs.
    EXPECT_TRUE (f.folders.trashFiles().getChildFile ("escapedRenamed.pmpreset").existsAsFile());
    EXPECT_TRUE (f.folders.tmp.file ("data/Trash/info/escapedRenamed.pmpreset.trashinfo")
                     .loadFileAsString()
                     .contains ("Path=" + renamed.getFullPathName()));
#endif
    EXPECT_EQ (f.presets().getCurrentPresetPath(), "");
}

// A rename changes where the current preset lives and nothing else. The values, the mark, the
// listeners' view, the recent list and the undo history have to agree on the new name.
TEST (GroltPresets, RenamingTheCurrentModifiedPresetKeepsItsEditsMarkAndHistory)
{
    Fixture f;
    const auto test = writePreset (f.folders.userPresets(), "Test", 10);
    auto& undo = f.p->getUndoManager();
    // The value from before any load, which the second undo() has to bring back.
    const auto driveBefore = f.drive();
    ASSERT_TRUE (f.presets().loadPresetFile (test, &undo));
    // JUCE's undo manager adds actions to the open transaction until a new one begins. Without
    // this line the load and the edit could be one step, and the first undo() would take back
    // both.
    undo.beginNewTransaction();
    f.p->getParamById ("drive")->setValue (50, ChangeSource::Gesture, &undo);
    ASSERT_TRUE (f.presets().isModified());

    struct Shown : mirvak::PresetFileManagerListener
    {
        void presetLoaded (mirvak::PresetFileManager*, const juce::File&, const juce::String& n) override { name = n; }
        void presetDirtyChanged (mirvak::PresetFileManager*, const juce::File&, bool m) override { mark = m; }
        juce::String name;
        bool mark = false;
    } shown;
    // Added after the load and the edit, so the name and the mark it records can come from nothing
    // but the rename.
    f.presets().addListener (&shown);

    ASSERT_TRUE (f.presets().renamePreset (test, "Again"));
    const auto again = f.folders.userPresets().getChildFile ("Again.pmpreset");
    EXPECT_EQ (f.presets().getCurrentPresetPath(), again.getFullPathName());
    // The file still holds 10, so a rename that loaded it again would lose the 50.
    EXPECT_EQ (f.drive(), 50.0);
    EXPECT_TRUE (f.presets().isModified());
    EXPECT_EQ (shown.name, "Again");
    EXPECT_TRUE (shown.mark);
    EXPECT_EQ (f.presets().getRecentPresets()[0], again.getFullPathName());
    EXPECT_FALSE (f.presets().getRecentPresets().contains (test.getFullPathName()));

    // The edit is still the last undo step, then the load; both come back, the load from the
    // file under its new name.
    ASSERT_TRUE (undo.undo());
    // From here the drive goes 10, driveBefore, 10 and 50: two steps back and the same two
    // forward.
    EXPECT_EQ (f.drive(), 10.0);
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (f.drive(), driveBefore);
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (f.drive(), 10.0);
    EXPECT_EQ (f.presets().getCurrentPresetPath(), again.getFullPathName());
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (f.drive(), 50.0);
    EXPECT_TRUE (undo.canUndo());
    // The listener is a local that is destroyed before the fixture, so it must be taken off the
    // manager first.
    f.presets().removeListener (&shown);

    // The MIDI mapping's presets share the code: a learnt change survives a rename too.
    auto& midi = *f.p->getMidiPresetManager();
    // Controller 7 goes into the saved file. Controller 9, mapped after the save, exists in memory
    // alone, so finding it after the rename shows that the mapping wasn't read back from disk.
    f.p->getMidiMapper().mapController (7, "crush");
    const auto mapping = f.folders.tmp.file ("config/Pelmor/Grolt/midi/Map.pmpreset");
    ASSERT_TRUE (midi.savePresetToFile (mapping));
    f.p->getMidiMapper().mapController (9, "drive");
    ASSERT_TRUE (midi.isModified());
    ASSERT_TRUE (midi.renamePreset (mapping, "Map 2"));
    EXPECT_EQ (midi.getCurrentPresetName(), "Map 2");
    EXPECT_TRUE (midi.isModified());
    EXPECT_EQ (f.p->getMidiMapper().getControllerFor ("drive"), 9);
}

TEST (GroltPresets, PresetsThatNameThemselvesOrEachOtherLoadOnce)
{
    Fixture f;
    const auto user = f.folders.userPresets();

    // Each file carries the current-preset child of a host state, naming itself or the other.
    const auto write = [] (const juce::File& file, double drive, const juce::File& named)
    {
        // The drive value tells which file was really applied, and dirty="1" would show up as a
        // modified mark if the child were obeyed.
        file.replaceWithText ("<Grolt><PARAMS drive=\"" + juce::String (drive) + "\"/><LastLoadedPresetPARAMS preset=\"" +
                              named.getFullPathName() + "\" dirty=\"1\"/></Grolt>");
    };
    const auto self = user.getChildFile ("Self.pmpreset");
    const auto a = user.getChildFile ("A.pmpreset");
    const auto b = user.getChildFile ("B.pmpreset");
    // One file that points to itself and two that point to each other. Following these names
    // without end would never finish, and following one once would give the wrong drive, such as
    // B's 33 when A's 22 was asked for.
    write (self, 11, self);
    write (a, 22, b);
    write (b, 33, a);
    f.presets().rescan();
    EXPECT_EQ (f.presets().getUserPresets().size(), 3);

    auto& undo = f.p->getUndoManager();
    ASSERT_TRUE (f.presets().loadPresetFile (self, nullptr));
    EXPECT_EQ (f.drive(), 11.0);
    EXPECT_EQ (f.presets().getCurrentPresetPath(), self.getFullPathName());
    EXPECT_FALSE (f.presets().isModified()); // a file's own "dirty" is host state too

    ASSERT_TRUE (f.presets().loadPresetFile (a, &undo));
    EXPECT_EQ (f.drive(), 22.0);
    EXPECT_EQ (f.presets().getCurrentPresetPath(), a.getFullPathName());
    ASSERT_TRUE (undo.undo()); // an undo state names its preset, which is followed once
    EXPECT_EQ (f.drive(), 11.0);
    EXPECT_EQ (f.presets().getCurrentPresetPath(), self.getFullPathName());

    // A program change hands over the element of its file.
    auto xml = mirvak::XmlInput::parseFile (b);
    ASSERT_NE (xml, nullptr);
    // The element and its file are passed separately. B names A, yet the drive must become B's 33
    // and not A's 22.
    ASSERT_TRUE (f.presets().loadStateFromXml (*xml, b));
    EXPECT_EQ (f.drive(), 33.0);

    // A host state naming the self-naming preset.
    ASSERT_TRUE (f.presets().loadPresetFile (self, nullptr));
    // This state names Self, so restoring it loads that file, whose own child names Self again.
    // The second name must not be followed.
    juce::MemoryBlock chunk;
    f.p->getStateInformation (chunk);
    GroltProcessor restored;
    restored.initialise();
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (restored.getParamById ("drive")->getValue(), 11.0);
    EXPECT_EQ (restored.getPresetManager()->getCurrentPresetPath(), self.getFullPathName());

    // As the default preset every new instance loads while it is made.
    f.presets().setDefaultPreset (self.getFullPathName());
    f.p->getSettings().saveIfNeeded();
    GroltProcessor next;
    next.initialise();
    EXPECT_EQ (next.getParamById ("drive")->getValue(), 11.0);
    EXPECT_EQ (next.getPresetManager()->getCurrentPresetPath(), self.getFullPathName());
}

TEST (GroltPresets, ClipboardTextPastesIntoAnotherInstanceExceptFrozen)
{
    Fixture f;
    f.p->getParamById ("drive")->setValue (61, ChangeSource::Gesture, nullptr);
    f.p->getParamById ("crush")->setValue (12, ChangeSource::Gesture, nullptr);
    const auto text = f.presets().createStateText();

    GroltProcessor other;
    other.initialise();
    // Gives the other instance a current preset and a crush of 0. The copied 61 and 12 differ from
    // both of its values, so each pasted value would show.
    const auto mine = writePreset (f.folders.userPresets(), "Theirs", 3);
    other.getPresetManager()->loadPresetFile (mine, nullptr);
    other.getParamById ("crush")->setFrozen (true);

    ASSERT_TRUE (other.getPresetManager()->loadStateFromText (text));
    EXPECT_EQ (other.getParamById ("drive")->getValue(), 61.0);
    EXPECT_EQ (other.getParamById ("crush")->getValue(), 0.0); // frozen
    // Pasting changes values but not which preset is current.
    EXPECT_EQ (other.getPresetManager()->getCurrentPresetPath(), mine.getFullPathName());

    // The third text is well-formed but has no PARAMS; the fourth is cut off in the middle of an
    // attribute.
    for (auto* junk : { "", "plain words", "<Grolt><NOPE/></Grolt>", "<Grolt><PARAMS drive=" })
        EXPECT_FALSE (other.getPresetManager()->loadStateFromText (junk)) << junk;
}

TEST (GroltPresets, HostStateRemembersThePresetAndItsChunkValuesWin)
{
    Fixture f;
    // Three drive values tell the sources apart: 10 in the file when it was loaded, 25 in the
    // saved state and 90 in the file afterwards. The 25 must win.
    const auto a = writePreset (f.folders.userPresets(), "A", 10);
    f.presets().loadPresetFile (a, nullptr);
    f.p->getParamById ("drive")->setValue (25, ChangeSource::Gesture, nullptr);

    juce::MemoryBlock chunk;
    f.p->getStateInformation (chunk);
    a.replaceWithText ("<Grolt><PARAMS drive=\"90\"/></Grolt>"); // the file changed since

    GroltProcessor other;
    other.initialise();
    other.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (other.getParamById ("drive")->getValue(), 25.0);
    EXPECT_EQ (other.getPresetManager()->getCurrentPresetName(), "A");
    // The 25 is an edit on top of the preset, so the mark has to come back along with the name.
    EXPECT_TRUE (other.getPresetManager()->isModified());
    EXPECT_EQ (other.getPresetManager()->getCurrentDescription(), "");
}

// A state naming a preset that is gone (deleted, or a bank installed elsewhere) still sets its
// values; the preset that stays current must not be shown as holding them.
TEST (GroltPresets, AStateWhosePresetIsGoneLeavesTheCurrentOneModified)
{
    Fixture f;
    const auto gone = writePreset (f.folders.userPresets(), "Gone", 10);
    f.presets().loadPresetFile (gone, nullptr);
    juce::MemoryBlock chunk;
    f.p->getStateInformation (chunk);
    // Deleted after the state was saved, so the chunk names a file that no longer exists.
    ASSERT_TRUE (gone.deleteFile());

    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "host thread" : "message thread");
        // A new instance for each pass, so the mark from the first can't satisfy the second.
        GroltProcessor other;
        other.initialise();
        const auto mine = writePreset (f.folders.userPresets(), "Mine", 70);
        ASSERT_TRUE (other.getPresetManager()->loadPresetFile (mine, nullptr));

        // join() blocks the message thread until the restore is over. setStateInformation()
        // therefore must not wait for that thread, or the test would hang here.
        if (hostThread)
            std::thread ([&] { other.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
        else
            other.setStateInformation (chunk.getData(), (int) chunk.getSize());

        // Checked before any message is pumped: the chunk's 10 has replaced Mine's 70 by the time
        // the call returns.
        EXPECT_EQ (other.getParamById ("drive")->getValue(), 10.0);
        // Waited for because, after a restore on another thread, the mark may arrive only once
        // messages are handled.
        EXPECT_TRUE (messagepump::until ([&] { return other.getPresetManager()->isModified(); }));
        EXPECT_EQ (other.getPresetManager()->getCurrentPresetName(), "Mine");
    }
}

TEST (GroltPresets, HostsMaySaveAndRestoreFromTheirOwnThreads)
{
    Fixture f;
    const auto a = writePreset (f.folders.userPresets(), "A", 10);
    f.presets().loadPresetFile (a, nullptr);
    f.p->getParamById ("drive")->setValue (25, ChangeSource::Gesture, nullptr);
    f.p->getMidiMapper().mapController (7, "crush");
    // The editor size travels with the state as well, next to the values and the MIDI mapping.
    f.p->setEditorSize (800, 338);

    juce::MemoryBlock chunk;
    // Saving from a foreign thread is tested too, again with the message thread blocked in join().
    std::thread ([&] { f.p->getStateInformation (chunk); }).join();

    GroltProcessor other;
    other.initialise();
    std::thread ([&] { other.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();

    // The values apply at once, on the host's thread...
    EXPECT_EQ (other.getParamById ("drive")->getValue(), 25.0);
    // Read without pumping messages, so the mapping and the editor size must be in place as soon
    // as the restore ends.
    EXPECT_EQ (other.getMidiMapper().getControllerFor ("crush"), 7);
    EXPECT_EQ (other.getEditorWidth(), 800);

    // ...and the current preset, which belongs to the message thread, follows there.
    EXPECT_TRUE (messagepump::until ([&] { return other.getPresetManager()->getCurrentPresetName() == "A"; }));
    EXPECT_TRUE (other.getPresetManager()->isModified());
    EXPECT_EQ (other.getPresetManager()->getRecentPresets()[0], a.getFullPathName());
    EXPECT_EQ (other.getParamById ("drive")->getValue(), 25.0); // the chunk's values still win

    // Saved again, it is the same state.
    juce::MemoryBlock again;
    // Compares the bytes, so the state must hold nothing that differs from one save or instance to
    // the next. The name and the mark restored above are part of it.
    other.getStateInformation (again);
    EXPECT_EQ (again, chunk);
}

// What a host's preset menu restores: the preset, never the rest of the instance. From the
// message thread and from a host's own thread.
TEST (GroltPresets, AHostPresetSetsTheValuesAndLeavesTheInstanceAsItIs)
{
    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "host thread" : "message thread");
        Fixture f;
        const auto a = writePreset (f.folders.userPresets(), "A", 40, " crush=\"30\"");

        // The chunk as the hosts' presets carry it, made by an instance that loaded the preset.
        juce::MemoryBlock chunk;
        {
            // The maker lives in its own block and is gone before the restore, so the chunk is all
            // that passes from it to the other instance.
            GroltProcessor maker;
            maker.initialise();
            ASSERT_TRUE (maker.getPresetManager()->loadPresetFile (a, nullptr));
            // Not getStateInformation(): this chunk is the form that must leave the instance's own
            // setup alone.
            maker.getPresetChunk (chunk);
        }

        // MIDI, the mapping, the editor size and a frozen crush are set up here and not in the
        // maker, so a restore that reached beyond the preset would disturb them.
        f.p->setMidiEnabled (true);
        f.p->setMidiChannel (5);
        f.p->getMidiMapper().mapController (7, "drive");
        f.p->setEditorSize (800, 338);
        // The chunk holds crush 30, so a 12 after the restore shows that freezing kept it out.
        f.p->getParamById ("crush")->setValue (12, ChangeSource::Gesture, nullptr);
        f.p->getParamById ("crush")->setFrozen (true);

        // Both passes go through restoreState(), whose result says whether the chunk was accepted.
        if (hostThread)
            std::thread ([&] { EXPECT_TRUE (f.p->restoreState (chunk.getData(), (int) chunk.getSize())); }).join();
        else
            EXPECT_TRUE (f.p->restoreState (chunk.getData(), (int) chunk.getSize()));

        EXPECT_EQ (f.drive(), 40.0);
        EXPECT_EQ (f.p->getParamById ("crush")->getValue(), 12.0); // frozen, as in the browser
        EXPECT_TRUE (f.p->getParamById ("crush")->isFrozen());
        EXPECT_TRUE (f.p->isMidiEnabled());
        EXPECT_EQ (f.p->getMidiChannel(), 5);
        EXPECT_EQ (f.p->getMidiMapper().getControllerFor ("drive"), 7);
        EXPECT_EQ (f.p->getEditorWidth(), 800);
        EXPECT_TRUE (messagepump::until ([&] { return f.presets().getCurrentPresetName() == "A"; }));
        // Crush is at 12 while A's file says 30, and the preset still counts as unmodified: a
        // difference that comes from a frozen parameter sets no mark.
        EXPECT_FALSE (f.presets().isModified());
    }
}

TEST (GroltPresets, TypedNamesStayInsideTheirFolder)
{
    Fixture f;
    const auto user = f.folders.userPresets();

    struct Case
    {
        const char* typed;
        const char* file;
    };
    // Slashes of either kind and leading dots are dropped, spaces inside a name stay, and the
    // extension is added.
    const Case cases[] = { { "My Preset", "My Preset.pmpreset" },
                           { "../../etc/passwd", "etcpasswd.pmpreset" },
                           { "a/b\\c", "abc.pmpreset" },
                           { ".hidden", "hidden.pmpreset" } };

    for (const auto& c : cases)
    {
        const auto file = f.presets().presetFileFor (user, c.typed);
        EXPECT_EQ (file.getParentDirectory(), user) << c.typed;
        EXPECT_EQ (file.getFileName(), c.file) << c.typed;
    }

    // Nothing is left of this name once spaces and dots are gone, and the answer is an empty File,
    // which callers can test for.
    EXPECT_EQ (f.presets().presetFileFor (user, " .. "), juce::File());
    // Bank names follow the same rule: the result is a direct child of the user folder, not a
    // sibling of it.
    const auto bank = mirvak::PresetFileManager::bankFolderFor (user, "../Evil Bank");
    EXPECT_EQ (bank.getParentDirectory(), user);
    EXPECT_TRUE (f.presets().createBank (bank));
    EXPECT_TRUE (bank.isDirectory());
    // Taken literally, ".." would be the parent folder. It leaves no name, and createBank()
    // refuses it.
    EXPECT_FALSE (f.presets().createBank (mirvak::PresetFileManager::bankFolderFor (user, "..")));
}

TEST (GroltPresets, NewInstancesStartWithTheDefaultFrozenSet)
{
    Fixture f;
    // One parameter is frozen and dry is left alone, so the checks below tell a stored set from
    // one that freezes everything.
    f.p->getParamById ("wet")->setFrozen (true);
    f.p->getSettings().writeFrozenDefaults (f.p->getParamSet());
    f.p->getSettings().saveIfNeeded();

    GroltProcessor next;
    next.initialise();
    EXPECT_TRUE (next.getParamById ("wet")->isFrozen());
    EXPECT_FALSE (next.getParamById ("dry")->isFrozen());
}

TEST (GroltPresets, FailuresAreReportedAsFailures)
{
    Fixture f;
    const auto a = writePreset (f.folders.userPresets(), "A", 10);
    const auto b = writePreset (f.folders.userPresets(), "B", 20);
    // The known state, A with drive 10, that the failed load of B has to leave untouched.
    ASSERT_TRUE (f.presets().loadPresetFile (a, nullptr));

    // A preset damaged after it was listed: loading it is no undo step that does nothing.
    auto& undo = f.p->getUndoManager();
    // With an empty history, canUndo() can be true only if the failed load left a step behind.
    undo.clearUndoHistory();
    b.replaceWithText ("<Grolt><PARAMS drive=");
    // The action is performed directly to see the undo manager's own answer. The manager takes
    // ownership of it, even when it fails, so the bare new doesn't leak.
    EXPECT_FALSE (undo.perform (new mirvak::PresetFileManager::LoadPresetFileAction (f.presets(), b)));
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (f.drive(), 10.0);
    EXPECT_EQ (f.presets().getCurrentPresetPath(), a.getFullPathName());

    // A bank that cannot be made is not announced.
    struct Banks : mirvak::PresetFileManagerListener
    {
        void bankCreated (mirvak::PresetFileManager*, const juce::File& folder) override { created.add (folder); }
        juce::Array<juce::File> created;
    } banks;

    f.presets().addListener (&banks);
    const auto taken = f.folders.userPresets().getChildFile ("Taken");
    // A plain file now has the bank's name, so the folder can't be created.
    taken.replaceWithText ("a file, not a folder");
    EXPECT_FALSE (f.presets().createBank (taken));
    const auto fresh = f.folders.userPresets().getChildFile ("Fresh");
    EXPECT_TRUE (f.presets().createBank (fresh));
    // Taken off before the local listener is destroyed, as the manager outlives it.
    f.presets().removeListener (&banks);
    // Compares the whole list: Taken must not appear, and Fresh must appear exactly once.
    EXPECT_EQ (banks.created, juce::Array<juce::File> ({ fresh }));
}

TEST (GroltPresets, TwoInstancesKeepEachOthersSettings)
{
    Fixture f;
    writePreset (f.folders.factoryPresets(), "F0", 1);
    const auto mine = writePreset (f.folders.userPresets(), "Mine", 2);
    f.presets().rescan();
    GroltProcessor other;
    other.initialise();

    // One chooses a language, the other steps to a preset, the first loads one of its own.
    f.p->getSettings().setLanguage ("fr");
    other.getPresetManager()->loadNextPreset();
    f.presets().loadPresetFile (mine, nullptr);
    // The second instance sees the new language before either has been saved.
    EXPECT_EQ (other.getSettings().getLanguage(), "fr");
    // The second instance saves first, so the first one's save comes on top and must keep the step
    // the other recorded.
    ASSERT_TRUE (other.getSettings().saveIfNeeded());
    ASSERT_TRUE (f.p->getSettings().saveIfNeeded());

    // Reads the file itself instead of asking an instance, whose memory could hide a lost entry.
    auto file = juce::parseXML (f.p->getSettings().getFile());
    ASSERT_NE (file, nullptr);
    auto* language = file->getChildByAttribute ("name", "language");
    ASSERT_NE (language, nullptr);
    EXPECT_EQ (language->getStringAttribute ("val"), "fr");
    // The recent list is stored as one text with a path on each line, newest first. Mine was
    // loaded last and so stands before the other instance's factory preset.
    const auto recent = juce::StringArray::fromLines (f.p->getSettings().getRecentFiles ("PARAMS"));
    ASSERT_EQ (recent.size(), 2);
    EXPECT_EQ (recent[0], mine.getFullPathName());
    EXPECT_EQ (recent[1], other.getPresetManager()->getCurrentPresetPath());
}

TEST (GroltPresets, SavingOverALinkedPresetWritesItsTargetAndTheLinkStays)
{
    if (! canMakeSymbolicLinks())
        GTEST_SKIP() << "this system makes no symbolic links";

    Fixture f;
    // The real file lies outside the preset folders, as when someone keeps presets elsewhere and
    // links to them.
    const auto target = writePreset (f.folders.tmp.file ("dotfiles"), "Linked", 5);
    const auto link = f.folders.userPresets().getChildFile ("Linked.pmpreset");
    // The link is relative, so its target has to be worked out from the link's own folder and not
    // from the working directory.
    ASSERT_TRUE (juce::File::createSymbolicLink (link, "../../../../dotfiles/Linked.pmpreset", false));
    ASSERT_TRUE (f.presets().loadPresetFile (link, nullptr));
    EXPECT_EQ (f.drive(), 5.0);

    f.p->getParamById ("drive")->setValue (44, ChangeSource::Gesture, nullptr);
    ASSERT_TRUE (f.presets().savePresetToFile (link));

    // Putting a new file in the link's place would also hold the 44, but the link would be gone
    // and the target would still say 5. That is why both are checked.
    EXPECT_TRUE (link.isSymbolicLink());
    auto xml = juce::parseXML (target);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("PARAMS")->getDoubleAttribute ("drive"), 44.0);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary file left
    EXPECT_EQ (f.presets().getCurrentPresetPath(), link.getFullPathName());
    EXPECT_FALSE (f.presets().isModified());
}

TEST (GroltPresets, InstancesShareOneBankScanAndANewInstanceReadsNoBank)
{
    // No Fixture here, as the files and the scan counter have to be in place before the first
    // processor starts.
    IsolatedFolders folders;
    const auto chosen = writePreset (folders.userPresets(), "Chosen", 12);

    // These lie one folder down, so the list of 4 checked below is Chosen and the three presets in
    // Bank.
    for (int i = 0; i < 3; ++i)
        writePreset (folders.userPresets().getChildFile ("Bank"), "P" + juce::String (i), i);

    // A SharedResourcePointer gives its holders one common object, deleted with the last of them.
    // Holding it here lets the test read the same counter that the instances raise.
    juce::SharedResourcePointer<mirvak::PresetBankScan> scan;
    GroltProcessor a;
    a.initialise();
    a.getPresetManager()->setDefaultPreset (chosen.getFullPathName());

    // A new instance finds its default preset without reading the banks (once every new instance
    // scanned them all); the first list asked for is scanned once for every instance.
    GroltProcessor b;
    b.initialise();
    EXPECT_EQ (b.getParamById ("drive")->getValue(), 12.0);
    // Zero although the default preset is already loaded: it was opened by its path, not looked up
    // in a list.
    EXPECT_EQ (scan->getWalkCount(), 0);

    EXPECT_EQ (a.getPresetManager()->getUserPresets().size(), 4);
    // Taken as it stands, since one listing may need more than one walk. What matters is that the
    // second instance's request adds none.
    const int walks = scan->getWalkCount();
    EXPECT_EQ (b.getPresetManager()->getUserPresets().size(), 4);
    EXPECT_EQ (scan->getWalkCount(), walks);

    // A preset saved by one instance is in every instance's list.
    ASSERT_TRUE (a.getPresetManager()->savePresetToFile (folders.userPresets().getChildFile ("Saved.pmpreset")));
    // The second instance is asked without a rescan() from the test, so the save itself has to
    // update the shared list.
    EXPECT_TRUE (b.getPresetManager()->getUserPresets().contains (
        folders.userPresets().getChildFile ("Saved.pmpreset").getFullPathName()));
}
