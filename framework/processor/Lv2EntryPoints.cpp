// The LV2 library's entry points, around JUCE's own (renamed at compile time for this file's target
// only, see the top-level CMakeLists.txt).
//
// A host that sees two copies of the bundle (a package and a per-user install, two folders in
// ~/.lv2) merges their descriptions, since both name the same plugin and UI, and may take the
// instance from one copy's library and the editor from the other's. The editor then gets, through
// the instance-access feature, a pointer to an object that the other library made, with its own
// JUCE and its own classes of the same names: used as one of this library's objects, it corrupts
// both copies' memory. So this library remembers the instances it made, and its UI refuses an
// instance it did not make: the host gets no editor from it (it falls back to its generic
// controls, or asks the other UI), and the two copies never share an object. A host may still
// call the UI it failed to make (JUCE's LV2 hosting sizes, idles and feeds it through the null
// handle): those calls do nothing.
//
// JUCE shows the parameters as patch parameters only. Ardour takes the values a plugin reports
// for those nowhere (its controls of them keep what it last sent), so every value reads 0 there
// and nothing can be recorded from the editor. The parameters are therefore also control input
// ports (Lv2ParameterPorts, written into dsp.ttl at build time), served here around JUCE's
// instance:
// - the host moving a port sets the parameter as a host write, before JUCE's run;
// - port values that come with a state restore (a preset, a session: lilv sets them just after
//   the state) are the state's own and are not applied again, so frozen parameters keep their
//   values and nothing is lost; the state carries the port values saved with it, so that a host's
//   own move right after a restore still counts;
// - the editor's changes reach the host the LV2 way, through the UI writing the ports (on the
//   host's UI thread, at each idle call), which is also how Ardour records automation from it.
//
// The processor's play head is ours too (Lv2PlayHead): hosts send the transport only when it
// changes, which JUCE's, forgetting it at every block, does not follow.

// Read with the renaming macros in force, the LV2 headers declare JUCE's entry points under their
// new names, juce_lv2_descriptor and juce_lv2ui_descriptor.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "framework/processor/Lv2ParameterPorts.h"
#include "framework/processor/Lv2PlayHead.h"
#include "framework/processor/PluginProcessor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#undef lv2_descriptor
#undef lv2ui_descriptor

// Ours, under the names hosts look up.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index);
LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index);

namespace
{
    /** The instances this library made and has not cleaned up yet. Hosts make and clean up
        instances on their own threads, never the audio thread, so a lock is fine here. */
    class LiveInstances
    {
    public:
        void add (const void* instance)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            instances.push_back (instance);
        }

