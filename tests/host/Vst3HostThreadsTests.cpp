// Drives the built VST3 through its raw interfaces, from threads laid out as a Linux host's are:
// a "GUI" thread of the host's own (not JUCE's) that asks for the editor to see whether there is
// one, opens it in a window of its own and chooses factory presets, while JUCE's message thread
// (the plugin's own, or the host's run loop once the editor is open) does the plugin's
// message-thread work. The host's handler answers restartComponent as such a host does: it takes
// the processing lock that the host holds while it loads a preset, so a request made inside the
// load would wait for ever; here it is counted as a failure instead. A hang elsewhere fails the
// test when a generous deadline passes. The plugin's JUCE assertions go to its standard error,
// which the test reads back. Where Ardour is installed, its headless session goes through the
// same choices with the plugin as it is built.

#include "support/RunProcess.h"
#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#if defined(__GNUC__)
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wall"
    #pragma GCC diagnostic ignored "-Wextra"
    #pragma GCC diagnostic ignored "-Wpedantic"
    #pragma GCC diagnostic ignored "-Wshadow"
    #pragma GCC diagnostic ignored "-Wconversion"
    #pragma GCC diagnostic ignored "-Wsign-conversion"
    #pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
    #pragma GCC diagnostic ignored "-Wold-style-cast"
    #pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
#endif

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#if defined(__GNUC__)
    #pragma GCC diagnostic pop
#endif

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Last: its macros (None, Bool, Status) would rename gtest's and JUCE's names.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

using namespace Steinberg;

namespace
{
    bool is (const TUID a, const TUID b) { return FUnknownPrivate::iidEqual (a, b); }

    /** Reference counting for the host's objects, which the test owns: never deleted by a count. */
    template <typename Interface>
    struct HostObject : Interface
    {
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    struct HostApplication final : HostObject<Vst::IHostApplication>
    {
        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            *obj = (is (queried, FUnknown_iid) || is (queried, Vst::IHostApplication_iid)) ? this : nullptr;
            return *obj != nullptr ? kResultOk : kNoInterface;
        }

        tresult PLUGIN_API getName (Vst::String128 name) override
        {
            const char* const text = "Ardour"; // the host whose ways this test follows, by the name it gives
            for (size_t i = 0; i <= std::strlen (text); ++i)
                name[i] = (Vst::TChar) text[i];
            return kResultOk;
        }

        tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override
        {
            *obj = nullptr;
            return kResultFalse;
        }
    };

    /** A read-only stream over one chunk of a preset file. */
    class ChunkStream final : public HostObject<IBStream>
    {
    public:
        explicit ChunkStream (const juce::MemoryBlock& d) : data (d) {}

        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            *obj = (is (queried, FUnknown_iid) || is (queried, IBStream_iid)) ? this : nullptr;
            return *obj != nullptr ? kResultOk : kNoInterface;
        }

        tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
        {
            const auto n = (int32) juce::jlimit<int64> (0, (int64) data.getSize() - position, numBytes);
            std::memcpy (buffer, static_cast<const char*> (data.getData()) + position, (size_t) n);
            position += n;

            if (numBytesRead != nullptr)
                *numBytesRead = n;

            return kResultOk;
        }

        tresult PLUGIN_API write (void*, int32, int32*) override { return kResultFalse; }

        tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
        {
            const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) data.getSize();
            position = juce::jlimit<int64> (0, (int64) data.getSize(), base + pos);

            if (result != nullptr)
                *result = position;

            return kResultOk;
        }

        tresult PLUGIN_API tell (int64* pos) override
        {
            if (pos != nullptr)
                *pos = position;
            return kResultOk;
        }

    private:
        const juce::MemoryBlock& data;
        int64 position = 0;
    };

    /** The component and controller states of a .vstpreset file. */
    struct Preset
    {
        juce::String name;
        juce::MemoryBlock component, controller;
    };

    Preset readPreset (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        Preset preset { file.getFileNameWithoutExtension(), {}, {} };

        const auto* p = static_cast<const char*> (bytes.getData());
        const auto size = (int64) bytes.getSize();
        const auto readInt64 = [&] (int64 at) { int64 v = 0; std::memcpy (&v, p + at, 8); return v; };

        if (size < 48 || std::memcmp (p, "VST3", 4) != 0)
            return preset;

        const auto list = readInt64 (40);

        if (list < 0 || list + 8 > size || std::memcmp (p + list, "List", 4) != 0)
            return preset;

        int32 count = 0;
        std::memcpy (&count, p + list + 4, 4);

        for (int32 i = 0; i < count && list + 8 + (i + 1) * 20 <= size; ++i)
        {
            const auto entry = list + 8 + i * 20;
            const auto offset = readInt64 (entry + 4), length = readInt64 (entry + 12);

            if (offset < 0 || length < 0 || offset + length > size)
                continue;

            if (std::memcmp (p + entry, "Comp", 4) == 0)
                preset.component.replaceAll (p + offset, (size_t) length);
            else if (std::memcmp (p + entry, "Cont", 4) == 0)
                preset.controller.replaceAll (p + offset, (size_t) length);
        }

        return preset;
    }

    /** The host's component handler. restartComponent takes the processing lock, as the host
        does; asked for by the thread that holds it (the host loading a preset), the real host
        would wait for itself for ever: that is counted. Every answered request reads all the
        parameter values back, as the host refreshes its copy. */
    class Handler final : public HostObject<Vst::IComponentHandler>
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            *obj = (is (queried, FUnknown_iid) || is (queried, Vst::IComponentHandler_iid)) ? this : nullptr;
            return *obj != nullptr ? kResultOk : kNoInterface;
        }

        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }

        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            if ((flags & (Vst::kReloadComponent | Vst::kParamValuesChanged | Vst::kLatencyChanged)) == 0)
                return kResultOk;

            if (lockOwner.load() == std::this_thread::get_id())
            {
                ++selfWaits;
                return kResultOk;
            }

            const std::lock_guard<std::mutex> hold (processLock);
            std::vector<double> values;

            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                controller->getParameterInfo (i, info);
                values.push_back (controller->getParamNormalized (info.id));
            }

            {
                const std::lock_guard<std::mutex> holdValues (valuesLock);
                lastValues = std::move (values);
            }

            if (std::this_thread::get_id() != guiThread)
                ++answeredElsewhere;

            ++answered;
            return kResultOk;
        }

        /** The host's preset load: both states restored with the processing lock held. */
        void loadPreset (Vst::IComponent& component, const Preset& preset)
        {
            const std::lock_guard<std::mutex> hold (processLock);
            lockOwner.store (std::this_thread::get_id());

            ChunkStream state (preset.component);
            component.setState (&state);
            state.seek (0, IBStream::kIBSeekSet, nullptr);
            controller->setComponentState (&state);

            if (preset.controller.getSize() > 0)
            {
                ChunkStream controllerState (preset.controller);
                controller->setState (&controllerState);
            }

            lockOwner.store ({});
        }

        std::vector<double> valuesLastRead()
        {
            const std::lock_guard<std::mutex> hold (valuesLock);
            return lastValues;
        }

        Vst::IEditController* controller = nullptr;
        std::thread::id guiThread = std::this_thread::get_id();
        std::atomic<int> selfWaits { 0 }, answered { 0 }, answeredElsewhere { 0 };

    private:
        std::mutex processLock, valuesLock;
        std::atomic<std::thread::id> lockOwner {};
        std::vector<double> lastValues;
    };

    /** The editor's frame, with the host's run loop: file descriptors JUCE registers are watched
        by the GUI thread, which calls back into the plugin when they are readable. */
    class Frame final : public HostObject<IPlugFrame>, public Linux::IRunLoop
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            if (is (queried, FUnknown_iid) || is (queried, IPlugFrame_iid))
                *obj = static_cast<IPlugFrame*> (this);
            else if (is (queried, Linux::IRunLoop_iid))
                *obj = static_cast<Linux::IRunLoop*> (this);
            else
                *obj = nullptr;

            return *obj != nullptr ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        tresult PLUGIN_API resizeView (IPlugView*, ViewRect*) override { return kResultTrue; }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
        {
            const std::lock_guard<std::mutex> hold (lock);
            watched.push_back ({ handler, fd });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
        {
            const std::lock_guard<std::mutex> hold (lock);
            watched.erase (std::remove_if (watched.begin(), watched.end(), [handler] (const Watch& w) { return w.handler == handler; }),
                           watched.end());
            return kResultTrue;
        }

        tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kResultTrue; }
        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kResultTrue; }

        /** One turn of the host's loop: waits up to timeoutMs for a watched descriptor. */
        void runOnce (int timeoutMs)
        {
            std::vector<Watch> now;
            {
                const std::lock_guard<std::mutex> hold (lock);
                now = watched;
            }

            std::vector<pollfd> fds;
            for (const auto& w : now)
                fds.push_back ({ w.fd, POLLIN, 0 });

            if (fds.empty() || poll (fds.data(), fds.size(), timeoutMs) <= 0)
                return;

            for (size_t i = 0; i < fds.size(); ++i)
                if ((fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0)
                    now[i].handler->onFDIsSet (now[i].fd);
        }

    private:
        struct Watch
        {
            Linux::IEventHandler* handler;
            Linux::FileDescriptor fd;
        };

        std::mutex lock;
        std::vector<Watch> watched;
    };

    /** The plugin's standard error, captured while it lives (the plugin's JUCE logs its
        assertions there). */
    class CapturedStderr
    {
    public:
        CapturedStderr() : file (folder.file ("stderr.txt"))
        {
            std::fflush (stderr);
            saved = dup (STDERR_FILENO);
            const int fd = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2 (fd, STDERR_FILENO);
            close (fd);
        }

        ~CapturedStderr() { restore(); }

        juce::String text()
        {
            restore();
            return file.loadFileAsString();
        }

    private:
        void restore()
        {
            if (saved < 0)
                return;

            std::fflush (stderr);
            dup2 (saved, STDERR_FILENO);
            close (saved);
            saved = -1;
        }

        TempFolder folder;
        juce::File file;
        int saved = -1;
    };

    /** What the host's GUI thread does with the editor while it chooses presets. */
    enum class EditorUse
    {
        probedOnly,  // asked for several times to see whether there is one, never shown
        shown,       // shown in the host's window, JUCE's messages run by the host's loop
        shownClosed, // shown, then closed again before the presets are chosen
    };

    struct Case
    {
        const char* name;
        EditorUse editor;
    };

    void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

    class Vst3HostThreads : public ::testing::TestWithParam<Case>
    {
    };

    /** Loads the module, makes and connects one instance, runs body on a host thread of its own
        and tears everything down there again, as a host does. Fails, and ends the process, when
        the thread has not finished in a long time: the plugin hangs. */
    void runOnHostGuiThread (const std::function<void (IPluginFactory&, Vst::IComponent&, Handler&, Frame&)>& body)
    {
        void* module = dlopen (GROLT_VST3_BINARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (module, nullptr) << dlerror();

        using Entry = bool (*) (void*);
        using Exit = bool (*)();
        using GetFactory = IPluginFactory* (*) ();
        auto moduleEntry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
        auto moduleExit = reinterpret_cast<Exit> (dlsym (module, "ModuleExit"));
        auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
        ASSERT_TRUE (moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr);

        auto finished = std::make_shared<std::promise<void>>();
        auto done = finished->get_future();

        std::thread gui ([=]
        {
            HostApplication host;
            Handler handler;
            Frame frame;

            moduleEntry (module);
            auto* factory = getFactory();

            TUID componentId {};
            for (int32 i = 0; i < factory->countClasses(); ++i)
            {
                PClassInfo info {};
                factory->getClassInfo (i, &info);

                if (std::strcmp (info.category, "Audio Module Class") == 0)
                    std::memcpy (componentId, info.cid, sizeof (TUID));
            }

            Vst::IComponent* component = nullptr;
            factory->createInstance (componentId, Vst::IComponent_iid, (void**) &component);
            component->initialize (&host);

            TUID controllerId {};
            component->getControllerClassId (controllerId);
            factory->createInstance (controllerId, Vst::IEditController_iid, (void**) &handler.controller);
            handler.controller->initialize (&host);
            handler.controller->setComponentHandler (&handler);

            Vst::IConnectionPoint *componentPoint = nullptr, *controllerPoint = nullptr;
            component->queryInterface (Vst::IConnectionPoint_iid, (void**) &componentPoint);
            handler.controller->queryInterface (Vst::IConnectionPoint_iid, (void**) &controllerPoint);
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);

            body (*factory, *component, handler, frame);

            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
            componentPoint->release();
            controllerPoint->release();
            handler.controller->setComponentHandler (nullptr);
            handler.controller->terminate();
            handler.controller->release();
            component->terminate();
            component->release();
            factory->release();
            moduleExit();

            finished->set_value();
        });

        if (done.wait_for (std::chrono::minutes (3)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the host's GUI thread is stuck in the plugin";
            std::fflush (nullptr);
            std::_Exit (1); // a hung thread cannot be joined
        }

        gui.join();
        dlclose (module);
    }

    std::vector<Preset> factoryPresets()
    {
        std::vector<Preset> presets;

        for (const auto& f : juce::File (GROLT_VST3_PRESETS_DIR).findChildFiles (juce::File::findFiles, true, "*.vstpreset"))
            presets.push_back (readPreset (f));

        std::sort (presets.begin(), presets.end(), [] (const Preset& a, const Preset& b) { return a.name < b.name; });
        return presets;
    }

    /** The host's way to see whether there is an editor: the one it shows, or one made, asked and
        let go. */
    bool probeEditor (Vst::IEditController& controller, IPlugView* shown = nullptr)
    {
        if (shown != nullptr)
            return shown->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) == kResultTrue;

        auto* view = controller.createView (Vst::ViewType::kEditor);

        if (view == nullptr)
            return false;

        const bool x11 = view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) == kResultTrue;
        view->release();
        return x11;
    }
}