        void remove (const void* instance)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            instances.erase (std::remove (instances.begin(), instances.end(), instance), instances.end());
        }

        bool contains (const void* instance)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            return std::find (instances.begin(), instances.end(), instance) != instances.end();
        }

    private:
        std::mutex mutex;
        std::vector<const void*> instances;
    };

    LiveInstances& liveInstances()
    {
        static LiveInstances instances;
        return instances;
    }

    const void* findFeature (const LV2_Feature* const* features, const char* uri)
    {
        if (features != nullptr)
            for (auto* const* f = features; *f != nullptr; ++f)
                if ((*f)->URI != nullptr && std::strcmp ((*f)->URI, uri) == 0)
                    return (*f)->data;

        return nullptr;
    }

    /** The last values the UI wrote to one port. Hosts apply such writes to the port some blocks
        later, one by one: each of them is the editor's own value coming back, which must not set
        the parameter again (an older one would undo a newer move of the knob). Once the newest
        has come back the host has them all, and they are forgotten, so that the host's automation
        playing the same values later sets them. Written by the host's UI thread, read and
        cleared by the audio thread. */
    class UiWrites
    {
    public:
        UiWrites() { clear(); }

        void add (float value) noexcept
        {
            const auto slot = next.load (std::memory_order_relaxed);
            values[slot].store (value, std::memory_order_relaxed);
            newest.store (value, std::memory_order_relaxed);
            next.store ((slot + 1) % size, std::memory_order_relaxed);
        }

        /** Whether value is one the UI wrote and the host has not played back yet. */
        bool comesBack (float value) noexcept
        {
            bool found = false;

            for (const auto& v : values)
                found = found || v.load (std::memory_order_relaxed) == value;

            if (found && value == newest.load (std::memory_order_relaxed))
                clear();

            return found;
        }

    private:
        void clear() noexcept
        {
            for (auto& v : values)
                v.store (std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);

            newest.store (std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
        }

        static constexpr size_t size = 16;
        std::atomic<float> values[size];
        std::atomic<float> newest;
        std::atomic<size_t> next { 0 };
    };

    /** One instance as the host sees it: JUCE's, the processor JUCE made for it, and the
        parameter ports around it. */
    struct Instance
    {
        LV2_Handle juce = nullptr;
        mirvak::PluginProcessor* processor = nullptr;
        uint32_t firstPort = 0;
        std::vector<const float*> ports;        // the host's buffers, one per parameter
        std::vector<float> lastSeen;            // what run last found in each, audio thread only
        std::unique_ptr<UiWrites[]> uiWrites;   // one per port
        std::unique_ptr<std::atomic<float>[]> statePorts; // the port values a restored state brings
        std::atomic<bool> stateRestored { false };
        LV2_URID portValuesKey = 0, stringType = 0;
        std::unique_ptr<mirvak::Lv2PlayHead> playHead; // in place of JUCE's, which forgets the position every block
        uint32_t controlInPort = 0, transportPort = 0;
        const LV2_Atom_Sequence* controlIn = nullptr;
        const LV2_Atom_Sequence* transportIn = nullptr;

        void applyPortChanges() noexcept
        {
            const bool restored = stateRestored.exchange (false);

            for (size_t i = 0; i < ports.size(); ++i)
            {
                if (ports[i] == nullptr)
                    continue;

                const float value = *ports[i];

                if (value == lastSeen[i] || ! std::isfinite (value))
                    continue;

                lastSeen[i] = value;

                // The values that come with a state just restored (a preset's, a session's) are
                // the state's own, which the plugin holds already as it should (frozen parameters
                // kept, values it rounds or links): nothing to apply. Nor for the editor's change
                // coming back.
                if (restored)
                {
                    const float fromState = statePorts[i].load (std::memory_order_relaxed);

                    if (std::isnan (fromState) || value == fromState)
                        continue;
                }

                if (uiWrites[i].comesBack (value))
                    continue;

                processor->setParameterFromHost ((int) i, juce::jlimit (0.0f, 1.0f, value));
            }
        }
    };

    /** An editor the host opened, and what it has told the host about each parameter. The host
        calls a UI on its UI thread only, so a lock is fine here. */
    struct UiLink
    {
        LV2UI_Handle juce = nullptr;
        Instance* instance = nullptr;
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        std::vector<float> shown;   // the value the host has for each port, as far as the UI knows
        std::vector<float> checked; // each parameter's value at the last idle call

        /** Writes to the host's ports the parameters that changed since the last idle call, when
            the host does not have that value already. A host's own move (its value arrives here
            before the audio thread applies it) is not a change of the parameter yet, so it is
            never written back. */
        void tellHost()
        {
            const auto& parameters = instance->processor->getParameters();

            for (size_t i = 0; i < shown.size() && i < (size_t) parameters.size(); ++i)
            {
                const float value = parameters[(int) i]->getValue();

                if (value == checked[i])
                    continue;

                checked[i] = value;

                if (value == shown[i])
                    continue;

                shown[i] = value;
                instance->uiWrites[i].add (value);
                write (controller, instance->firstPort + (uint32_t) i, sizeof (float), 0, &value);
            }
        }
    };

    // Recursive: a host may answer a port write with a port event at once, on the same thread.
    std::recursive_mutex uiLinksMutex;
    std::vector<std::unique_ptr<UiLink>> uiLinks;

    UiLink* findUiLink (LV2UI_Handle juce)
    {
        for (auto& link : uiLinks)
            if (link->juce == juce)
                return link.get();

        return nullptr;
    }

    Instance* toInstance (LV2_Handle handle) { return static_cast<Instance*> (handle); }
}

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor* const juce = juce_lv2_descriptor (0);

    if (index != 0 || juce == nullptr)
        return nullptr;

    static const LV2_State_Interface* const juceState
        = static_cast<const LV2_State_Interface*> (juce->extension_data (LV2_STATE__interface));

    static const LV2_State_Interface stateInterface {
        [] (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t flags,
            const LV2_Feature* const* features)
        {
            auto* instance = toInstance (handle);
            const auto status = juceState->save (instance->juce, store, state, flags, features);

            // The port values the host saves beside the state, as the host holds them now.
            if (status == LV2_STATE_SUCCESS && instance->portValuesKey != 0)
            {
                juce::StringArray values;

                for (auto* port : instance->ports)
                    values.add (port != nullptr ? juce::String (*port, 9) : juce::String ("-"));

                const auto text = values.joinIntoString (" ");
                store (state, instance->portValuesKey, text.toRawUTF8(), text.getNumBytesAsUTF8() + 1, instance->stringType,
                       LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
            }

            return status;
        },
        [] (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t flags,
            const LV2_Feature* const* features)
        {
            auto* instance = toInstance (handle);
            const auto status = juceState->restore (instance->juce, retrieve, state, flags, features);

            // lilv sets the state's port values after the restore. With the values saved beside
            // the state, only those are the state's; a state without them (a session of an older
            // version) brings only its own. A state that restores nothing brings none.
            if (status == LV2_STATE_SUCCESS)
            {
                size_t size = 0;
                uint32_t type = 0, valueFlags = 0;
                const auto* data = instance->portValuesKey != 0 ? retrieve (state, instance->portValuesKey, &size, &type, &valueFlags)
                                                                : nullptr;
                juce::StringArray values;

                if (data != nullptr && type == instance->stringType && size > 0)
                    values = juce::StringArray::fromTokens (juce::String::fromUTF8 (static_cast<const char*> (data), (int) size - 1),
                                                            " ", {});

                for (size_t i = 0; i < instance->ports.size(); ++i)
                {
                    const auto& text = values[(int) i];
                    const bool known = values.size() == (int) instance->ports.size() && text.containsOnly ("0123456789.-+eE") && text != "-";
                    instance->statePorts[i].store (known ? text.getFloatValue() : std::numeric_limits<float>::quiet_NaN(),
                                                   std::memory_order_relaxed);
                }

                instance->stateRestored.store (true);
            }

            return status;
        }
    };

    static const LV2_Descriptor descriptor {
        juce->URI,
        [] (const LV2_Descriptor*, double rate, const char* bundle, const LV2_Feature* const* features) -> LV2_Handle
        {
            auto* made = juce->instantiate (juce, rate, bundle, features);

            if (made == nullptr)
                return nullptr;

            auto* processor = mirvak::PluginProcessor::getLastConstructedOnThisThread();

            if (processor == nullptr)
            {
                juce->cleanup (made);
                return nullptr;
            }

            auto instance = std::make_unique<Instance>();
            instance->juce = made;
            instance->processor = processor;
            instance->firstPort = mirvak::Lv2ParameterPorts::getFirstIndex (*processor);

            // A port still at the parameter's default has not been moved by the host.
            const auto& parameters = processor->getParameters();
            const auto count = (size_t) parameters.size();
            instance->ports.assign (count, nullptr);
            instance->lastSeen.resize (count);
            instance->uiWrites = std::make_unique<UiWrites[]> (count);
            instance->statePorts = std::make_unique<std::atomic<float>[]> (count);

            if (const auto* map = static_cast<const LV2_URID_Map*> (findFeature (features, LV2_URID__map)))
            {
                instance->portValuesKey = map->map (map->handle, (juce::String (juce->URI) + ":PortValues").toRawUTF8());
                instance->stringType = map->map (map->handle, LV2_ATOM__String);
                instance->playHead = std::make_unique<mirvak::Lv2PlayHead> (*map, rate);
                processor->setPlayHead (instance->playHead.get());
            }

            // JUCE's events input, after the audio ports (see Lv2ParameterPorts).
            instance->controlInPort = instance->firstPort - 5;
            instance->transportPort = mirvak::Lv2ParameterPorts::getTransportIndex (*processor);

            for (size_t i = 0; i < count; ++i)
                instance->lastSeen[i] = parameters[(int) i]->getDefaultValue();

            liveInstances().add (instance.get());
            return instance.release();
        },
        [] (LV2_Handle handle, uint32_t port, void* data)
        {
            auto* instance = toInstance (handle);

            if (port == instance->controlInPort)
                instance->controlIn = static_cast<const LV2_Atom_Sequence*> (data);

            if (port == instance->transportPort)
                instance->transportIn = static_cast<const LV2_Atom_Sequence*> (data);
            else if (port < instance->firstPort)
                juce->connect_port (instance->juce, port, data);
            else if (port - instance->firstPort < instance->ports.size())
                    instance->ports[port - instance->firstPort] = static_cast<const float*> (data);
        },
        [] (LV2_Handle instance) { juce->activate (toInstance (instance)->juce); },
        [] (LV2_Handle handle, uint32_t samples)
        {
            auto* instance = toInstance (handle);
            instance->applyPortChanges();

            if (instance->playHead != nullptr)
                instance->playHead->beginBlock (instance->controlIn, samples, instance->transportIn);

            juce->run (instance->juce, samples);
        },
        [] (LV2_Handle instance) { juce->deactivate (toInstance (instance)->juce); },
        [] (LV2_Handle handle)
        {
            liveInstances().remove (handle);
            auto* instance = toInstance (handle);
            juce->cleanup (instance->juce);
            delete instance;
        },
        [] (const char* uri) -> const void*
        {
            if (std::strcmp (uri, LV2_STATE__interface) == 0)
                return juceState != nullptr ? &stateInterface : nullptr;

            return juce->extension_data (uri);
        }
    };

    return &descriptor;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    static const LV2UI_Descriptor* const juce = juce_lv2ui_descriptor (0);

    if (index != 0 || juce == nullptr)
        return nullptr;

    static const auto* const juceIdle = static_cast<const LV2UI_Idle_Interface*> (juce->extension_data (LV2_UI__idleInterface));

    static const LV2UI_Idle_Interface idle {
        [] (LV2UI_Handle ui) -> int
        {
            if (ui == nullptr)
                return 0;

            const int result = juceIdle != nullptr ? juceIdle->idle (ui) : 0;
            const std::lock_guard<std::recursive_mutex> hold (uiLinksMutex);

            if (auto* link = findUiLink (ui))
                link->tellHost();

            return result;
        }
    };

    static const LV2UI_Descriptor descriptor {
        juce->URI,
        [] (const LV2UI_Descriptor*, const char* pluginUri, const char* bundle, LV2UI_Write_Function write,
            LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle
        {
            auto* instance = static_cast<Instance*> (const_cast<void*> (findFeature (features, LV2_INSTANCE_ACCESS_URI)));

            // Not one of ours (another copy's, or none at all): no editor, nothing touched.
            if (! liveInstances().contains (instance))
                return nullptr;

            // JUCE's editor reaches JUCE's instance.
            std::vector<LV2_Feature> copies;
            std::vector<const LV2_Feature*> forJuce;

            for (auto* const* f = features; *f != nullptr; ++f)
                copies.push_back (**f);

            for (auto& f : copies)
            {
                if (f.URI != nullptr && std::strcmp (f.URI, LV2_INSTANCE_ACCESS_URI) == 0)
                    f.data = instance->juce;

                forJuce.push_back (&f);
            }

            forJuce.push_back (nullptr);

            auto* ui = juce->instantiate (juce, pluginUri, bundle, write, controller, widget, forJuce.data());

            if (ui != nullptr && write != nullptr)
            {
                auto link = std::make_unique<UiLink>();
                link->juce = ui;
                link->instance = instance;
                link->write = write;
                link->controller = controller;
                link->shown.assign (instance->ports.size(), std::numeric_limits<float>::quiet_NaN());
                link->checked = link->shown;

                const std::lock_guard<std::recursive_mutex> hold (uiLinksMutex);
                uiLinks.push_back (std::move (link));
            }

            return ui;
        },
        [] (LV2UI_Handle ui)
        {
            if (ui == nullptr)
                return;

            {
                const std::lock_guard<std::recursive_mutex> hold (uiLinksMutex);
                uiLinks.erase (std::remove_if (uiLinks.begin(), uiLinks.end(), [ui] (const auto& link) { return link->juce == ui; }),
                               uiLinks.end());
            }

            juce->cleanup (ui);
        },
        [] (LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
        {
            if (ui == nullptr)
                return;

            // The host telling the UI a port's value: no need to write it back.
            if (format == 0 && size == sizeof (float) && buffer != nullptr)
            {
                const std::lock_guard<std::recursive_mutex> hold (uiLinksMutex);

                if (auto* link = findUiLink (ui); link != nullptr && port >= link->instance->firstPort
                                                  && port - link->instance->firstPort < link->shown.size())
                    std::memcpy (&link->shown[port - link->instance->firstPort], buffer, sizeof (float));
            }

            juce->port_event (ui, port, size, format, buffer);
        },
        [] (const char* uri) -> const void*
        {
            // JUCE's interfaces, each behind one that ignores the null handle of a refused UI.
            static const auto* const resize = static_cast<const LV2UI_Resize*> (juce->extension_data (LV2_UI__resize));
            static const auto* const options = static_cast<const LV2_Options_Interface*> (juce->extension_data (LV2_OPTIONS__interface));

            static const LV2UI_Resize safeResize { nullptr, [] (LV2UI_Feature_Handle ui, int width, int height)
                                                   { return ui != nullptr ? resize->ui_resize (ui, width, height) : 1; } };
            static const LV2_Options_Interface safeOptions {
                [] (LV2_Handle ui, LV2_Options_Option* o) -> uint32_t
                { return ui != nullptr ? options->get (ui, o) : (uint32_t) LV2_OPTIONS_ERR_UNKNOWN; },
                [] (LV2_Handle ui, const LV2_Options_Option* o) -> uint32_t
                { return ui != nullptr ? options->set (ui, o) : (uint32_t) LV2_OPTIONS_ERR_UNKNOWN; }
            };

            if (uri == nullptr)
                return nullptr;

            if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
                return &idle;

            if (std::strcmp (uri, LV2_UI__resize) == 0)
                return resize != nullptr && resize->ui_resize != nullptr ? &safeResize : nullptr;

            if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
                return options != nullptr && options->get != nullptr && options->set != nullptr ? &safeOptions : nullptr;

            return juce->extension_data (uri);
        }
    };

    return &descriptor;
}