TEST_P (Vst3HostThreads, choosingFactoryPresetsNeverHangsNorTouchesTheEditorOffItsThread)
{
    const auto use = GetParam().editor;

    if (use != EditorUse::probedOnly && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "showing the editor needs an X server";

    const auto presets = factoryPresets();
    ASSERT_GE (presets.size(), 2u);

    CapturedStderr pluginErrors;
    int selfWaits = 0, answeredElsewhere = 0;
    std::vector<double> afterFirst, afterSecond;

    runOnHostGuiThread ([&] (IPluginFactory&, Vst::IComponent& component, Handler& handler, Frame& frame)
    {
        auto& controller = *handler.controller;

        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (probeEditor (controller));

        Display* display = nullptr;
        ::Window window = 0;
        IPlugView* view = nullptr;

        if (use != EditorUse::probedOnly)
        {
            display = XOpenDisplay (nullptr);
            ASSERT_NE (display, nullptr);
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 900, 700, 0, 0, 0);
            XMapWindow (display, window);
            XSync (display, 0);

            view = controller.createView (Vst::ViewType::kEditor);
            ASSERT_NE (view, nullptr);
            view->setFrame (&frame);
            ViewRect size;
            view->getSize (&size);
            ASSERT_EQ (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID), kResultTrue);
            frame.runOnce (0);
        }

        const auto closeView = [&]
        {
            if (view == nullptr)
                return;

            view->removed();
            view->setFrame (nullptr);
            view->release();
            view = nullptr;
        };

        if (use == EditorUse::shownClosed)
            closeView();

        // The host's loop between two choices, while the editor shows: what JUCE posted runs.
        const auto hostLoopTurn = [&] { if (view != nullptr) frame.runOnce (0); };

        const auto controllerValues = [&]
        {
            std::vector<double> values;

            for (int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                controller.getParameterInfo (i, info);
                values.push_back (controller.getParamNormalized (info.id));
            }

            return values;
        };

        // Waits, running the host's loop, until a restart request made after `before` is answered
        // with the values the controller holds now (an answer to an older request may come first).
        const auto awaitAnswerWithCurrentValues = [&] (int before)
        {
            const auto deadline = juce::Time::getMillisecondCounter() + 60000;

            while (juce::Time::getMillisecondCounter() < deadline)
            {
                if (handler.answered.load() > before && handler.valuesLastRead() == controllerValues())
                    return true;

                if (view != nullptr)
                    frame.runOnce (10);
                else
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }

            return false;
        };

        for (int round = 0; round < 60; ++round)
        {
            handler.loadPreset (component, presets[(size_t) round % presets.size()]);
            hostLoopTurn();
        }

        // Two different presets in turn: the host hears of each, and reads its values.
        for (auto* values : { &afterFirst, &afterSecond })
        {
            const int before = handler.answered.load();
            handler.loadPreset (component, presets[values == &afterFirst ? 0 : 1]);
            EXPECT_TRUE (awaitAnswerWithCurrentValues (before)) << "the host never heard of the preset chosen";
            *values = handler.valuesLastRead();
        }

        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (probeEditor (controller, view));

        closeView();

        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }

        selfWaits = handler.selfWaits.load();
        answeredElsewhere = handler.answeredElsewhere.load();
    });

    const auto errors = pluginErrors.text();

    EXPECT_EQ (selfWaits, 0) << "restartComponent was asked for inside the host's preset load, which waits for itself";
    EXPECT_NE (afterFirst, afterSecond) << "the two presets read the same";

    // With the editor shown, the host runs JUCE's messages: the requests reach it on its own thread.
    if (use == EditorUse::shown)
    {
        EXPECT_EQ (answeredElsewhere, 0);
    }
    EXPECT_FALSE (errors.contains ("JUCE Assertion failure")) << errors;
}

INSTANTIATE_TEST_SUITE_P (EditorUses, Vst3HostThreads,
                          ::testing::Values (Case { "probedOnly", EditorUse::probedOnly },
                                             Case { "shown", EditorUse::shown },
                                             Case { "shownClosed", EditorUse::shownClosed }),
                          [] (const ::testing::TestParamInfo<Case>& p) { return std::string (p.param.name); });

// Ardour itself, headless (its Lua session program, with the plugin's message thread its own):
// every factory preset chosen from the host's list, several times over, as the preset box does.
TEST (ArdourHeadless, ChoosesEveryFactoryPresetWithoutHangingOrAsserting)
{
    const juce::File lua ("/usr/bin/ardour7-lua"), scanner ("/usr/lib/ardour7/ardour-vst3-scanner");

    if (! lua.existsAsFile() || ! scanner.existsAsFile())
        GTEST_SKIP() << "Ardour 7 is not installed";

    if (GROLT_SANITIZED_PLUGIN)
        GTEST_SKIP() << "Ardour cannot load a plugin built with sanitizers (their runtime is in the host)";

    // A home where Ardour finds the plugin, its presets and (made by Ardour's scanner) its cache.
    TempFolder tmp;
    const auto home = tmp.file ("home");
    const auto bundle = home.getChildFile (".vst3/Grolt.vst3");
    ASSERT_TRUE (bundle.getParentDirectory().createDirectory());
    ASSERT_TRUE (juce::File (GROLT_VST3_BUNDLE_PATH).copyDirectoryTo (bundle));
    ASSERT_TRUE (juce::File (GROLT_VST3_PRESETS_DIR).copyDirectoryTo (home.getChildFile (".vst3/presets/Pelmor/Grolt")));

    const auto inHome = [&] (juce::StringArray command)
    {
        command.insert (0, "HOME=" + home.getFullPathName());
        command.insert (0, "env");
        return runprocess::run (command);
    };

    // Ardour takes its cache for stale when the module is newer, and the scanner dates the cache
    // by the module to the whole second: a copy made within the last second would not be listed.
    const auto module = bundle.getChildFile ("Contents/x86_64-linux/Grolt.so");
    ASSERT_TRUE (module.setLastModificationTime (juce::Time ((juce::Time::currentTimeMillis() / 1000 - 3600) * 1000)));

    const auto scan = inHome ({ "LD_LIBRARY_PATH=/usr/lib/ardour7", "timeout", "60", scanner.getFullPathName(), "-f", "-q",
                                bundle.getFullPathName() });
    ASSERT_EQ (scan.exitCode, 0) << scan.output;

    juce::String labels;
    for (const auto& preset : factoryPresets())
        labels << "  \"" << preset.name << "\",\n";

    const auto script = tmp.file ("presets.lua");
    const auto text = juce::String (R"lua(io.stdout:setvbuf ("no")
local labels = {
)lua") + labels + R"lua(}
AudioEngine:set_backend ("None (Dummy)", "", "")
local s = create_session (")lua" + tmp.file ("session").getFullPathName() + R"lua(", "session", 48000)
assert (s, "no session")
local track = s:new_audio_track (2, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
local proc = ARDOUR.LuaAPI.new_plugin (s, "Grolt", ARDOUR.PluginType.VST3, "")
assert (not proc:isnil (), "no Grolt")
track:add_processor_by_index (proc, 0, nil, true)
local plug = proc:to_insert ():plugin (0)
print ("choosing")
for round = 1, 5 do
  for _, label in ipairs (labels) do
    local preset = plug:preset_by_label (label)
    assert (preset, "not listed: " .. label)
    assert (plug:load_preset (preset), "not loaded: " .. label)
  end
end
print ("chosen")
close_session ()
)lua";
    ASSERT_TRUE (script.replaceWithText (text));

    // A hang ends by the timeout, as exit status 124.
    const auto run = inHome ({ "timeout", "240", lua.getFullPathName(), script.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    const auto chosen = run.output.fromFirstOccurrenceOf ("choosing", false, false).upToFirstOccurrenceOf ("chosen", false, false);
    EXPECT_TRUE (run.output.contains ("chosen")) << run.output;
    EXPECT_FALSE (chosen.contains ("JUCE Assertion failure")) << chosen;
}
